// The result window: the five texts of the latest diagnosis under a large title.
#pragma once

#include "diagnosis.h"
#include "top_level_window.h"

#include <QLabel>

#include <array>

namespace kokoro::ui {

class ResultWindow : public toolkit::TopLevelWindow {
    Q_OBJECT
public:
    ResultWindow();

    // Writes the five texts into their labels, in the order of the record, each whole.
    void presentDiagnosis(const kokoro::engine::Diagnosis&);
    // The five texts exactly as the labels show them now.
    kokoro::engine::Diagnosis shownDiagnosis() const;

    // Five lines, each caption followed by its text as shown, as they are put on the clipboard.
    QString resultsText() const;
    void copyResults() const;

signals:
    void endRequested();
    void cardRequested();

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    // Each result's label is named by the text it shows and labelled by its caption.
    void labelResults();

    // The labels of the five results, in the order of the record, and their captions.
    std::array<QLabel*, 5> results_{};
    std::array<QLabel*, 5> captions_{};
};

} // namespace kokoro::ui
