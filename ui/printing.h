// Printing a window on the system's default printer, followed to its outcome.
#pragma once

#include "outcome.h"
#include "pdf_document.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kokoro::ui {

// The window's client area, as shown, as a document to print or save: drawn at its true
// physical size, without the control leftOut.
kokoro::platform::Document windowDocument(QWidget* window, const QWidget* leftOut = nullptr);

// One print of a window on the default printer, told in the user's words.
class WindowPrint : public QObject {
    Q_OBJECT
public:
    // The print outlives the window: it is followed to its end after the window closes, then
    // deletes itself. A window closed before the printer has its picture prints nothing.
    explicit WindowPrint(QWidget* window);

    void start();

signals:
    // The window's picture is with the printer; the window may change again.
    void handedOver();
    // The print's outcome, once known; the last signal of the print.
    void finished(const kokoro::ui::Outcome& outcome);

private:
    QPointer<QWidget> window_;
};

} // namespace kokoro::ui
