// Drawing a document on a Qt printer, for the builds that print through Qt's print support.
#pragma once

#include "print_job.h"

#include <QPainter>
#include <QPrinter>

namespace kokoro::platform {

// Draws the document on the printer's page. It is written in its header, so that only the builds
// and tests that print through Qt's print support link that library.
inline PrintOutcome drawOnPrinter(QPrinter& printer, const Document& document) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {PrintFailure::CannotStart, printer.printerName(), {}};
    }
    const bool drawn = document.draw(painter);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return {PrintFailure::NotSent, printer.printerName(), {}};
    }
    return {drawn ? PrintFailure::None : PrintFailure::CannotStart, printer.printerName(), {}};
}

} // namespace kokoro::platform
