// The title bar on Qt's own Wayland frame: the whole caption, and only the window's buttons.
// buttons.
#include "own_title_bar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace kokoro::toolkit {

namespace {

// The measures of Qt's own frame, so that the bar lies exactly over its title bar: the icon,
// the buttons and the gaps between them, the close button's room at the right.
constexpr int IconSize = 22;
constexpr int IconTop = 4;
constexpr int ButtonSize = 18;
constexpr int Gap = 5;
// Comes to 28 pixels: the button's 18, 8 to one side and 2 to the other. The bar ends this far
// short of the frame's right edge, so presses there still reach Qt's close button.
constexpr int CloseRoom = 8 + ButtonSize + 2;
constexpr int CaptionPixels = 14;
constexpr qreal CornerRadius = 3;

} // namespace

// The window must already have its native handle, since the bar becomes a child of that handle and
// takes its coordinates from it.
OwnTitleBar::OwnTitleBar(QWidget* window, bool minimizeButton)
    : QRasterWindow(window->windowHandle()), window_(window), minimizeButton_(minimizeButton) {
    // Its rounded corners show the desktop through.
    QSurfaceFormat format = requestedFormat();
    // The format has to be set before show() creates the surface; without an alpha channel the
    // cleared corners could not be see-through.
    format.setAlphaBufferSize(8);
    setFormat(format);
    // The caption's colour depends on whether the window is active, so each change needs a
    // repaint.
    connect(window->windowHandle(), &QWindow::activeChanged, this, [this] { update(); });
    follow();
    show();
}

void OwnTitleBar::follow() {
    if (!window_) {
        return;
    }
    const QMargins frame = window_->windowHandle()->frameMargins();
    // A child window's position counts from the parent's client area, so the negative offsets lift
    // the bar out of the contents and onto the frame.
    const QRect place(-frame.left(), -frame.top(), barWidth(window_->width(), frame), frame.top());
    if (geometry() != place) {
        setGeometry(place);
        update();
    }
}

int OwnTitleBar::barWidth(int windowWidth, const QMargins& frame) {
    return windowWidth + frame.left() + frame.right() - CloseRoom;
}

QRect OwnTitleBar::captionArea(int windowWidth, const QMargins& frame, bool minimizeButton) {
    const int left = Gap + IconSize + Gap;
    // With a 400-pixel window and side margins of 3, the bar is 378 wide; the caption runs from 32
    // to 350 with a minimize button, or to 373 without.
    const int right = barWidth(windowWidth, frame) - Gap - (minimizeButton ? ButtonSize + Gap : 0);
    return QRect(left, 0, right - left, frame.top());
}

QFont OwnTitleBar::captionFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(CaptionPixels);
    return font;
}

QRect OwnTitleBar::minimizeArea() const {
    return QRect(width() - Gap - ButtonSize, (height() - ButtonSize) / 2, ButtonSize, ButtonSize);
}

void OwnTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the old pixels, alpha included; blending a transparent colour over them
    // would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect bar(0, 0, width(), height());
    painter.fillRect(bar, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);

    // The colours of Qt's frame: the palette's window ground, and its text, greyed when the
    // window is not active.
    const QPalette palette = QGuiApplication::palette();
    QPainterPath ground;
    // Stretched 3 pixels past the right and bottom edges, so those curves fall outside the bar and
    // only the top left corner looks round.
    ground.addRoundedRect(QRectF(bar).adjusted(0, 0, CornerRadius, CornerRadius), CornerRadius,
                          CornerRadius);
    painter.fillPath(ground, palette.color(QPalette::Active, QPalette::Window));
    if (!window_) {
        return;
    }
    const bool active = window_->isActiveWindow();
    const QColor text =
        palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);

    window_->windowIcon().paint(&painter, QRect(Gap, IconTop, IconSize, IconSize));

    const QRect caption =
        captionArea(window_->width(), window_->windowHandle()->frameMargins(), minimizeButton_);
    const QFont font = captionFont();
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(
        caption, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(window_->windowTitle(), Qt::ElideRight, caption.width()));

    if (minimizeButton_) {
        QPen pen(text);
        pen.setWidth(2);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRectF line = QRectF(minimizeArea()).adjusted(5, 5, -5, -5);
        painter.drawLine(line.bottomLeft(), line.bottomRight());
    }
}

void OwnTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !window_) {
        return;
    }
    // A press here only arms the button; the release decides, so the pointer can still slide off
    // to cancel.
    if (minimizeButton_ && minimizeArea().contains(event->position().toPoint())) {
        minimizePressed_ = true;
        return;
    }
    // The compositor carries out the move from here, as a Wayland client cannot place its own
    // window.
    window_->windowHandle()->startSystemMove();
}

void OwnTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = minimizePressed_ && event->button() == Qt::LeftButton &&
                         minimizeArea().contains(event->position().toPoint());
    // Cleared on every release, whichever button or place, so an old press cannot complete a later
    // click.
    minimizePressed_ = false;
    if (clicked && window_) {
        window_->showMinimized();
    }
}

} // namespace kokoro::toolkit
