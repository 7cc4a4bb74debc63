// An image box for pixel art: its picture enlarged by nearest neighbour on a scaled screen.
#pragma once

#include <QLabel>

namespace kokoro::toolkit {

// On a screen scaled 1.5 or 2 times Qt draws a box's picture smoothed, which blurs pixel art
// into hundreds of mixed colours and wipes out one-pixel details such as the eyes' highlights.
// This box draws its picture with every pixel a sharp block, on the screen and in the card's
// pictures alike; it is otherwise a plain image box with a frame.
class PixelArtBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace kokoro::toolkit
