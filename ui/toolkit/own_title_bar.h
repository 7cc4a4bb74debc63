// The title bar on Qt's own Wayland frame: the whole caption, and only the window's buttons.
#pragma once

#include <QPointer>
#include <QRasterWindow>
#include <QWidget>

namespace kokoro::toolkit {

// Qt's own frame, drawn where the compositor draws none, centres the caption between its
// buttons, which then hide a long caption's end, and offers maximize on every window. This
// bar lies over that frame's title bar, up to the frame's close button, which stays Qt's:
// the window's icon, its caption from the left, and a minimize button where the window has
// one. A press on the bar moves the window.
class OwnTitleBar : public QRasterWindow {
    Q_OBJECT
public:
    OwnTitleBar(QWidget* window, bool minimizeButton);

    // Lies again over the frame's title bar, as the window's size or frame has changed.
    void follow();

    // The room that the caption has on the bar of a window of that width in that frame.
    static QRect captionArea(int windowWidth, const QMargins& frame, bool minimizeButton);
    // The font in which the bar writes the caption, the size that Qt's frame uses.
    static QFont captionFont();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    static int barWidth(int windowWidth, const QMargins& frame);
    QRect minimizeArea() const;

    QPointer<QWidget> window_;
    bool minimizeButton_;
    bool minimizePressed_ = false;
};

} // namespace kokoro::toolkit
