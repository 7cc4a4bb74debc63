// The program's windows and their life: start, diagnosis, ID card, end.
#include "program.h"

#include "guarded.h"

namespace kokoro::ui {

Program::Program(kokoro::engine::RandomSource& source)
    : input_(std::make_unique<InputWindow>(source)) {
    connect(input_.get(), &InputWindow::diagnosed, this, &Program::presentDiagnosis);
    connect(input_.get(), &InputWindow::closing, this, &Program::end);
}

Program::~Program() {
    delete card_;
    delete result_;
}

void Program::start() {
    toolkit::showModeless(input_.get());
}

void Program::presentDiagnosis(const kokoro::engine::Diagnosis& diagnosis) {
    if (!result_) {
        result_ = new ResultWindow;
        connect(result_, &ResultWindow::endRequested, this, &Program::end);
        connect(result_, &ResultWindow::cardRequested, this,
                guarded(result_, [this] { issueCard(); }));
    }
    result_->presentDiagnosis(diagnosis);
    toolkit::showModeless(result_);
}

void Program::issueCard() {
    if (!result_) {
        return;
    }
    if (!card_) {
        card_ = new IdCardWindow;
        if (makeCardPrintJob_) {
            card_->setPrintJobMaker(makeCardPrintJob_);
        }
    }
    card_->fill(result_->shownDiagnosis(), input_->selectedGender());
    toolkit::showModeless(card_);
}

void Program::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    // The End button that asked for this is still running; the windows go away at once
    // and are deleted once control is back in the event loop.
    for (QWidget* window : {static_cast<QWidget*>(card_), static_cast<QWidget*>(result_)}) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    input_->hide();
    emit ended();
}

void Program::setCardPrintJobMaker(kokoro::platform::PrintJobMaker makeJob) {
    makeCardPrintJob_ = std::move(makeJob);
}

} // namespace kokoro::ui
