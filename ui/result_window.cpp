// The result window: the five texts of the latest diagnosis under a large title.
#include "result_window.h"

#include "text_conversion.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>

namespace kokoro::ui {

namespace {

constexpr QRgb White = qRgb(255, 255, 255);
constexpr FontStyle CaptionFont{Mincho, 14.25, true};

// Listed from the back of the window to the front, so that later controls lie on top.
constexpr LabelRow Labels[] = {
    {"タイトル", "★診断結果★", 0, 0, 7215, 735, {Mincho, 36, true}, White, Qt::AlignHCenter},
    {"本名", "奈々篠 権兵衛", 1920, 840, 5295, 375, CaptionFont, White},
    {"あだ名", "デューク奈々篠", 2160, 1200, 5055, 375, CaptionFont, White},
    {"必殺技", "怒りの権兵衛パンチ", 2280, 1560, 4935, 375, CaptionFont, White},
    {"コードネーム", "ダッシュ奈々篠イカール", 2520, 1920, 4695, 375, CaptionFont, White},
    {"名言", "奈々篠の上にも三年", 1920, 2280, 4935, 375, CaptionFont, White},
    {"Label1", "あなたの本名：", 120, 840, 1935, 375, CaptionFont, White},
    {"Label2", "あなたのあだ名：", 120, 1200, 2160, 375, CaptionFont, White},
    {"Label3", "あなたの必殺技：", 120, 1560, 2175, 375, CaptionFont, White},
    {"Label4", "あなたのｺｰﾄﾞﾈｰﾑ：", 120, 1920, 2535, 375, CaptionFont, White},
    {"Label5", "あなたの名言：", 120, 2280, 1935, 375, CaptionFont, White},
};

constexpr ButtonRow EndButton{"End",
                              "★これで終わり★　　★これで終わり★　　★これで終わり★　　"
                              "★これで終わり★　　★これで終わり★　　★これで終わり★",
                              120,
                              2640,
                              6975,
                              255,
                              {Gothic, 6, false},
                              qRgb(255, 192, 255),
                              "これで終わり"};

// Each result label and the caption label on its row, which a screen reader reads before it.
struct ResultRow {
    const char* result;
    const char* caption;
};
constexpr ResultRow ResultRows[] = {
    {"本名", "Label1"},         {"あだ名", "Label2"}, {"必殺技", "Label3"},
    {"コードネーム", "Label4"}, {"名言", "Label5"},
};

void nameResults(const QWidget* window) {
    for (const ResultRow& row : ResultRows) {
        auto* result = window->findChild<QLabel*>(QString::fromUtf8(row.result));
        const auto* caption = window->findChild<QLabel*>(QString::fromUtf8(row.caption));
        result->setAccessibleName(spokenText(caption->text(), result->text()));
    }
}

constexpr ButtonRow CardButton{"カード発行",         "IDカード発行",     0, 0, 1455, 375,
                               {Mincho, 9.75, true}, qRgb(255, 255, 192)};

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

    for (const LabelRow& row : Labels) {
        addLabel(this, row);
    }
    fullName_ = findChild<QLabel*>(QStringLiteral("本名"));
    nickname_ = findChild<QLabel*>(QStringLiteral("あだ名"));
    specialMove_ = findChild<QLabel*>(QStringLiteral("必殺技"));
    codeName_ = findChild<QLabel*>(QStringLiteral("コードネーム"));
    saying_ = findChild<QLabel*>(QStringLiteral("名言"));
    nameResults(this);

    QPushButton* end = addButton(this, EndButton);
    QPushButton* card = addButton(this, CardButton);
    setTabOrder(end, card);
    end->setFocus();

    connect(end, &QPushButton::clicked, this, &ResultWindow::endRequested);
    connect(card, &QPushButton::clicked, this, &ResultWindow::cardRequested);
}

void ResultWindow::presentDiagnosis(const kokoro::Diagnosis& diagnosis) {
    setLabelText(fullName_, toQString(diagnosis.fullName));
    setLabelText(nickname_, toQString(diagnosis.nickname));
    setLabelText(specialMove_, toQString(diagnosis.specialMove));
    setLabelText(codeName_, toQString(diagnosis.codeName));
    setLabelText(saying_, toQString(diagnosis.saying));
    nameResults(this);
}

kokoro::Diagnosis ResultWindow::shownDiagnosis() const {
    return {fullName_->text().toStdU16String(), nickname_->text().toStdU16String(),
            specialMove_->text().toStdU16String(), codeName_->text().toStdU16String(),
            saying_->text().toStdU16String()};
}

QString ResultWindow::resultsText() const {
    QStringList lines;
    for (const ResultRow& row : ResultRows) {
        lines << findChild<QLabel*>(QString::fromUtf8(row.caption))->text() +
                     findChild<QLabel*>(QString::fromUtf8(row.result))->text();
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
