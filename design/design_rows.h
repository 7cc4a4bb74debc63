// The kinds of row the windows' design tables are made of: places, colours, fonts, labels.
#pragma once

#include <cstdint>

namespace kokoro::design {

// Geometry is in twips, 1440 to the inch, from the top-left corner of the window's client area
// or of the frame that holds the control.
inline constexpr int TwipsPerInch = 1440;

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A colour as 0xAARRGGBB, opaque, the same number as Qt's qRgb gives.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int red, int green, int blue) {
    return 0xff000000u | (static_cast<Rgb>(red & 0xff) << 16) |
           (static_cast<Rgb>(green & 0xff) << 8) | static_cast<Rgb>(blue & 0xff);
}
constexpr int redOf(Rgb colour) {
    return static_cast<int>((colour >> 16) & 0xff);
}
constexpr int greenOf(Rgb colour) {
    return static_cast<int>((colour >> 8) & 0xff);
}
constexpr int blueOf(Rgb colour) {
    return static_cast<int>(colour & 0xff);
}

// A text colour that leaves the text in the platform's colour.
inline constexpr Rgb PlatformColour = 0;

// The design's two typefaces, asked for by these names.
inline constexpr const char* Mincho = "ＭＳ Ｐ明朝";
inline constexpr const char* Gothic = "ＭＳ Ｐゴシック";

// A family asked for by name (nullptr for the window's default font), its size in points and
// its weight.
struct FontStyle {
    const char* family = nullptr;
    double points = 0;
    bool bold = false;
};

// The windows' default font, which the frames and most options use.
inline constexpr FontStyle WindowFont{Gothic, 9, false};

enum class TextAlign { Left, Centre };

// A label: fixed size, transparent, plain text.
struct LabelRow {
    const char* name;
    const char* text;
    TwipsRect place;
    FontStyle font{};
    Rgb colour = PlatformColour;
    TextAlign alignment = TextAlign::Left;
};

// A command button in the graphical style that shows its background colour; an "&" in its
// caption marks the access key. The spoken name stands for a caption that is only decoration.
struct ButtonRow {
    const char* name;
    const char* caption;
    TwipsRect place;
    FontStyle font{};
    Rgb background = 0;
    const char* spokenName = nullptr;
};

// A top-level window: its name, caption, client area and ground.
struct WindowRow {
    const char* name;
    const char* caption;
    int width;
    int height;
    Rgb background;
};

} // namespace kokoro::design
