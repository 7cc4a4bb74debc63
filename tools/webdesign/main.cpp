// Writes the web page's style sheet and data from the windows' design tables.
//
//   kokoro-webdesign FOLDER
//
// writes FOLDER/design.css, every window's and control's box, colours and font in CSS pixels at
// 96 dots an inch times the page's scale (--px), and FOLDER/design.js, the windows' texts,
// names and order for the page's script.
#include "design_rows.h"
#include "id_card_window_design.h"
#include "input_window_design.h"
#include "result_window_design.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kokoro::design;

// Pixels at 96 dots an inch, rounded as the desktop windows round them.
long cssPixels(int twips) {
    return std::lround(twips * 96.0 / TwipsPerInch);
}
double cssFontPixels(double points) {
    return points * 96.0 / 72.0;
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string jsonText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string cssColour(Rgb colour) {
    return "rgb(" + std::to_string(redOf(colour)) + ", " + std::to_string(greenOf(colour)) + ", " +
           std::to_string(blueOf(colour)) + ")";
}

std::string scaled(long pixels) {
    return "calc(var(--px) * " + std::to_string(pixels) + ")";
}

// The page's two typefaces, by the CSS variables page.css gives them.
std::string cssFamily(const char* family) {
    const std::string name = family ? family : WindowFont.family;
    return name == Mincho ? "var(--mincho)" : "var(--gothic)";
}

std::string cssFont(const FontStyle& font) {
    const FontStyle& shown = font.family ? font : WindowFont;
    return "font-family: " + cssFamily(shown.family) + "; font-size: calc(var(--px) * " +
           number(cssFontPixels(shown.points)) +
           "); font-weight: " + (shown.bold ? "bold" : "normal") + ";";
}

std::string cssBox(const TwipsRect& place) {
    return "left: " + scaled(cssPixels(place.left)) + "; top: " + scaled(cssPixels(place.top)) +
           "; width: " + scaled(cssPixels(place.width)) +
           "; height: " + scaled(cssPixels(place.height)) + ";";
}

// One control of the page: its rule in the style sheet and its entry in the data.
struct Control {
    std::string kind;
    std::string name;
    int index = -1;
    std::string text;
    TwipsRect place;
    std::string style;
    std::string extra;
};

std::string selector(const WindowRow& window, const Control& control) {
    std::string chosen = "#" + std::string(window.name) + " [data-name=\"" + control.name + "\"]";
    if (control.index >= 0) {
        chosen += "[data-index=\"" + std::to_string(control.index) + "\"]";
    }
    return chosen;
}

Control label(const LabelRow& row) {
    std::string style = cssFont(row.font);
    if (row.colour != PlatformColour) {
        style += " color: " + cssColour(row.colour) + ";";
    }
    style += row.alignment == TextAlign::Centre ? " text-align: center;" : " text-align: left;";
    return {"label", row.name, -1, row.text, row.place, style, ""};
}

Control button(const ButtonRow& row) {
    std::string extra;
    if (row.spokenName) {
        extra = ", \"spokenName\": " + jsonText(row.spokenName);
    }
    return {"button",  row.name,
            -1,        row.caption,
            row.place, cssFont(row.font) + " background-color: " + cssColour(row.background) + ";",
            extra};
}

struct Window {
    const WindowRow& row;
    std::vector<Control> controls;
    std::string extra;
};

Window inputWindow() {
    namespace w = input_window;
    Window window{w::Window, {}, ""};
    // From the front of the window to the back, as the design lists them.
    for (const w::OptionGroupRow* group :
         {&w::TemperamentGroup, &w::LeaningGroup, &w::GenderGroup}) {
        std::string options;
        for (int index = 0; index < group->optionCount; ++index) {
            options += std::string(index ? ", " : "") + jsonText(group->options[index].caption);
        }
        window.controls.push_back(
            {"frame", group->frameName, -1, group->frameCaption, group->place,
             cssFont(w::DefaultFont) + " background-color: " + cssColour(w::Cream) + ";",
             ", \"group\": " + jsonText(group->optionName) + ", \"options\": [" + options + "]"});
        for (int index = 0; index < group->optionCount; ++index) {
            window.controls.push_back(
                {"option", group->optionName, index, group->options[index].caption,
                 optionPlace(*group, index),
                 cssFont(group->optionFont) + " background-color: " + cssColour(w::Cream) + ";",
                 ", \"frame\": " + jsonText(group->frameName)});
        }
    }
    for (const w::NameBoxRow& box : {w::NameBoxes[1], w::NameBoxes[0]}) {
        window.controls.push_back({"textbox", box.name, -1, box.text, box.place, cssFont(box.font),
                                   ", \"caption\": " + jsonText(box.caption.name)});
    }
    window.controls.push_back(button(w::QuitButton));
    window.controls.push_back(button(w::DiagnoseButton));
    window.controls.back().extra += ", \"default\": true";
    window.controls[window.controls.size() - 2].extra += ", \"cancel\": true";
    for (const w::NameBoxRow& box : {w::NameBoxes[1], w::NameBoxes[0]}) {
        window.controls.push_back(label(box.caption));
    }
    window.controls.push_back(label(w::Explanation));
    window.controls.push_back(label(w::Title));
    window.controls.push_back(label(w::TitleShadow));
    window.extra = R"(, "titleBar": "minimize close")";
    return window;
}

Window resultWindow() {
    namespace w = result_window;
    Window window{w::Window, {}, ""};
    window.controls.push_back(button(w::CardButton));
    window.controls.push_back(button(w::EndButton));
    for (int row = 4; row >= 0; --row) {
        window.controls.push_back(label(w::resultStyle(w::Results[row].caption)));
        window.controls.back().extra = ", \"captionOf\": " + jsonText(w::Results[row].result.name);
    }
    for (int row = 4; row >= 0; --row) {
        window.controls.push_back(label(w::resultStyle(w::Results[row].result)));
        window.controls.back().kind = "result";
        window.controls.back().extra = ", \"row\": " + std::to_string(row);
    }
    window.controls.push_back(label(w::Title));
    window.extra = R"(, "titleBar": "close", "foreground": )" + jsonText(cssColour(w::Foreground));
    return window;
}

Window idCardWindow() {
    namespace w = id_card_window;
    Window window{w::Window, {}, ""};
    window.controls.push_back(button(w::PrintButton));
    window.controls.push_back(label(w::GenderLabel));
    for (int line = 4; line >= 0; --line) {
        window.controls.push_back(label(w::CardLines[line].label));
        window.controls.back().kind = "cardline";
        window.controls.back().extra = ", \"prefix\": " + jsonText(w::CardLines[line].prefix) +
                                       ", \"takenFrom\": " + jsonText(w::CardLines[line].takenFrom);
    }
    window.controls.push_back({"picture", w::FaceName, -1, "", w::FacePlace, "",
                               ", \"spokenName\": " + jsonText(w::FaceSpokenName)});
    std::string genders;
    for (const auto& gender : w::Genders) {
        genders +=
            std::string(genders.empty() ? "" : ", ") + "{\"text\": " + jsonText(gender.text) +
            ", \"picture\": " + jsonText(std::string("portraits/") + gender.drawing + ".png") +
            ", \"description\": " + jsonText(gender.portraitDescription) + "}";
    }
    window.extra = R"(, "titleBar": "close", "genders": [)" + genders +
                   "], \"printQuestionTitle\": " + jsonText(w::PrintQuestionTitle) +
                   ", \"printQuestion\": " + jsonText(w::PrintQuestion);
    return window;
}

void writeCss(std::ostream& out, const std::vector<Window>& windows) {
    out << "/* The windows' boxes, colours and fonts, written by kokoro-webdesign from the design "
           "tables. */\n";
    for (const Window& window : windows) {
        out << "#" << window.row.name << " .client { width: " << scaled(cssPixels(window.row.width))
            << "; height: " << scaled(cssPixels(window.row.height))
            << "; background-color: " << cssColour(window.row.background) << "; }\n";
        for (const Control& control : window.controls) {
            out << selector(window.row, control) << " { " << cssBox(control.place);
            if (!control.style.empty()) {
                out << " " << control.style;
            }
            out << " }\n";
        }
    }
}

void writeData(std::ostream& out, const std::vector<Window>& windows) {
    out << "// The windows' texts, names and order, written by kokoro-webdesign from the design "
           "tables.\n'use strict';\nself.kokoroDesign = {\"windows\": [\n";
    for (std::size_t at = 0; at < windows.size(); ++at) {
        const Window& window = windows[at];
        out << "{\"name\": " << jsonText(window.row.name)
            << ", \"caption\": " << jsonText(window.row.caption)
            << ", \"width\": " << cssPixels(window.row.width)
            << ", \"height\": " << cssPixels(window.row.height) << window.extra
            << ", \"controls\": [\n";
        for (std::size_t c = 0; c < window.controls.size(); ++c) {
            const Control& control = window.controls[c];
            const TwipsRect& p = control.place;
            out << "  {\"kind\": " << jsonText(control.kind)
                << ", \"name\": " << jsonText(control.name) << ", \"index\": " << control.index
                << ", \"text\": " << jsonText(control.text) << ", \"box\": [" << cssPixels(p.left)
                << ", " << cssPixels(p.top) << ", " << cssPixels(p.width) << ", "
                << cssPixels(p.height) << "]" << control.extra << "}"
                << (c + 1 < window.controls.size() ? ",\n" : "\n");
        }
        out << "]}" << (at + 1 < windows.size() ? ",\n" : "\n");
    }
    out << "]};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kokoro-webdesign FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<Window> windows{inputWindow(), resultWindow(), idCardWindow()};
    std::ofstream css(folder / "design.css");
    writeCss(css, windows);
    std::ofstream data(folder / "design.js");
    writeData(data, windows);
    css.close();
    data.close();
    if (!css || !data) {
        std::cerr << "kokoro-webdesign: cannot write design.css and design.js in " << folder
                  << "\n";
        return 1;
    }
    return 0;
}
