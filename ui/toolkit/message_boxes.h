// Boxes that ask the user a question or tell of a failure, in plain text.
#pragma once

#include <QString>

class QWidget;

namespace kokoro::toolkit {

// A question box modal to the program; true when OK was pressed.
bool askOkCancel(QWidget* parent, const QString& title, const QString& text);

// A warning box with OK; its text may name a file, whose name is shown as it is.
void showWarning(QWidget* parent, const QString& title, const QString& text);

} // namespace kokoro::toolkit
