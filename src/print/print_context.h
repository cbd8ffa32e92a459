#pragma once
// What a job of the Print Menu works on, as references into the session.

#include "platform/clock.h"
#include "print/print_job.h"
#include "store/card_file.h"
#include "store/record.h"
#include "window/menu_choices.h"
#include "window/ui.h"

namespace quorva {

struct PrintContext {
    Ui& ui;
    PrintJob& job;
    const CardFile& cards;  // the table, the record count and the data file's name
    Record& editRecord;     // the current card; dot-matrix labels of every card pass through it
    const MenuChoices& menus;  // the colour of the copies prompt
    const DateSource& dates;   // the listing's "Printed on" date
};

}  // namespace quorva
