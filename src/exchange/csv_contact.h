#pragma once
// A row of a contacts table as a contact, its columns taken by meaning.

#include <string>
#include <vector>

#include "exchange/contact.h"
#include "exchange/csv_columns.h"

namespace quorva::exchange {

// `fields` are the row's UTF-8 fields, one per column of `columns`. Google's
// " ::: " between several values of one field gives several items.
Contact contactOfRow(const std::vector<std::string>& fields, const std::vector<ColumnMeaning>& columns);

}  // namespace quorva::exchange
