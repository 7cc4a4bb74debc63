// The ID card window: the latest results, the gender and a portrait on a small black card.
#pragma once

#include "diagnosis.h"
#include "toolkit.h"

#include <functional>
#include <optional>

namespace kokoro::ui {

class IdCardWindow : public TopLevelWindow {
    Q_OBJECT
public:
    // Prints the card window; the default sends it to the system's default printer.
    using Printer = std::function<PrintOutcome(QWidget*)>;

    IdCardWindow();

    // Writes the five card lines and the gender, and loads the portrait for the gender from
    // the program's folder. A portrait that cannot be read leaves the default picture.
    void fill(const kokoro::Diagnosis& shown, std::optional<kokoro::Gender> gender);

    // The file that the card reads the portrait of a gender from.
    static QString portraitPath(std::optional<kokoro::Gender> gender);

    void setPrinter(Printer);

    // Asks, then prints the card without its print button.
    void printCard();

private:
    QPushButton* print_;
    QLabel* face_;
    Printer printer_;
};

} // namespace kokoro::ui
