// What the system's own save dialog does by itself when the user picks another filter.
#pragma once

class QFileDialog;

namespace kokoro::ui {

// Whether the open save dialog changes the suffix of the name in its box itself when the user
// picks another filter, as Windows' own dialog does once it has a default suffix. Such a
// dialog is left alone: Qt would hand it the name as a whole path, which it refuses, and it
// does not tell Qt what the user typed.
bool followsFilterItself(const QFileDialog& dialog);

} // namespace kokoro::ui
