// A top-level window of fixed size, with the default and cancel buttons that Qt gives only to
// dialogs, and what the windows do as windows: showing, their outer width, their copy keys.
#include "top_level_window.h"

#include "colours.h"
#include "twips.h"

#include <QKeyEvent>

namespace kokoro::ui {

static Qt::WindowFlags flagsFor(TitleButtons buttons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == TitleButtons::MinimizeAndClose) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

TopLevelWindow::TopLevelWindow(const char* name, const QString& caption, int widthTwips,
                               int heightTwips, QRgb background, TitleButtons buttons)
    : QWidget(nullptr, flagsFor(buttons)) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(caption);
    setAccessibleName(caption);
    setFixedSize(pixels(widthTwips), pixels(heightTwips));
    setBackground(this, background);
}

void TopLevelWindow::setDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    // An auto-default button would take Enter for itself only while it has the focus.
    button->setAutoDefault(false);
}

void TopLevelWindow::setCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

void TopLevelWindow::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton_ &&
            defaultButton_->isEnabled()) {
            defaultButton_->click();
            return;
        }
        if (key == Qt::Key_Escape && cancelButton_ && cancelButton_->isEnabled()) {
            cancelButton_->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TopLevelWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        refollowPlatformText(this);
    }
    QWidget::changeEvent(event);
}

void showModeless(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

int outerWidth(const QWidget* window) {
    return window->frameGeometry().width();
}

bool isCopyKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Copy) ||
           (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier);
}

} // namespace kokoro::ui
