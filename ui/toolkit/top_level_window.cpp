// A top-level window of fixed size, with the default and cancel buttons that Qt gives only to
// dialogs, and what the windows do as windows: showing, their outer width, their copy keys.
#include "top_level_window.h"

#include "colours.h"
#include "twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace kokoro::toolkit {

namespace {

Qt::WindowFlags flagsFor(TitleButtons buttons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == TitleButtons::MinimizeAndClose) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

} // namespace

TopLevelWindow::TopLevelWindow(const char* name, const QString& caption, int widthTwips,
                               int heightTwips, QRgb background, TitleButtons buttons)
    : QWidget(nullptr, flagsFor(buttons)), buttons_(buttons) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(caption);
    setAccessibleName(caption);
    fixedSize_ = QSize(pixels(widthTwips), pixels(heightTwips));
    setFixedSize(fixedSize_);
    setBackground(this, background);
}

bool TopLevelWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
        event->type() == QEvent::Move || event->type() == QEvent::Paint) {
        followOwnFrame();
    }
    // The frame that this paint makes is handed to the compositor before the queued call
    // runs, in the same pass of the event loop.
    if (event->type() == QEvent::Paint && !sizeFreed_ && hasOwnFrame()) {
        QMetaObject::invokeMethod(this, &TopLevelWindow::freeSizeOnOwnFrame, Qt::QueuedConnection);
    }
    return handled;
}

// Qt draws the frame itself on Wayland where the compositor draws none (mutter, weston); a
// compositor that draws its own (KWin) leaves the window without margins.
bool TopLevelWindow::hasOwnFrame() const {
    const QWindow* window = windowHandle();
    return window && QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           !window->frameMargins().isNull();
}

// Qt's frame hides a long caption's end and offers maximize on a fixed window: the program's
// own title bar lies over its title bar.
void TopLevelWindow::followOwnFrame() {
    if (!hasOwnFrame()) {
        return;
    }
    if (ownTitleBar_) {
        ownTitleBar_->follow();
    } else {
        ownTitleBar_ = new OwnTitleBar(this, buttons_ == TitleButtons::MinimizeAndClose);
    }
}

// A compositor may still maximize a window in Qt's frame by its own keys, and then ends the
// program unless the window takes the size it gives. Such a window lets the compositor give
// it any size: it takes a maximized or full-screen size for the moment and asks at once to
// be restored, and it keeps its own size in every other state.
// Qt hands new size limits to the compositor with a commit of the window's surface. Made
// before the window's first frame, that commit sets the frame's outline over a surface that
// has no picture yet, which mutter takes for an invalid window geometry (and may one day end
// the program for): the limits change only once a frame has been handed over.
void TopLevelWindow::freeSizeOnOwnFrame() {
    if (sizeFreed_ || !hasOwnFrame()) {
        return;
    }
    sizeFreed_ = true;
    if (windowHandle()->maximumSize() == fixedSize_) {
        windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

void TopLevelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size that the compositor gave in any other state, or the restore after one.
    if (size() != fixedSize_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        resize(fixedSize_);
    }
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
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            },
            Qt::QueuedConnection);
    }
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

} // namespace kokoro::toolkit
