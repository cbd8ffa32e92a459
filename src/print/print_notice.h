#pragma once
// What a print job leaves to tell, shown on the message line for a moment
// once the job's window has closed: the PDF file it wrote, or that PDFs
// cannot be made.

namespace quorva {

struct Ui;
class PrinterConnection;

void showPrintNotice(Ui& ui, PrinterConnection& printer);

}  // namespace quorva
