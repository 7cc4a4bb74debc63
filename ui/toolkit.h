// The thin layer between the windows and Qt Widgets: twips, fonts, colours, window kinds and keys.
#pragma once

#include "own_title_bar.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class QPrinter;

namespace kokoro::ui {

// Geometry in the windows' tables is in twips, 1440 to the logical inch; at the usual 96
// logical dots an inch, 15 twips make one pixel.
constexpr int TwipsPerInch = 1440;
// The logical dots an inch of the screen, which sizes the fonts in points: the windows'
// pixels are this many to the inch, so that their sizes grow with their text.
double logicalDotsPerInch();
int pixels(int twips);
QRect twipsRect(int left, int top, int width, int height);

// A font of the tables: a family asked for by name (nullptr for the window's default font).
struct FontStyle {
    const char* family = nullptr;
    double points = 0;
    bool bold = false;
};
inline constexpr const char* Mincho = "ＭＳ Ｐ明朝";
inline constexpr const char* Gothic = "ＭＳ Ｐゴシック";
QFont makeFont(const FontStyle&);

// Maps the design's fonts onto the fonts this system has, and sets the program's style,
// default font and Qt's own Japanese texts. Call once, before any window is made.
void setUpApplication();

// A label colour that leaves the text in the platform's colour.
inline constexpr QRgb PlatformColour = 0;

// A label of the tables: fixed size, transparent, plain text (never rich text or mnemonics).
struct LabelRow {
    const char* name;
    const char* text;
    int left, top, width, height;
    FontStyle font;
    QRgb colour;
    Qt::Alignment alignment = Qt::AlignLeft;
};
QLabel* addLabel(QWidget* parent, const LabelRow&);

// Shows a text exactly as given; a text wider than the label gets the whole text as a tooltip.
// A screen reader reads the text as the label's name, and a clipped one also as its description.
void setLabelText(QLabel*, const QString& text);

// A caption as a screen reader should say it: without its access-key mark, its leading
// bullet and its closing colon, which would be read out as symbols.
QString spokenCaption(const QString& caption);

// A text together with the caption that names it, as one name for a screen reader:
// "あなたのあだ名 デューク奈々篠"; the caption alone when the text is empty.
QString spokenText(const QString& caption, const QString& text);

// A command button in the graphical style: its background colour shows, and a caption too
// wide for one line wraps, as on a narrow, tall button.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A command button of the tables; an "&" in its caption marks the access key. A screen
// reader reads the caption, or the spoken name where the caption is only decoration.
struct ButtonRow {
    const char* name;
    const char* caption;
    int left, top, width, height;
    FontStyle font;
    QRgb background;
    const char* spokenName = nullptr;
};
QPushButton* addButton(QWidget* parent, const ButtonRow&);

// Sets a widget's background colour and makes it paint it.
void setBackground(QWidget*, QRgb colour);

enum class TitleButtons { MinimizeAndClose, CloseOnly };

// A fixed-size top-level window with the design's caption, colour and title-bar buttons, and
// the default (Enter) and cancel (Esc) buttons that Qt gives only to dialogs. A screen reader
// reads the window by its caption.
class TopLevelWindow : public QWidget {
    Q_OBJECT
public:
    TopLevelWindow(const char* name, const QString& caption, int widthTwips, int heightTwips,
                   QRgb background, TitleButtons);

    void setDefaultButton(QPushButton*);
    void setCancelButton(QPushButton*);

protected:
    bool event(QEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void followOwnFrame();

    QSize fixedSize_;
    TitleButtons buttons_;
    QPointer<OwnTitleBar> ownTitleBar_;
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
};

// The program's own icon, which the input window bears too: the 32-pixel face, with a
// 16-pixel drawing of it for small places.
QIcon programIcon();

// Visible, in front and active; a window that is already visible keeps its place.
void showModeless(QWidget*);

// The window's width including its frame, as the window system reports it now, in pixels.
int outerWidth(const QWidget*);

// A key that copies: the platform's copy keys, and Ctrl+C wherever the platform binds copying.
bool isCopyKey(const QKeyEvent*);

// A question box modal to the program; true when OK was pressed.
bool askOkCancel(QWidget* parent, const QString& title, const QString& text);

// Reports an error that ended an event, in a box, and lets the program go on.
void reportError(QWidget* parent, const std::exception&);

// Wraps an event handler so that an error raised inside it is reported, not fatal.
template <typename Handler> auto guarded(QWidget* window, Handler handler) {
    return [window = QPointer<QWidget>(window), handler]() {
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(window, error);
        }
    };
}

// The folder that holds the program's executable, without a trailing separator.
QString executableFolder();

// Loads a picture into an image box, which takes the picture's size plus its border.
// False when the file is missing or cannot be read; the box then keeps its picture.
bool loadPicture(QLabel* imageBox, const QString& path);

// The outcome of printing: ok, or why not, in Japanese for the user.
struct PrintOutcome {
    bool ok = false;
    QString reason;
};

// Prints the window's client area, as shown, at its true physical size on the printer.
PrintOutcome printWindow(QWidget* window, QPrinter& printer);

// The same on the system's default printer; checks what can be checked before and after.
PrintOutcome printWindowOnDefaultPrinter(QWidget* window);

} // namespace kokoro::ui
