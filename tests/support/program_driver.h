// Drives the real program as its user does: names typed, options picked, buttons pressed,
// and reads back what the windows then show. Shared by the window tests and the benchmarks.
#pragma once

#include "child_lookup.h"
#include "diagnosis.h"
#include "fake_print_job.h"
#include "program.h"
#include "text_conversion.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <memory>

namespace kokoro::testing {

// The five texts of a diagnosis in the order the result window shows them.
inline QStringList textsOf(const engine::Diagnosis& diagnosis) {
    return {toQString(diagnosis.fullName), toQString(diagnosis.nickname),
            toQString(diagnosis.specialMove), toQString(diagnosis.codeName),
            toQString(diagnosis.saying)};
}

// An option's index in its group, which is the value of the group's choice; -1 outside a group.
inline int optionIndex(QAbstractButton* option) {
    return option->group() ? option->group()->id(option) : -1;
}

// The option of a group (性別, 何系, 性格) of the input window at an index; nullptr if none.
inline QRadioButton* optionOf(const QWidget* input, const QString& group, int index) {
    for (QRadioButton* button : input->findChildren<QRadioButton*>(group)) {
        if (optionIndex(button) == index) {
            return button;
        }
    }
    return nullptr;
}

// The program as the window tests run it: made on a source, with cards that print nowhere
// (each print handed over, then done), and started.
inline std::unique_ptr<ui::Program> startedProgram(engine::RandomSource& source) {
    auto program = std::make_unique<ui::Program>(source);
    program->setCardPrintJobMaker(fakePrintJobs());
    program->start();
    return program;
}

class ProgramDriver {
public:
    explicit ProgramDriver(const ui::Program& program) : program_(program) {}

    QWidget* input() const { return program_.inputWindow(); }
    QLineEdit* surnameBox() const { return child<QLineEdit>(input(), "姓"); }
    QLineEdit* givenNameBox() const { return child<QLineEdit>(input(), "名"); }

    void typeNames(const QString& surname, const QString& givenName) const {
        surnameBox()->setText(surname);
        givenNameBox()->setText(givenName);
    }

    void select(const char* group, int index) const {
        optionOf(input(), QString::fromUtf8(group), index)->click();
    }

    QPushButton* diagnoseButton() const { return child<QPushButton>(input(), "診断"); }
    void diagnose() const { diagnoseButton()->click(); }
    // Presses カード発行 on the result window, which must be open.
    void issueCard() const { child<QPushButton>(program_.resultWindow(), "カード発行")->click(); }

    // The result window's five texts; none while it is closed.
    QStringList shownTexts() const {
        const ui::ResultWindow* result = program_.resultWindow();
        return result ? textsOf(result->shownDiagnosis()) : QStringList();
    }

    // What the event loop does between user events, without waiting for anything: windows
    // closed with their close box are deleted.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private:
    const ui::Program& program_;
};

} // namespace kokoro::testing
