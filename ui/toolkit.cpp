// The thin layer between the windows and Qt Widgets: twips, fonts, colours, window kinds and keys.
#include "toolkit.h"

#include "pixel_art_icon_engine.h"
#include "portrait_file.h"
#include "text_fitting.h"
#include "text_label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef Q_OS_LINUX
#include <climits>
#include <unistd.h>
#endif

namespace kokoro::ui {

int pixels(int twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(TwipsPerPixel)));
}

QRect twipsRect(const TwipsRect& place) {
    return QRect(pixels(place.left), pixels(place.top), pixels(place.width), pixels(place.height));
}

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
    // Where the design's Windows fonts are absent, the IPA P fonts have the same proportional
    // kana and kanji; the other CJK fonts only keep Japanese from turning into boxes.
    QFont::insertSubstitutions(
        QString::fromUtf8(Mincho),
        {"IPAPMincho", "IPAMincho", "Noto Serif CJK JP", "Noto Sans CJK JP", "IPAPGothic"});
    QFont::insertSubstitutions(QString::fromUtf8(Gothic),
                               {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic"});

    // Fusion paints a button in its palette colour, which the graphical buttons need.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont(QString::fromUtf8(Gothic), 9));

    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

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

static void setTextColour(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    widget->setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const LabelRow& row) {
    auto* label = new TextLabel(parent);
    label->setObjectName(QString::fromUtf8(row.name));
    label->setAlignment(row.alignment | Qt::AlignTop);
    label->setGeometry(twipsRect(row.place));
    label->setFont(makeFont(row.font));
    if (row.colour != PlatformColour) {
        setTextColour(label, row.colour);
    } else {
        followPlatformText(label, parent->palette().color(parent->backgroundRole()).rgb());
    }
    setLabelText(label, QString::fromUtf8(row.text));
    return label;
}

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    const auto* textLabel = qobject_cast<const TextLabel*>(label);
    const bool clipped = textLabel
                             ? textLabel->isClipped()
                             : reachesPast(text, label->font(), label->contentsRect().width());
    // Tooltips read rich text; escaping keeps the user's text exactly as typed. A tooltip
    // shows at most the head of a long text, which stays whole in the label for copying.
    label->setToolTip(clipped ? QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                                    .arg(tooltipHead(text).toHtmlEscaped())
                              : QString());
    // A screen reader would read the tooltip's markup as the description; it gets the text.
    label->setAccessibleDescription(clipped ? text : QString());
}

QString tooltipHead(const QString& text) {
    if (text.size() <= TooltipLength) {
        return text;
    }
    qsizetype length = TooltipLength;
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length) + u'…';
}

QString spokenCaption(const QString& caption) {
    QString spoken = caption;
    // "印刷(&P)" is said "印刷": the key is told apart, as the button's shortcut.
    // Compiled once, not again for every control that is named.
    static const QRegularExpression accessKeyInBrackets(QStringLiteral("\\(&[^&]\\)$"));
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

QString spokenText(const QString& caption, const QString& text) {
    const QString spoken = spokenCaption(caption);
    return text.isEmpty() ? spoken : spoken + u' ' + text;
}

void setBackground(QWidget* widget, QRgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    palette.setColor(QPalette::Button, QColor::fromRgb(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

namespace {

// The edges of a button as the graphical style draws them, in fixed colours that show on any
// ground colour whatever the platform's theme.
constexpr QRgb BevelLight = qRgb(255, 255, 255);
constexpr QRgb BevelShadow = qRgb(128, 128, 128);
constexpr QRgb BevelDarkShadow = qRgb(0, 0, 0);

void drawEdge(QPainter& painter, const QRect& edge, QRgb topLeft, QRgb bottomRight) {
    painter.setPen(QColor::fromRgb(topLeft));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(QColor::fromRgb(bottomRight));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

} // namespace

void GraphicalButton::paintEvent(QPaintEvent*) {
    // The ground is the button's colour, flat: a style's gradient or hover tint would show a
    // colour the window never asked for. Raised edges show the button, sunken ones a press,
    // a dotted frame the focus and an etched grey caption a disabled button.
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, palette().color(QPalette::Button));
    const bool pressed = isDown() || isChecked();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (pressed) {
        drawEdge(painter, outer, BevelDarkShadow, BevelDarkShadow);
        drawEdge(painter, inner, BevelShadow, BevelShadow);
    } else {
        drawEdge(painter, outer, BevelLight, BevelDarkShadow);
        drawEdge(painter, inner, palette().color(QPalette::Button).rgb(), BevelShadow);
    }

    QStyleOptionButton option;
    initStyleOption(&option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
        flags |= Qt::TextHideMnemonic;
    }
    QRect area = outer.adjusted(2, 2, -2, -2);
    if (pressed) {
        area.translate(1, 1);
    }
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        painter.drawText(area, flags, text());
    } else {
        painter.setPen(QColor::fromRgb(BevelLight));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(QColor::fromRgb(BevelShadow));
        painter.drawText(area, flags, text());
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgb(BevelDarkShadow), 1, Qt::DotLine));
        painter.drawRect(outer.adjusted(3, 3, -4, -4));
    }
}

QPushButton* addButton(QWidget* parent, const ButtonRow& row) {
    auto* button = new GraphicalButton(QString::fromUtf8(row.caption), parent);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setAccessibleName(row.spokenName ? QString::fromUtf8(row.spokenName)
                                             : spokenCaption(button->text()));
    button->setGeometry(twipsRect(row.place));
    button->setFont(makeFont(row.font));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor::fromRgb(row.background));
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    // Outside a dialog only an auto-default button presses itself on Enter when focused.
    button->setAutoDefault(true);
    return button;
}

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

void TopLevelWindow::setDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    // An auto-default button would take Enter for itself only while it has the focus.
    button->setAutoDefault(false);
}

void TopLevelWindow::setCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

void TopLevelWindow::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton_ &&
            defaultButton_->isEnabled()) {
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

void TopLevelWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        for (QWidget* control : findChildren<QWidget*>()) {
            const QVariant ground = control->property(PlatformTextGround);
            if (ground.isValid()) {
                applyPlatformText(control, ground.value<QRgb>());
            }
        }
    }
    QWidget::changeEvent(event);
}

QIcon pixelArtIcon(const QStringList& pictures) {
    QList<QPixmap> loaded;
    for (const QString& picture : pictures) {
        loaded.append(QPixmap(picture));
    }
    return QIcon(new PixelArtIconEngine(loaded));
}

QIcon programIcon() {
    return pixelArtIcon({QStringLiteral(":/icons/input-window.xpm")});
}

void showModeless(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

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
    // The question may name a file, whose name is shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

void reportError(QWidget* parent, const std::exception& error) {
    QMessageBox::critical(parent, QStringLiteral("ココロミトオス"),
                          QStringLiteral("エラーが起きたため、この操作を中止しました。\n%1")
                              .arg(QString::fromUtf8(error.what())));
}

QString executableFolder() {
    return QDir::toNativeSeparators(QFile::decodeName(nativeExecutableFolder()));
}

QByteArray nativeExecutableFolder() {
#ifdef Q_OS_LINUX
    // Qt's applicationDirPath() decodes the folder's name as UTF-8 and loses every byte that
    // is not: the link to the running executable keeps them.
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length > 0 && length < target.size()) {
        target.truncate(length);
        const qsizetype slash = target.lastIndexOf('/');
        if (slash > 0) {
            return target.left(slash);
        }
        if (slash == 0) {
            return QByteArrayLiteral("/");
        }
    }
#endif
    return QFile::encodeName(QCoreApplication::applicationDirPath());
}

namespace {

void showPicture(QLabel* imageBox, const QPixmap& picture) {
    imageBox->setPixmap(picture);
    const int border = 2 * imageBox->frameWidth();
    imageBox->resize(picture.deviceIndependentSize().toSize() + QSize(border, border));
}

} // namespace

bool loadPicture(QLabel* imageBox, const QString& resourcePath) {
    QPixmap picture;
    if (!picture.load(resourcePath)) {
        return false;
    }
    showPicture(imageBox, picture);
    return true;
}

bool loadPictureFile(QLabel* imageBox, const QByteArray& nativePath) {
    const std::optional<QImage> picture = readPictureFile(nativePath);
    if (!picture) {
        return false;
    }
    showPicture(imageBox, QPixmap::fromImage(*picture));
    return true;
}

} // namespace kokoro::ui
