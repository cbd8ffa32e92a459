#pragma once
// Cards as CSV (RFC 4180, UTF-8, CRLF): a header row, then per card its five
// lines, four memo lines and note, without trailing spaces; line ends inside
// the note are LF.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/card.h"
#include "exchange/import_context.h"
#include "exchange/import_result.h"

namespace quorva::exchange {

std::string exportCsv(std::span<const Record> records, const NoteLookup& notes);

struct CsvRow {
    int line = 0;  // where the row begins, 1-based
    std::vector<std::string> fields;
};
struct CsvTable {
    std::vector<CsvRow> rows;
    std::optional<ImportError> error;
};
// Rows of RFC 4180 text; blank lines are no rows. A quote inside an
// unquoted field is taken as it is.
CsvTable parseCsv(std::string_view text);

// Cards from CSV text (valid UTF-8, no byte order mark). With this
// program's header row the columns are taken by name and exactly. The
// header of another program or of a table made by hand is read by its
// column names (csv_columns.h) and each row laid out as a contact; a table
// without a header, or one whose names say nothing of a name, is read by
// column order (five lines, four memos, the note; further columns into the
// note, labelled with their names).
ImportResult readCsv(std::string_view text, ImportContext& context);

}  // namespace quorva::exchange
