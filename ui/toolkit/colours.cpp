// Colours of texts and grounds: fixed ones, and the platform's where they read on a fixed ground.
#include "colours.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kokoro::toolkit {

namespace {

// The relative luminance of a colour, from 0 for black to 1 for white.
double luminance(const QColor& colour) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

// Where a control keeps the fixed ground its text is measured against.
constexpr const char* PlatformTextGround = "kokoroPlatformTextGround";

void applyPlatformText(QWidget* control, QRgb ground) {
    const QPalette platform = QApplication::palette();
    const QColor text = platformTextOn(ground);
    QPalette palette = control->palette();
    // Captions and frame titles; an option's indicator draws its dot in the Text role.
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    // The indicator is filled with the platform's base where its dot shows on it, else white.
    const QColor base = platform.color(QPalette::Base);
    palette.setColor(QPalette::Base,
                     contrastRatio(text, base) >= ReadableContrast ? base : QColor(Qt::white));
    if (palette != control->palette()) {
        control->setPalette(palette);
    }
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor platformTextOn(QRgb ground) {
    const QColor platform = QApplication::palette().color(QPalette::WindowText);
    return contrastRatio(platform, QColor::fromRgb(ground)) >= ReadableContrast ? platform
                                                                                : QColor(Qt::black);
}

void followPlatformText(QWidget* control, QRgb ground) {
    control->setProperty(PlatformTextGround, QVariant::fromValue(ground));
    applyPlatformText(control, ground);
}

void refollowPlatformText(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QVariant ground = control->property(PlatformTextGround);
        if (ground.isValid()) {
            applyPlatformText(control, ground.value<QRgb>());
        }
    }
}

void setBackground(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    palette.setColor(QPalette::Button, QColor::fromRgb(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace kokoro::toolkit
