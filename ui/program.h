// The program's windows and their life: start, diagnosis, ID card, end.
#pragma once

#include "id_card_window.h"
#include "input_window.h"
#include "result_window.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace kokoro::ui {

class Program : public QObject {
    Q_OBJECT
public:
    // Creates the input window, whose loading seeds the source; nothing is shown yet.
    explicit Program(kokoro::engine::RandomSource& source);
    ~Program() override;

    void start();

    InputWindow* inputWindow() const { return input_.get(); }
    // The result and card windows exist only between their first use and their close box.
    ResultWindow* resultWindow() const { return result_.data(); }
    IdCardWindow* cardWindow() const { return card_.data(); }

    // Shows a diagnosis in the one result window, made anew if it is absent.
    void presentDiagnosis(const kokoro::engine::Diagnosis&);
    // Issues the card from what the result window shows and the gender selected now.
    void issueCard();
    // Every window closes at once; the program then leaves its event loop.
    void end();
    bool hasEnded() const { return ended_; }

    // What cards print through; cards made from now on use it. Without one they print on the
    // default printer.
    void setCardPrintJobMaker(kokoro::platform::PrintJobMaker);

signals:
    void ended();

private:
    std::unique_ptr<InputWindow> input_;
    QPointer<ResultWindow> result_;
    QPointer<IdCardWindow> card_;
    kokoro::platform::PrintJobMaker makeCardPrintJob_;
    bool ended_ = false;
};

} // namespace kokoro::ui
