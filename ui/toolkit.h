// The thin layer between the windows and Qt Widgets: twips, fonts, colours, window kinds and keys.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>

namespace kokoro::ui {

// Geometry in the windows' tables is in twips; 15 twips make one device-independent pixel.
constexpr int TwipsPerPixel = 15;
int pixels(int twips);

// A control's place in its window or frame, in twips, as the tables give it.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
QRect twipsRect(const TwipsRect&);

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

// How well two colours stand apart, by their relative luminance: from 1 (alike) to 21 (black
// on white).
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast at which a text reads on its ground.
inline constexpr double ReadableContrast = 4.5;

// The colour of a text that the tables draw in the platform's colour on a ground that they
// fix: the platform's own where it reads on that ground, else black. A dark theme's light
// text would vanish on the windows' pale grounds.
QColor platformTextOn(QRgb ground);

// Gives a control on a fixed ground, and the controls inside it, text in platformTextOn(ground)
// and option indicators that show on it; the window recomputes them whenever the platform's
// palette changes. Boxes for typing keep the platform's own ground and text together.
void followPlatformText(QWidget* control, QRgb ground);

// A label of the tables: fixed size, transparent, plain text (never rich text or mnemonics).
struct LabelRow {
    const char* name;
    const char* text;
    TwipsRect place;
    FontStyle font{};
    QRgb colour = PlatformColour;
    Qt::Alignment alignment = Qt::AlignLeft;
};
QLabel* addLabel(QWidget* parent, const LabelRow&);

// Shows a text exactly as given; a text wider than the label gets it as a tooltip (its head, if
// long). A screen reader reads the whole text as the label's name, and a clipped one also as
// its description.
void setLabelText(QLabel*, const QString& text);

// The most characters of a text that a tooltip shows: a window's worth of lines.
inline constexpr qsizetype TooltipLength = 1000;

// A text as a tooltip shows it: whole, or its first TooltipLength characters and "…".
QString tooltipHead(const QString& text);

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
    TwipsRect place;
    FontStyle font{};
    QRgb background = 0;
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
    void keyPressEvent(QKeyEvent*) override;
    // A change of the platform's palette, such as a switch to a dark theme, recolours the
    // texts that follow the platform on a fixed ground.
    void changeEvent(QEvent*) override;

private:
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
};

// A window icon of pixel art from its pictures (resource paths), each drawn for its own size;
// a larger size is enlarged by nearest neighbour, never smoothed.
QIcon pixelArtIcon(const QStringList& pictures);

// The program's own icon, which the input window bears too: the one 32-pixel face. The desktop
// gets its sized renderings from the icon theme instead.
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

// Wraps an event handler so that an error raised inside it is reported, not fatal. This is
// the boundary for the handlers that run the program's commands: Qt defines what happens to an
// exception thrown from a slot only when the slot itself handles it, since Qt's own frames
// between the signal and the event loop are not unwound safely. The application's notify()
// stays as the last resort for anything that escapes an event all the same.
template <typename Handler> auto guarded(QWidget* window, Handler handler) {
    return [window = QPointer<QWidget>(window), handler]() {
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(window, error);
        }
    };
}

// The folder that holds the program's executable, without a trailing separator, as text to
// show: bytes of its name that are not UTF-8 show as replacement characters.
QString executableFolder();

// The same folder by the bytes the system names it by, for opening the files in it.
QByteArray nativeExecutableFolder();

// Loads a picture of the program's own resources into an image box, which takes the picture's
// size plus its border. False when it cannot be read; the box then keeps its picture.
bool loadPicture(QLabel* imageBox, const QString& resourcePath);

// The same for a picture file named by its bytes, read afresh and whole, or not at all.
bool loadPictureFile(QLabel* imageBox, const QByteArray& nativePath);

} // namespace kokoro::ui
