// The windows' style: Qt's Fusion, with the group boxes' frame read without loading image plugins.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace kokoro::toolkit {

// Fusion draws a titled group box's frame from a PNG of Qt's own resources, which it reads with
// a reader left to guess the format: that reader loads every image plugin (GIF, ICO, JPEG,
// SVG, and libQt6Svg and libjpeg with them) to ask each whether it reads PNG, in the first
// paint of the first window with a group box. This style draws that frame as Fusion does, from
// the same picture read as the PNG it is; everything else is Fusion's own.
class GroupBoxStyle final : public QProxyStyle {
public:
    GroupBoxStyle();

    void drawPrimitive(PrimitiveElement, const QStyleOption*, QPainter*,
                       const QWidget* = nullptr) const override;

private:
    QPixmap frame_;
};

} // namespace kokoro::toolkit
