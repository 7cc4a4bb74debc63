// The thin layer between the windows and Qt Widgets: twips, fonts, colours, window kinds and keys.
#include "toolkit.h"

#include "window_picture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTranslator>

#include <cmath>

namespace kokoro::ui {

// Dividing as a double keeps the fraction for the rounding, where integer division would drop it.
// lround takes the nearest whole pixel, halves away from zero: at 15 twips to the pixel, 100 twips
// are 6.67 and give 7.
int pixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(TwipsPerPixel)));
}

// Position and size are rounded separately, so the right edge can fall a pixel away from the
// rounded sum. At 15 twips to the pixel, left 97 and width 97 give 6 + 6 = 12, while 194 twips
// alone would give 13.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// Starts from the application's font, so a row without a family gets that font unchanged and its
// points and bold are ignored. A row that names a family must also give a size above zero.
QFont makeFont(const FontStyle& row) {
    QFont font = QApplication::font();
    if (row.family) {
        font.setFamilies({QString::fromUtf8(row.family)});
        font.setPointSizeF(row.points);
        font.setBold(row.bold);
    }
    return font;
}

void setUpApplication() {
    // Windows in other languages than Japanese lists the MS P fonts by their English names.
    // Where the design's Windows fonts are absent, the IPA P fonts have the same proportional
    // kana and kanji; the other CJK fonts only keep Japanese from turning into boxes.
    QFont::insertSubstitutions(QString::fromUtf8(Mincho),
                               {"MS PMincho", "IPAPMincho", "IPAMincho", "Noto Serif CJK JP",
                                "Noto Sans CJK JP", "IPAPGothic"});
    QFont::insertSubstitutions(QString::fromUtf8(Gothic), {"MS PGothic", "IPAPGothic", "IPAGothic",
                                                           "Noto Sans CJK JP", "VL PGothic"});

    // Fusion paints a button in its palette colour, which the graphical buttons need.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // makeFont copies this font for rows without a family, so it has to be set before the first
    // label or button is made.
    QApplication::setFont(QFont(QString::fromUtf8(Gothic), 9));

    // Owned by the application object, which must therefore exist already; an installed translator
    // has to live as long as its texts are used.
    auto* translator = new QTranslator(qApp);
    // When the translation cannot be loaded, nothing is installed and Qt's own texts stay in their
    // source language; start-up goes on.
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

static void setTextColour(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    widget->setPalette(palette);
}

// The parent owns the new label and deletes it.
QLabel* addLabel(QWidget* parent, const LabelRow& row) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(row.name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(row.alignment | Qt::AlignTop);
    label->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    label->setFont(makeFont(row.font));
    // Zero can serve as the mark for "no colour" because an opaque black made with qRgb has its
    // alpha bits set and so differs from it.
    if (row.colour != PlatformColour) {
        setTextColour(label, row.colour);
    }
    // Comes last because the clipping test measures the text with the label's font and width, both
    // set above.
    setLabelText(label, QString::fromUtf8(row.text));
    return label;
}

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    // Measured as one line at the moment of the call; a text exactly as wide as the label does not
    // count as clipped. After a change of font or size the tooltip is out of date until the text
    // is set again.
    const bool clipped =
        QFontMetrics(label->font()).horizontalAdvance(text) > label->contentsRect().width();
    // Tooltips read rich text; escaping keeps the user's text exactly as typed.
    label->setToolTip(
        clipped ? QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped())
                : QString());
    // A screen reader would read the tooltip's markup as the description; it gets the text.
    label->setAccessibleDescription(clipped ? text : QString());
}

QString spokenCaption(const QString& caption) {
    QString spoken = caption;
    // "印刷(&P)" is said "印刷": the key is told apart, as the button's shortcut.
    // Compiled once, not again for every control that is named.
    static const QRegularExpression accessKeyInBrackets(QStringLiteral("\\(&[^&]\\)$"));
    // Keeps the character after the mark, so "&Print" becomes "Print" and "&&" becomes "&". The
    // bracketed key must be removed first: this step would turn "(&P)" into "(P)", which the other
    // pattern no longer matches.
    static const QRegularExpression accessKeyMark(QStringLiteral("&(.)"));
    spoken.remove(accessKeyInBrackets);
    spoken.replace(accessKeyMark, QStringLiteral("\\1"));
    if (spoken.startsWith(u'●')) {
        spoken.remove(0, 1);
    }
    if (spoken.endsWith(u'：') || spoken.endsWith(u':')) {
        spoken.chop(1);
    }
    return spoken;
}

// Only the caption is stripped of its marks; an "&" or a colon in the text itself is kept.
QString spokenText(const QString& caption, const QString& text) {
    const QString spoken = spokenCaption(caption);
    return text.isEmpty() ? spoken : spoken + u' ' + text;
}

void setBackground(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    palette.setColor(QPalette::Button, QColor::fromRgb(colour));
    widget->setPalette(palette);
    // Fills the widget with the Window colour before it paints; without this a child widget would
    // let its parent's ground show through.
    widget->setAutoFillBackground(true);
}

// The style draws the button with an empty caption, and the caption is then drawn over it here,
// because the wrapping needs text flags of its own.
void GraphicalButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Copied before the option's text is cleared, since the caption is still needed for the
    // drawing below.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Where the style hides shortcut underlines, the "&" is still taken out of the drawn caption,
    // only without the line.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
        flags |= Qt::TextHideMnemonic;
    }
    const QRect area = rect().adjusted(2, 2, -2, -2);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, flags, caption);
}

QPushButton* addButton(QWidget* parent, const ButtonRow& row) {
    auto* button = new GraphicalButton(QString::fromUtf8(row.caption), parent);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setAccessibleName(row.spokenName ? QString::fromUtf8(row.spokenName)
                                             : spokenCaption(button->text()));
    button->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    button->setFont(makeFont(row.font));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor::fromRgb(row.background));
    // Set for all colour groups, so the caption does not take the theme's text colour on the row's
    // fixed background.
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    // Outside a dialog only an auto-default button presses itself on Enter when focused.
    button->setAutoDefault(true);
    return button;
}

// CustomizeWindowHint switches off the default title-bar hints, so the window gets just the ones
// listed here and no maximize button.
static Qt::WindowFlags flagsFor(TitleButtons buttons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == TitleButtons::MinimizeAndClose) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

TopLevelWindow::TopLevelWindow(const char* name, const QString& caption, int widthTwips,
                               int heightTwips, QRgb background, TitleButtons buttons)
    : QWidget(nullptr, flagsFor(buttons)) {
    setObjectName(QString::fromUtf8(name));
    setWindowTitle(caption);
    setAccessibleName(caption);
    setFixedSize(pixels(widthTwips), pixels(heightTwips));
    setBackground(this, background);
}

// Call this after addButton, which turns auto-default on. With it off, the button leaves Enter
// unhandled and the key travels up to the window's keyPressEvent.
void TopLevelWindow::setDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    // An auto-default button would take Enter for itself only while it has the focus.
    button->setAutoDefault(false);
}

void TopLevelWindow::setCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

// Receives the keys that the focused control did not handle, so another focused auto-default
// button still presses itself on Enter. The keypad flag is masked out because the keypad's Enter
// carries it; with Shift, Ctrl or Alt held, the key goes to the base class.
void TopLevelWindow::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton_ &&
            defaultButton_->isEnabled()) {
            // Nothing of the window is touched after the click, whose handlers may have closed it.
            defaultButton_->click();
            return;
        }
        if (key == Qt::Key_Escape && cancelButton_ && cancelButton_->isEnabled()) {
            cancelButton_->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QIcon programIcon() {
    QIcon icon(QStringLiteral(":/icons/input-window.xpm"));
    icon.addFile(QStringLiteral(":/icons/input-window-16.xpm"));
    return icon;
}

void showModeless(QWidget* window) {
    // The minimized flag is cleared first, as show() alone would leave a minimized window
    // minimized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// Until the window system has given the window a frame, this is just the width of its contents.
int outerWidth(const QWidget* window) {
    return window->frameGeometry().width();
}

bool isCopyKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Copy) ||
           (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier);
}

bool askOkCancel(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec runs its own event loop until the box closes. Esc or closing the box counts as Cancel
    // and returns false.
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

void reportError(QWidget* parent, const std::exception& error) {
    // A null parent is allowed, as when the window guarded by the handler has been deleted
    // meanwhile; the box then stands alone.
    QMessageBox::critical(parent, QStringLiteral("ココロミトオス"),
                          QStringLiteral("エラーが起きたため、この操作を中止しました。\n%1")
                              .arg(QString::fromUtf8(error.what())));
}

QString executableFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

bool loadPicture(QLabel* imageBox, const QString& path) {
    // Loaded into a local picture first, so a failure leaves the image box untouched.
    QPixmap picture;
    if (!picture.load(path)) {
        return false;
    }
    imageBox->setPixmap(picture);
    // The frame lies on both sides: a frame 2 pixels wide adds 4 to the width and 4 to the height.
    const int border = 2 * imageBox->frameWidth();
    imageBox->resize(picture.deviceIndependentSize().toSize() + QSize(border, border));
    return true;
}

PrintOutcome printWindow(QWidget* window, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {false, QStringLiteral("プリンタへの出力を始められませんでした。")};
    }
    drawWindowPicture(painter, window);
    // Ending the painter finishes the job and hands it over, so the printer's state is read only
    // afterwards, to catch errors from that step too.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return {false, QStringLiteral("印刷ジョブをプリンタに送れませんでした。")};
    }
    return {true, QString()};
}

// Each failed check returns before a printer object is made, so no job is started.
PrintOutcome printWindowOnDefaultPrinter(QWidget* window) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return {false, QStringLiteral("既定のプリンタが設定されていません。")};
    }
    if (info.state() == QPrinter::Error) {
        return {false, QStringLiteral("プリンタ「%1」が停止しているか、エラーの状態です。")
                           .arg(info.printerName())};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // The job takes its name when painting begins, so this must come before printWindow.
    printer.setDocName(window->windowTitle());
    return printWindow(window, printer);
}

} // namespace kokoro::ui
