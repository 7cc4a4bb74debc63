// The standard streams on Windows, where a program with windows is started without any unless
// the user redirected them: its command line answers in the console of the command prompt it
// was started from, in wide characters, else in a message box.
#include "standard_streams.h"

#include <QString>

#include <cstdio>
#include <windows.h>

namespace kokoro::app {

namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A handle that the program was started with: a console, a file, a pipe or a device such as NUL.
bool isOpen(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// A console reads bytes in its own code page, never UTF-8 unless told: it is given the
// characters themselves, each line ended as a console ends it.
bool writeToConsole(HANDLE console, std::string_view text) {
    QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    wide.replace(u'\n', QStringLiteral("\r\n"));
    const auto* characters = reinterpret_cast<const wchar_t*>(wide.utf16());
    qsizetype left = wide.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, characters, static_cast<DWORD>(left), &written, nullptr) ||
            written == 0) {
            return false;
        }
        characters += written;
        left -= written;
    }
    return true;
}

// A file or a pipe takes the UTF-8 bytes through the C library, whose text mode ends each line
// as Windows' text files do.
bool writeBytes(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

// The console of the program that started this one, the command prompt, if it has one.
bool writeToParentConsole(std::string_view text) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return false;
    }
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const bool written = console != INVALID_HANDLE_VALUE && writeToConsole(console, text);
    if (console != INVALID_HANDLE_VALUE) {
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

void showInMessageBox(std::string_view text, Answer answer) {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(message.utf16()),
                reinterpret_cast<const wchar_t*>(QStringLiteral("ココロミトオス").utf16()),
                MB_OK | (answer == Answer::Asked ? MB_ICONINFORMATION : MB_ICONWARNING));
}

} // namespace

void reopenMissingStandardStreams() {}

void ignoreSignalsOfFailedWrites() {}

void writeToStderrWithoutWaiting(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool showAnswer(std::string_view text, Answer answer) {
    const bool asked = answer == Answer::Asked;
    const HANDLE stream = GetStdHandle(asked ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!isOpen(stream)) {
        if (!writeToParentConsole(text)) {
            showInMessageBox(text, answer);
        }
        return true;
    }
    if (isConsole(stream)) {
        return writeToConsole(stream, text);
    }
    // The prompt hands on its own console as the stream that was not redirected; it is this
    // program's to write to once attached to that console.
    if (GetFileType(stream) == FILE_TYPE_CHAR && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const bool console = isConsole(stream);
        const bool written = console && writeToConsole(stream, text);
        FreeConsole();
        if (console) {
            return written;
        }
    }
    return writeBytes(asked ? stdout : stderr, text);
}

} // namespace kokoro::app
