// Qt's own settings, put back as they were found: the program keeps no settings, nor lets Qt
// keep any for it.
#pragma once

#include <memory>

namespace kokoro::platform {

// While it lives, Qt may write its own settings, as its file dialog does with its history when
// it is destroyed; when it goes, it puts them back as they were found. On Windows Qt keeps them
// in the registry, under HKEY_CURRENT_USER\Software\QtProject, which no settings path moves: a
// key that Qt made is removed, and the dialog's key of another Qt program gets its own values
// back. On Unix the settings are files, which setUpApplication() leaves no place to be made.
class QtSettingsRestorer {
public:
    QtSettingsRestorer();
    ~QtSettingsRestorer();
    QtSettingsRestorer(const QtSettingsRestorer&) = delete;
    QtSettingsRestorer& operator=(const QtSettingsRestorer&) = delete;

private:
    struct Found;
    std::unique_ptr<Found> found_;
};

} // namespace kokoro::platform
