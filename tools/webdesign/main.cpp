// Writes the web page's style sheet and data from the windows' design tables.
//
//   kokoro-webdesign FOLDER
//
// writes FOLDER/design.css, every window's and control's box, colours and font in CSS pixels at
// 96 dots an inch times the page's scale (--px), the window frame and the card's print size,
// and FOLDER/design.js, the windows' texts, names, orders and keys for the page's script.
#include "design_rows.h"
#include "id_card_window_design.h"
#include "input_window_design.h"
#include "result_window_design.h"
#include "window_frame_design.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>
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
double millimetres(int twips) {
    return twips * 25.4 / TwipsPerInch;
}

std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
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
    // The size is kept in --font-size too, for the page's floor under it on a narrow screen.
    return "font-family: " + cssFamily(shown.family) + "; --font-size: calc(var(--px) * " +
           number(cssFontPixels(shown.points)) +
           "); font-size: var(--font-size); font-weight: " + (shown.bold ? "bold" : "normal") + ";";
}

std::string cssBox(const TwipsRect& place) {
    return "left: " + scaled(cssPixels(place.left)) + "; top: " + scaled(cssPixels(place.top)) +
           "; width: " + scaled(cssPixels(place.width)) +
           "; height: " + scaled(cssPixels(place.height)) + ";";
}

// One control of the page: its rule in the style sheet and its entry in the data, which holds
// what the page's script reads of it beyond its kind, name, index and text.
struct Control {
    std::string kind;
    std::string name;
    int index = -1;
    const char* text;
    TwipsRect place;
    std::string style;
    QJsonObject data{};
};

std::string selector(const WindowRow& window, const Control& control) {
    std::string chosen = "#" + std::string(window.name) + " [data-name=\"" + control.name + "\"]";
    if (control.index >= 0) {
        chosen += "[data-index=\"" + std::to_string(control.index) + "\"]";
    }
    return chosen;
}

Control label(const LabelRow& row, const char* kind = "label") {
    std::string style = cssFont(row.font);
    if (row.colour != PlatformColour) {
        style += " color: " + cssColour(row.colour) + ";";
    }
    style += row.alignment == TextAlign::Centre ? " text-align: center;" : " text-align: left;";
    return {kind, row.name, -1, row.text, row.place, style};
}

// The key that Alt presses a button with, from the "&" in its caption, as "Alt+P".
QString accessKeys(const char* caption) {
    const QString shown = text(caption);
    const qsizetype mark = shown.indexOf(u'&');
    if (mark < 0 || mark + 1 >= shown.size()) {
        return {};
    }
    return QStringLiteral("Alt+") + shown.at(mark + 1).toUpper();
}

Control button(const ButtonRow& row) {
    QJsonObject data;
    if (row.spokenName) {
        data.insert("spokenName", text(row.spokenName));
    }
    if (const QString keys = accessKeys(row.caption); !keys.isEmpty()) {
        data.insert("keys", keys);
    }
    return {"button",  row.name,
            -1,        row.caption,
            row.place, cssFont(row.font) + " background-color: " + cssColour(row.background) + ";",
            data};
}

// A window: its controls from the front to the back, the order the page lays them out in (the
// order a screen reader reads them and Tab walks them), and what else the page reads of it.
struct Window {
    const WindowRow& row;
    std::vector<Control> controls;
    QJsonArray order;
    QJsonObject data;
};

Window inputWindow() {
    namespace w = input_window;
    Window window{w::Window, {}, {}, {{"titleBar", "minimize close"}}};
    // From the front of the window to the back, as the design lists them.
    for (const w::OptionGroupRow* group :
         {&w::TemperamentGroup, &w::LeaningGroup, &w::GenderGroup}) {
        QJsonArray options;
        for (int index = 0; index < group->optionCount; ++index) {
            options.append(text(group->options[index].caption));
        }
        window.controls.push_back(
            {"frame",
             group->frameName,
             -1,
             group->frameCaption,
             group->place,
             cssFont(w::DefaultFont) + " background-color: " + cssColour(w::Cream) + ";",
             {{"group", text(group->optionName)}, {"options", options}}});
        for (int index = 0; index < group->optionCount; ++index) {
            window.controls.push_back(
                {"option",
                 group->optionName,
                 index,
                 group->options[index].caption,
                 optionPlace(*group, index),
                 cssFont(group->optionFont) + " background-color: " + cssColour(w::Cream) + ";",
                 {{"frame", text(group->frameName)}}});
        }
    }
    for (const w::NameBoxRow& box : {w::NameBoxes[1], w::NameBoxes[0]}) {
        window.controls.push_back({"textbox",
                                   box.name,
                                   -1,
                                   box.text,
                                   box.place,
                                   cssFont(box.font),
                                   {{"caption", text(box.caption.name)}}});
    }
    window.controls.push_back(button(w::QuitButton));
    window.controls.push_back(button(w::DiagnoseButton));
    for (const w::NameBoxRow& box : {w::NameBoxes[1], w::NameBoxes[0]}) {
        window.controls.push_back(label(box.caption));
    }
    window.controls.push_back(label(w::Explanation));
    window.controls.push_back(label(w::Title));
    window.controls.push_back(label(w::TitleShadow));
    // The titles and the explanation, then the tab order with each name box after its caption.
    for (const char* name : {w::TitleShadow.name, w::Title.name, w::Explanation.name}) {
        window.order.append(text(name));
    }
    for (const char* name : w::TabOrder) {
        for (const w::NameBoxRow& box : w::NameBoxes) {
            if (std::string(box.name) == name) {
                window.order.append(text(box.caption.name));
            }
        }
        window.order.append(text(name));
    }
    return window;
}

Window resultWindow() {
    namespace w = result_window;
    Window window{w::Window, {}, {}, {{"titleBar", "close"}}};
    window.controls.push_back(button(w::CardButton));
    window.controls.push_back(button(w::EndButton));
    for (int row = 4; row >= 0; --row) {
        window.controls.push_back(label(w::resultStyle(w::Results[row].caption)));
        window.controls.back().data.insert("captionOf", text(w::Results[row].result.name));
    }
    for (int row = 4; row >= 0; --row) {
        window.controls.push_back(label(w::resultStyle(w::Results[row].result), "result"));
        window.controls.back().data.insert("row", row);
    }
    window.controls.push_back(label(w::Title));
    // The title, each result after its caption, then the tab order.
    window.order.append(text(w::Title.name));
    for (const w::ResultRow& result : w::Results) {
        window.order.append(text(result.caption.name));
        window.order.append(text(result.result.name));
    }
    for (const char* name : w::TabOrder) {
        window.order.append(text(name));
    }
    return window;
}

Window idCardWindow() {
    namespace w = id_card_window;
    QJsonArray genders;
    for (const auto& gender : w::Genders) {
        genders.append(
            QJsonObject{{"text", text(gender.text)},
                        {"picture", QStringLiteral("portraits/%1.png").arg(text(gender.drawing))},
                        {"description", text(gender.portraitDescription)}});
    }
    Window window{w::Window,
                  {},
                  {},
                  {{"titleBar", "close"},
                   {"twips", QJsonArray{w::Window.width, w::Window.height}},
                   {"genders", genders},
                   {"printQuestionTitle", text(w::PrintQuestionTitle)},
                   {"printQuestion", text(w::PrintQuestion)},
                   {"file", QJsonObject{{"stem", text(w::FileStem)},
                                        {"joiner", text(w::FileJoiner)},
                                        {"nameLength", w::FileNameLength},
                                        {"refused", text(w::FileNameRefused)},
                                        {"replacement", QString(QChar(w::FileNameReplacement))}}}}};
    window.controls.push_back(button(w::PrintButton));
    window.controls.push_back(label(w::GenderLabel));
    for (int line = 4; line >= 0; --line) {
        window.controls.push_back(label(w::CardLines[line].label, "cardline"));
        window.controls.back().data = {{"prefix", text(w::CardLines[line].prefix)},
                                       {"takenFrom", text(w::CardLines[line].takenFrom)}};
    }
    window.controls.push_back({"picture",
                               w::FaceName,
                               -1,
                               "",
                               w::FacePlace,
                               "",
                               {{"spokenName", text(w::FaceSpokenName)}}});
    // The card's lines from the top, the gender, the portrait, then the tab order.
    for (const w::CardLine& line : w::CardLines) {
        window.order.append(text(line.label.name));
    }
    window.order.append(text(w::GenderLabel.name));
    window.order.append(text(w::FaceName));
    for (const char* name : w::TabOrder) {
        window.order.append(text(name));
    }
    return window;
}

void writeCss(std::ostream& out, const std::vector<Window>& windows) {
    out << "/* The windows' boxes, colours and fonts, written by kokoro-webdesign from the design "
           "tables. */\n";
    // On each window, whose own --px they follow.
    out << ".window { --frame: " << scaled(WindowFramePixels)
        << "; --bar: " << scaled(CaptionBarPixels) << "; }\n";
    // The card prints at its true size, on a sheet of that size (print-sheet.js).
    const WindowRow& card = id_card_window::Window;
    const std::string cardWidth = number(millimetres(card.width)) + "mm";
    const std::string cardHeight = number(millimetres(card.height)) + "mm";
    out << ":root { --card-print-width: " << cardWidth << "; --card-print-height: " << cardHeight
        << "; }\n";
    for (const Window& window : windows) {
        out << "#" << window.row.name << " { width: " << scaled(cssPixels(window.row.width))
            << "; }\n";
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

QJsonObject controlData(const Control& control) {
    QJsonObject data = control.data;
    data.insert("kind", QString::fromStdString(control.kind));
    data.insert("name", QString::fromStdString(control.name));
    if (control.index >= 0) {
        data.insert("index", control.index);
    }
    // A picture has no text.
    if (*control.text) {
        data.insert("text", text(control.text));
    }
    return data;
}

QJsonObject windowData(const Window& window) {
    QJsonObject data = window.data;
    data.insert("name", text(window.row.name));
    data.insert("caption", text(window.row.caption));
    data.insert("width", static_cast<qint64>(cssPixels(window.row.width)));
    data.insert("height", static_cast<qint64>(cssPixels(window.row.height)));
    data.insert("order", window.order);
    QJsonArray controls;
    for (const Control& control : window.controls) {
        controls.append(controlData(control));
    }
    data.insert("controls", controls);
    return data;
}

void writeData(std::ostream& out, const std::vector<Window>& windows) {
    QJsonArray all;
    for (const Window& window : windows) {
        all.append(windowData(window));
    }
    const QJsonObject design{
        {"windows", all}, {"frame", WindowFramePixels}, {"bar", CaptionBarPixels}};
    const QByteArray json = QJsonDocument(design).toJson(QJsonDocument::Compact);
    out << "// The windows' texts, names and order, written by kokoro-webdesign from the design "
           "tables.\n'use strict';\nself.kokoroDesign = "
        << json.toStdString() << ";\n";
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
