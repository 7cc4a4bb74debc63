// The result window: the five texts of the latest diagnosis under a large title.
#include "result_window.h"

#include "buttons.h"
#include "labels.h"
#include "pictures.h"
#include "result_window_design.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>

#include <iterator>

namespace kokoro::ui {

namespace {

using namespace design::result_window;

// The text of the diagnosis that each result row shows, in the order of the design's rows.
constexpr std::u16string kokoro::engine::Diagnosis::*ResultTexts[] = {
    &kokoro::engine::Diagnosis::fullName, &kokoro::engine::Diagnosis::nickname,
    &kokoro::engine::Diagnosis::specialMove, &kokoro::engine::Diagnosis::codeName,
    &kokoro::engine::Diagnosis::saying};
static_assert(std::size(ResultTexts) == std::size(Results));

} // namespace

ResultWindow::ResultWindow()
    : toolkit::TopLevelWindow(Window.name, QString::fromUtf8(Window.caption), Window.width,
                              Window.height, Window.background, toolkit::TitleButtons::CloseOnly) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(toolkit::pixelArtIcon({QStringLiteral(":/icons/result-window-32.xpm"),
                                         QStringLiteral(":/icons/result-window-16.xpm")}));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(Foreground));
    setPalette(palette);

    // From the back of the window to the front: the captions lie on top of the results.
    toolkit::addLabel(this, Title);
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        results_[row] = toolkit::addLabel(this, resultStyle(Results[row].result));
    }
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        captions_[row] = toolkit::addLabel(this, resultStyle(Results[row].caption));
    }
    labelResults();

    QPushButton* end = toolkit::addButton(this, EndButton);
    QPushButton* card = toolkit::addButton(this, CardButton);
    for (std::size_t next = 1; next < std::size(TabOrder); ++next) {
        setTabOrder(findChild<QWidget*>(QString::fromUtf8(TabOrder[next - 1])),
                    findChild<QWidget*>(QString::fromUtf8(TabOrder[next])));
    }
    end->setFocus();

    connect(end, &QPushButton::clicked, this, &ResultWindow::endRequested);
    connect(card, &QPushButton::clicked, this, &ResultWindow::cardRequested);
}

void ResultWindow::presentDiagnosis(const kokoro::engine::Diagnosis& diagnosis) {
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        toolkit::setLabelText(results_[row],
                              QString::fromStdU16String(diagnosis.*ResultTexts[row]));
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

kokoro::engine::Diagnosis ResultWindow::shownDiagnosis() const {
    kokoro::engine::Diagnosis shown;
    for (std::size_t row = 0; row < std::size(Results); ++row) {
        shown.*ResultTexts[row] = results_[row]->text().toStdU16String();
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
    if (toolkit::isCopyKey(event)) {
        copyResults();
        return;
    }
    toolkit::TopLevelWindow::keyPressEvent(event);
}

} // namespace kokoro::ui
