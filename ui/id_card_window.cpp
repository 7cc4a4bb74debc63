// The ID card window: the latest results, the gender and a portrait on a small black card.
#include "id_card_window.h"

#include "accessible_text.h"
#include "buttons.h"
#include "file_system.h"
#include "guarded.h"
#include "id_card_window_design.h"
#include "labels.h"
#include "message_boxes.h"
#include "pictures.h"
#include "pixel_art_box.h"
#include "printing.h"
#include "twips.h"
#include "window_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <iterator>

namespace kokoro::ui {

namespace {

using namespace design::id_card_window;

// The text of the results that each card line shows after its prefix, in the order of the
// design's lines.
constexpr std::u16string kokoro::engine::Diagnosis::*CardLineTexts[] = {
    &kokoro::engine::Diagnosis::codeName, &kokoro::engine::Diagnosis::fullName,
    &kokoro::engine::Diagnosis::nickname, &kokoro::engine::Diagnosis::specialMove,
    &kokoro::engine::Diagnosis::saying};
static_assert(std::size(CardLineTexts) == std::size(CardLines));

// Male first, then Okama; every other value, none included, is a woman's card.
const GenderRow& genderRow(std::optional<kokoro::engine::Gender> gender) {
    if (gender == kokoro::engine::Gender::Male) {
        return Genders[0];
    }
    if (gender == kokoro::engine::Gender::Okama) {
        return Genders[1];
    }
    return Genders[2];
}

const QString DefaultPortrait = QStringLiteral(":/portraits/default.xpm");
const QString DefaultPortraitDescription =
    QString::fromUtf8(design::id_card_window::DefaultPortraitDescription);

// A screen reader reads a card line as its prefix's word and the text after the prefix,
// without the bullet and colon: "Nickname デューク奈々篠".
void nameCardLine(QLabel* label, const CardLine& line) {
    const QString prefix = QString::fromUtf8(line.prefix);
    label->setAccessibleName(toolkit::spokenText(prefix, label->text().mid(prefix.size())));
}

// The card shows the gender without a caption; the reader says what "MAN" stands for.
void nameGender(QLabel* label) {
    label->setAccessibleName(toolkit::spokenText(QStringLiteral("性別"), label->text()));
}

bool isMenuKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// A failure of the card's commands; its text may name a file, whose name is shown as it is.
void warn(QWidget* card, const QString& text) {
    toolkit::showWarning(card, QStringLiteral("IDカード発行"), text);
}

const QString SaveFailed = QStringLiteral("IDカードを保存できませんでした。\n");

// A print that did not print, or whose end no one saw; the card may have closed meanwhile,
// and then the box stands alone.
void reportPrintFailure(QWidget* card, const Outcome& outcome) {
    const QString headline =
        outcome.unknown ? QStringLiteral("IDカードが印刷されたかどうか確かめられませんでした。")
                        : QStringLiteral("IDカードを印刷できませんでした。");
    warn(card, headline + QLatin1Char('\n') + outcome.reason);
}

} // namespace

IdCardWindow::IdCardWindow()
    : toolkit::TopLevelWindow(Window.name, QString::fromUtf8(Window.caption), Window.width,
                              Window.height, Window.background, toolkit::TitleButtons::CloseOnly),
      makePrintJob_(defaultPrinterJob), saveDialog_(askCardFileTarget) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(toolkit::pixelArtIcon(
        {QStringLiteral(":/icons/id-card-32.xpm"), QStringLiteral(":/icons/id-card-16.xpm")}));

    face_ = new toolkit::PixelArtBox(this);
    face_->setObjectName(QString::fromUtf8(FaceName));
    face_->setAccessibleName(QString::fromUtf8(FaceSpokenName));
    face_->setAccessibleDescription(DefaultPortraitDescription);
    // A sunken two-pixel edge: the design's box is its picture plus this border.
    face_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    face_->setLineWidth(2);
    QPalette edge = face_->palette();
    edge.setColor(QPalette::Light, QColor(255, 255, 255));
    edge.setColor(QPalette::Dark, QColor(128, 128, 128));
    face_->setPalette(edge);
    face_->setGeometry(toolkit::twipsRect(FacePlace));
    toolkit::loadPicture(face_, DefaultPortrait);

    for (std::size_t line = 0; line < std::size(CardLines); ++line) {
        lines_[line] = toolkit::addLabel(this, CardLines[line].label);
        nameCardLine(lines_[line], CardLines[line]);
    }
    gender_ = toolkit::addLabel(this, GenderLabel);
    nameGender(gender_);
    print_ = toolkit::addButton(this, PrintButton);
    print_->setFocus();
    connect(print_, &QPushButton::clicked, this, guarded(this, [this] { printCard(); }));
}

QString IdCardWindow::portraitPath(std::optional<kokoro::engine::Gender> gender) {
    return QDir::toNativeSeparators(QDir(kokoro::platform::executableFolder())
                                        .filePath(QString::fromUtf8(genderRow(gender).portrait)));
}

QByteArray IdCardWindow::nativePortraitPath(std::optional<kokoro::engine::Gender> gender) {
    return kokoro::platform::nativeExecutableFolder() + '/' +
           kokoro::platform::nativeFileName(QString::fromUtf8(genderRow(gender).portrait));
}

void IdCardWindow::fill(const kokoro::engine::Diagnosis& shown,
                        std::optional<kokoro::engine::Gender> gender) {
    for (std::size_t line = 0; line < std::size(CardLines); ++line) {
        const CardLine& row = CardLines[line];
        toolkit::setLabelText(lines_[line],
                              QString::fromUtf8(row.prefix) +
                                  QString::fromStdU16String(shown.*CardLineTexts[line]));
        nameCardLine(lines_[line], row);
    }
    codeName_ = QString::fromStdU16String(shown.codeName);
    const GenderRow& row = genderRow(gender);
    toolkit::setLabelText(gender_, QString::fromUtf8(row.text));
    nameGender(gender_);

    // The file is read at every issue: the user may have put another picture in its place.
    if (toolkit::loadPictureFile(face_, nativePortraitPath(gender))) {
        face_->setAccessibleDescription(QString::fromUtf8(row.portraitDescription));
    } else {
        qWarning("kokoromitoosu: cannot read the portrait %s; the card shows the default picture",
                 qUtf8Printable(portraitPath(gender)));
        toolkit::loadPicture(face_, DefaultPortrait);
        face_->setAccessibleDescription(DefaultPortraitDescription);
    }
}

void IdCardWindow::setPrintJobMaker(kokoro::platform::PrintJobMaker makeJob) {
    makePrintJob_ = makeJob ? std::move(makeJob) : defaultPrinterJob;
}

void IdCardWindow::printCard() {
    if (!toolkit::askOkCancel(this, QString::fromUtf8(PrintQuestionTitle),
                              QString::fromUtf8(PrintQuestion))) {
        return;
    }
    print_->hide();
    auto* print = new WindowPrint(this, makePrintJob_);
    connect(print, &WindowPrint::handedOver, this, &IdCardWindow::showPrintButton);
    // Told through the print, not the card: the user hears of a print that fails after the
    // card has closed.
    connect(print, &WindowPrint::finished, print,
            [card = QPointer<IdCardWindow>(this)](const Outcome& outcome) {
                if (card) {
                    card->showPrintButton();
                }
                if (!outcome.ok) {
                    reportPrintFailure(card, outcome);
                }
                if (card) {
                    emit card->printEnded(outcome.ok);
                }
            });
    // A print that cannot even start leaves nothing to follow: 印刷 comes back at once, and the
    // error is reported where the command was given.
    try {
        print->start();
    } catch (...) {
        delete print;
        showPrintButton();
        throw;
    }
}

void IdCardWindow::showPrintButton() {
    if (!print_->isHidden()) {
        return;
    }
    print_->show();
    // The only control that takes the focus: Space and Enter ask again after a print.
    print_->setFocus();
}

void IdCardWindow::setSaveDialog(SaveDialog dialog) {
    saveDialog_ = std::move(dialog);
}

QImage IdCardWindow::picture() {
    return toolkit::windowPicture(this, toolkit::logicalDotsPerInch() * devicePixelRatioF(),
                                  print_);
}

void IdCardWindow::copyCard() {
    QApplication::clipboard()->setImage(picture());
}

void IdCardWindow::setSaveStepHook(kokoro::platform::WriteWatch::BeforeStep beforeStep) {
    beforeSaveStep_ = std::move(beforeStep);
}

void IdCardWindow::saveCard() {
    if (saving_) {
        return;
    }
    const std::optional<CardFileTarget> target = saveDialog_(this, suggestedCardFile(codeName_));
    if (!target) {
        return;
    }
    const std::optional<QByteArray> bytes = cardFileBytes(this, print_, target->format);
    if (!bytes) {
        warn(this, SaveFailed + QStringLiteral("IDカードの画像を作れませんでした。"));
        emit saveEnded(false);
        return;
    }
    showSaving(true);
    // Told through the write, not the card: the user hears of a save that fails after the
    // card has closed.
    writeCardFile(
        target->path, *bytes,
        [card = QPointer<IdCardWindow>(this)](const Outcome& outcome) {
            if (card) {
                card->showSaving(false);
            }
            if (!outcome.ok) {
                warn(card, SaveFailed + outcome.reason);
            }
            if (card) {
                emit card->saveEnded(outcome.ok);
            }
        },
        beforeSaveStep_);
}

void IdCardWindow::showSaving(bool saving) {
    saving_ = saving;
    setWindowTitle(saving
                       ? QString::fromUtf8(Window.caption) + QStringLiteral("（保存しています…）")
                       : QString::fromUtf8(Window.caption));
}

void IdCardWindow::keyPressEvent(QKeyEvent* event) {
    if (toolkit::isCopyKey(event)) {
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
    toolkit::TopLevelWindow::keyPressEvent(event);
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
    // The caption says that the card is being saved; the next save waits for its end.
    save->setEnabled(!saving_);
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Opened from the keyboard, the menu starts on its first item, which a screen reader
        // then announces; once it shows, since the item of a hidden menu is not announced.
        QTimer::singleShot(0, &menu, [&menu, save] { menu.setActiveAction(save); });
    }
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
