// The input window: names and choices in, a diagnosis out; closing it ends the program.
#pragma once

#include "diagnosis.h"
#include "top_level_window.h"

#include <QLabel>

#include <array>
#include <optional>

class QButtonGroup;
class QLineEdit;

namespace kokoro::ui {

class InputWindow : public toolkit::TopLevelWindow {
    Q_OBJECT
public:
    // Loading the window seeds the program's one random source.
    explicit InputWindow(kokoro::engine::RandomSource& source);

    // The names exactly as typed and the selected option of each group.
    kokoro::engine::Profile readProfile() const;
    std::optional<kokoro::engine::Gender> selectedGender() const;

signals:
    // A diagnosis of the inputs as they stood when 診断 was pressed.
    void diagnosed(const kokoro::engine::Diagnosis&);
    // The window is closing, in whatever way; the program ends with it.
    void closing();

protected:
    bool event(QEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void load();
    void diagnose();
    void widenTitles();

    kokoro::engine::RandomSource& source_;
    // 姓 and 名.
    std::array<QLineEdit*, 2> nameBoxes_{};
    // The options of 性別, 何系 and 性格, each with its choice's value as its id.
    QButtonGroup* genders_ = nullptr;
    QButtonGroup* leanings_ = nullptr;
    QButtonGroup* temperaments_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* titleShadow_ = nullptr;
};

} // namespace kokoro::ui
