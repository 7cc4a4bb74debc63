// The ID card window: the latest results, the gender and a portrait on a small black card.
#include "id_card_window.h"

#include "text_conversion.h"
#include "window_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

namespace kokoro::ui {

namespace {

constexpr FontStyle LineFont{Mincho, 9, false};

// Listed from the back of the card to the front, so that later controls lie on top.
constexpr LabelRow Labels[] = {
    {"コードネーム",
     "CodeName：ダッシュ奈々篠イカール999999999",
     0,
     0,
     5535,
     255,
     {Mincho, 12, false},
     qRgb(255, 192, 192)},
    {"名前", "●Name：奈々篠権兵衛", 1440, 240, 4095, 255, LineFont, qRgb(255, 224, 192)},
    {"ニックネーム", "●Nickname：デューク奈々篠", 1440, 480, 4095, 255, LineFont,
     qRgb(255, 255, 192)},
    {"技能", "●Skill：怒りの権兵衛パンチ", 1440, 720, 4095, 255, LineFont, qRgb(192, 255, 192)},
    {"名言", "●Wise saying：奈々篠の上にも三年", 1440, 960, 4095, 375, LineFont,
     qRgb(192, 255, 255)},
    {"性別", "MAN", 1440, 1320, 1215, 375, {Mincho, 14.25, true}, qRgb(192, 192, 255)},
};

constexpr ButtonRow PrintButton{"印刷", "印刷(&P)", 4320,        1320,
                                1095,   375,        FontStyle{}, qRgb(255, 255, 192)};

// Each card line is its prefix followed directly by the text of one result label.
struct CardLine {
    const char* label;
    const char16_t* prefix;
    std::u16string kokoro::Diagnosis::*text;
};
constexpr CardLine CardLines[] = {
    {"コードネーム", u"CodeName：", &kokoro::Diagnosis::codeName},
    {"名前", u"●Name：", &kokoro::Diagnosis::fullName},
    {"ニックネーム", u"●Nickname：", &kokoro::Diagnosis::nickname},
    {"技能", u"●Skill：", &kokoro::Diagnosis::specialMove},
    {"名言", u"●Wise saying：", &kokoro::Diagnosis::saying},
};

// The gender's text, its portrait file and what a screen reader says the portrait shows.
struct GenderRow {
    const char16_t* text;
    const char16_t* portrait;
    const char16_t* portraitDescription;
};

// Male first, then Okama; every other value, none included, is a woman's card.
GenderRow genderRow(std::optional<kokoro::Gender> gender) {
    if (gender == kokoro::Gender::Male) {
        return {u"MAN", u"男.bmp", u"男性の肖像"};
    }
    if (gender == kokoro::Gender::Okama) {
        return {u"OKAMA", u"おかま.bmp", u"おかまの肖像"};
    }
    return {u"WOMAN", u"女.bmp", u"女性の肖像"};
}

const QString DefaultPortrait = QStringLiteral(":/portraits/default.xpm");
const QString DefaultPortraitDescription = QStringLiteral("覆面の忍者の肖像");

// A screen reader reads a card line as its prefix's word and the text after the prefix,
// without the bullet and colon: "Nickname デューク奈々篠".
void nameCardLine(QLabel* label, const CardLine& line) {
    const QString prefix = toQString(line.prefix);
    label->setAccessibleName(spokenText(prefix, label->text().mid(prefix.size())));
}

// The card shows the gender without a caption; the reader says what "MAN" stands for.
void nameGender(QLabel* label) {
    label->setAccessibleName(spokenText(QStringLiteral("性別"), label->text()));
}

const QString CodeNamePrefix = QStringLiteral("CodeName：");

bool isMenuKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

IdCardWindow::IdCardWindow()
    : TopLevelWindow("IDカード", QStringLiteral("IDカード"), 5505, 1830, qRgb(0, 0, 0),
                     TitleButtons::CloseOnly),
      printer_(printWindowOnDefaultPrinter), saveDialog_(askCardFileTarget) {
    setAttribute(Qt::WA_DeleteOnClose);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/id-card-32.xpm"));
    icon.addFile(QStringLiteral(":/icons/id-card-16.xpm"));
    setWindowIcon(icon);

    face_ = new QLabel(this);
    face_->setObjectName(QStringLiteral("顔"));
    face_->setAccessibleName(QStringLiteral("肖像"));
    face_->setAccessibleDescription(DefaultPortraitDescription);
    // A sunken two-pixel edge: the design's box is its picture plus this border.
    face_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    face_->setLineWidth(2);
    QPalette edge = face_->palette();
    edge.setColor(QPalette::Light, QColor(255, 255, 255));
    edge.setColor(QPalette::Dark, QColor(128, 128, 128));
    face_->setPalette(edge);
    face_->setGeometry(twipsRect(120, 240, 1275, 1515));
    loadPicture(face_, DefaultPortrait);

    for (const LabelRow& row : Labels) {
        addLabel(this, row);
    }
    for (const CardLine& line : CardLines) {
        nameCardLine(findChild<QLabel*>(QString::fromUtf8(line.label)), line);
    }
    nameGender(findChild<QLabel*>(QStringLiteral("性別")));
    print_ = addButton(this, PrintButton);
    print_->setFocus();
    connect(print_, &QPushButton::clicked, this, guarded(this, [this] { printCard(); }));
}

QString IdCardWindow::portraitPath(std::optional<kokoro::Gender> gender) {
    return executableFolder() + QDir::separator() + toQString(genderRow(gender).portrait);
}

void IdCardWindow::fill(const kokoro::Diagnosis& shown, std::optional<kokoro::Gender> gender) {
    for (const CardLine& line : CardLines) {
        auto* label = findChild<QLabel*>(QString::fromUtf8(line.label));
        setLabelText(label, toQString(line.prefix) + toQString(shown.*line.text));
        nameCardLine(label, line);
    }
    const GenderRow row = genderRow(gender);
    auto* genderLabel = findChild<QLabel*>(QStringLiteral("性別"));
    setLabelText(genderLabel, toQString(row.text));
    nameGender(genderLabel);

    const QString path = portraitPath(gender);
    if (loadPicture(face_, path)) {
        face_->setAccessibleDescription(toQString(row.portraitDescription));
    } else {
        qWarning("kokoromitoosu: cannot read the portrait %s; the card shows the default picture",
                 qUtf8Printable(path));
        loadPicture(face_, DefaultPortrait);
        face_->setAccessibleDescription(DefaultPortraitDescription);
    }
}

void IdCardWindow::setPrinter(Printer printer) {
    printer_ = std::move(printer);
}

void IdCardWindow::printCard() {
    if (!askOkCancel(this, QStringLiteral("IDカード発行"),
                     QStringLiteral("ＩＤカードを印刷します。"))) {
        return;
    }
    print_->hide();
    PrintOutcome outcome;
    try {
        outcome = printer_(this);
    } catch (...) {
        print_->show();
        throw;
    }
    print_->show();
    if (!outcome.ok) {
        QMessageBox::warning(
            this, QStringLiteral("IDカード発行"),
            QStringLiteral("IDカードを印刷できませんでした。\n%1").arg(outcome.reason));
    }
}

void IdCardWindow::setSaveDialog(SaveDialog dialog) {
    saveDialog_ = std::move(dialog);
}

QImage IdCardWindow::picture() {
    return windowPicture(this, logicalDotsPerInch() * devicePixelRatioF(), print_);
}

void IdCardWindow::copyCard() {
    QApplication::clipboard()->setImage(picture());
}

void IdCardWindow::saveCard() {
    QString codeName = findChild<QLabel*>(QStringLiteral("コードネーム"))->text();
    if (codeName.startsWith(CodeNamePrefix)) {
        codeName.remove(0, CodeNamePrefix.size());
    }
    const std::optional<CardFileTarget> target = saveDialog_(this, suggestedCardFile(codeName));
    if (!target) {
        return;
    }
    const SaveOutcome outcome = saveCardFile(this, print_, *target);
    if (!outcome.ok) {
        QMessageBox::warning(
            this, QStringLiteral("IDカード発行"),
            QStringLiteral("IDカードを保存できませんでした。\n%1").arg(outcome.reason));
    }
}

void IdCardWindow::keyPressEvent(QKeyEvent* event) {
    if (isCopyKey(event)) {
        copyCard();
        return;
    }
    // Some platforms turn the menu key into a context-menu event of their own; others do not.
    if (isMenuKey(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, rect().center(),
                               mapToGlobal(rect().center()), event->modifiers());
        contextMenuEvent(&menu);
        return;
    }
    TopLevelWindow::keyPressEvent(event);
}

void IdCardWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The platform may send both the key and its own event for one press: one menu is enough.
    if (menuOpen_) {
        return;
    }
    menuOpen_ = true;
    // The menu is not the card's child: should the program end while the menu is open, the
    // card may go first and the menu must outlive it.
    QPointer<IdCardWindow> card(this);
    QMenu menu;
    menu.setObjectName(QStringLiteral("カードメニュー"));
    QAction* save = menu.addAction(QStringLiteral("画像として保存…"));
    QAction* chosen = menu.exec(event->globalPos());
    if (!card) {
        return;
    }
    menuOpen_ = false;
    if (chosen == save) {
        guarded(this, [this] { saveCard(); })();
    }
}

} // namespace kokoro::ui
