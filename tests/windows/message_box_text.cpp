// A helper of the Windows tests: waits for a message box of the caption given, writes its text
// to stdout in UTF-8 and presses its OK button, as a user who read it would.
//   message_box_text.exe CAPTION [SECONDS]
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The box's text is its one static control that holds text; the icon's holds none.
BOOL CALLBACK findText(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Static") != 0) {
        return TRUE;
    }
    const int length = GetWindowTextLengthW(child);
    if (length == 0) {
        return TRUE;
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
    *reinterpret_cast<std::wstring*>(found) = text;
    return FALSE;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        std::fputs("usage: message_box_text.exe CAPTION [SECONDS]\n", stderr);
        return 2;
    }
    const int seconds = count > 2 ? _wtoi(arguments[2]) : 30;
    HWND box = nullptr;
    for (int tenth = 0; tenth < seconds * 10 && box == nullptr; ++tenth) {
        box = FindWindowW(L"#32770", arguments[1]);
        if (box == nullptr) {
            Sleep(100);
        }
    }
    if (box == nullptr) {
        std::fputs("no message box of that caption\n", stderr);
        return 1;
    }
    std::wstring text;
    EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&text));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                        nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}
