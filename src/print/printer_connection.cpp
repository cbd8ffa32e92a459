#include "print/printer_connection.h"

#include "print/pdf_file_name.h"

namespace quorva {

void PrinterConnection::send(const std::string& target, std::string_view bytes) {
    if (!isOpen()) {
        if (const auto path = pdfPrinterPath(target)) {
            pdfPath_ = *path;
            pdf_.send(bytes);
            return;
        }
    }
    if (pdf_.isOpen())
        pdf_.send(bytes);
    else
        port_.send(target, bytes);
}

void PrinterConnection::close() {
    if (pdf_.isOpen())
        pdf_.finishJob(pdfPath_);
    else
        port_.close();
}

void PrinterConnection::abandon() noexcept {
    pdf_.abandon();
    port_.abandon();
}

}  // namespace quorva
