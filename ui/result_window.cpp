// The result window: the five texts of the latest diagnosis under a large title.
#include "result_window.h"

#include "buttons.h"
#include "design_fonts.h"
#include "fonts.h"
#include "labels.h"
#include "pictures.h"
#include "text_conversion.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>

#include <iterator>

namespace kokoro::ui {

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr FontStyle CaptionFont{Mincho, 14.25, true};

constexpr LabelRow Title{.name = "タイトル",
                         .text = "★診断結果★",
                         .place = {0, 0, 7215, 735},
                         .font = {Mincho, 36, true},
                         .colour = White,
                         .alignment = Qt::AlignHCenter};

// Each result: the label that shows one text of the diagnosis, and the caption label on its
// row, which a screen reader reads before it and the copied line begins with.
struct ResultRow {
    LabelRow result;
    LabelRow caption;
    std::u16string kokoro::Diagnosis::*text;
};
constexpr ResultRow Results[] = {
    {{.name = "本名", .text = "奈々篠 権兵衛", .place = {1920, 840, 5295, 375}},
     {.name = "Label1", .text = "あなたの本名：", .place = {120, 840, 1935, 375}},
     &kokoro::Diagnosis::fullName},
    {{.name = "あだ名", .text = "デューク奈々篠", .place = {2160, 1200, 5055, 375}},
     {.name = "Label2", .text = "あなたのあだ名：", .place = {120, 1200, 2160, 375}},
     &kokoro::Diagnosis::nickname},
    {{.name = "必殺技", .text = "怒りの権兵衛パンチ", .place = {2280, 1560, 4935, 375}},
     {.name = "Label3", .text = "あなたの必殺技：", .place = {120, 1560, 2175, 375}},
     &kokoro::Diagnosis::specialMove},
    {{.name = "コードネーム", .text = "ダッシュ奈々篠イカール", .place = {2520, 1920, 4695, 375}},
     {.name = "Label4", .text = "あなたのｺｰﾄﾞﾈｰﾑ：", .place = {120, 1920, 2535, 375}},
     &kokoro::Diagnosis::codeName},
    {{.name = "名言", .text = "奈々篠の上にも三年", .place = {1920, 2280, 4935, 375}},
     {.name = "Label5", .text = "あなたの名言：", .place = {120, 2280, 1935, 375}},
     &kokoro::Diagnosis::saying},
};

// Every label of the results is white in the caption font.
LabelRow resultStyle(LabelRow row) {
    row.font = CaptionFont;
    row.colour = White;
    return row;
}

constexpr ButtonRow EndButton{.name = "End",
                              .caption = "★これで終わり★　　★これで終わり★　　★これで終わり★　　"
                                         "★これで終わり★　　★これで終わり★　　★これで終わり★",
                              .place = {120, 2640, 6975, 255},
                              .font = {Gothic, 6, false},
                              .background = qRgb(255, 192, 255),
                              .spokenName = "これで終わり"};

constexpr ButtonRow CardButton{.name = "カード発行",
                               .caption = "IDカード発行",
                               .place = {0, 0, 1455, 375},
                               .font = {Mincho, 9.75, true},
                               .background = qRgb(255, 255, 192)};

} // namespace

ResultWindow::ResultWindow()
    : TopLevelWindow("frm診断結果", QStringLiteral("診断結果"), 7215, 2925, qRgb(64, 0, 0),
                     TitleButtons::CloseOnly) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(pixelArtIcon({QStringLiteral(":/icons/result-window-32.xpm"),
                                QStringLiteral(":/icons/result-window-16.xpm")}));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(224, 224, 224));
    setPalette(palette);

    // From the back of the window to the front: the captions lie on top of the results.
    addLabel(this, Title);
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        results_[row] = addLabel(this, resultStyle(Results[row].result));
    }
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        captions_[row] = addLabel(this, resultStyle(Results[row].caption));
    }
    labelResults();

    QPushButton* end = addButton(this, EndButton);
    QPushButton* card = addButton(this, CardButton);
    setTabOrder(end, card);
    end->setFocus();

    connect(end, &QPushButton::clicked, this, &ResultWindow::endRequested);
    connect(card, &QPushButton::clicked, this, &ResultWindow::cardRequested);
}

void ResultWindow::presentDiagnosis(const kokoro::Diagnosis& diagnosis) {
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        setLabelText(results_[row], toQString(diagnosis.*Results[row].text));
    }
}

void ResultWindow::labelResults() {
    // A caption labels its result for a screen reader, which reads the caption with the result
    // reached alone; read as the window's lines it reads each once. The captions hold no "&",
    // so a buddy gives them no shortcut.
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        captions_[row]->setBuddy(results_[row]);
    }
}

kokoro::Diagnosis ResultWindow::shownDiagnosis() const {
    kokoro::Diagnosis shown;
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        shown.*Results[row].text = results_[row]->text().toStdU16String();
    }
    return shown;
}

QString ResultWindow::resultsText() const {
    QStringList lines;
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        lines << captions_[row]->text() + results_[row]->text();
    }
    return lines.join(u'\n');
}

void ResultWindow::copyResults() const {
    QApplication::clipboard()->setText(resultsText());
}

void ResultWindow::keyPressEvent(QKeyEvent* event) {
    if (isCopyKey(event)) {
        copyResults();
        return;
    }
    TopLevelWindow::keyPressEvent(event);
}

} // namespace kokoro::ui
