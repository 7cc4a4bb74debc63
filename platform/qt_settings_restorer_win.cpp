// Qt's own settings on Windows, in the user's registry: the keys Qt's file dialog writes are
// removed after it when Qt made them, and given back their values when they were there before.
#include "qt_settings_restorer.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kokoro::platform {

namespace {

// Qt's settings of no application (QSettings(UserScope, "QtProject")), from the top down: the
// file dialog's are the only ones Qt keeps.
constexpr std::array<const wchar_t*, 3> Keys = {
    L"Software\\QtProject", L"Software\\QtProject\\OrganizationDefaults",
    L"Software\\QtProject\\OrganizationDefaults\\FileDialog"};

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

std::vector<Value> valuesOf(HKEY key) {
    DWORD count = 0;
    DWORD longestName = 0;
    DWORD largestData = 0;
    std::vector<Value> values;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, &largestData, nullptr, nullptr) != ERROR_SUCCESS) {
        return values;
    }
    for (DWORD index = 0; index < count; ++index) {
        Value value;
        value.name.resize(longestName + 1);
        value.data.resize(largestData);
        DWORD nameSize = longestName + 1;
        DWORD dataSize = largestData;
        if (RegEnumValueW(key, index, value.name.data(), &nameSize, nullptr, &value.type,
                          value.data.data(), &dataSize) == ERROR_SUCCESS) {
            value.name.resize(nameSize);
            value.data.resize(dataSize);
            values.push_back(std::move(value));
        }
    }
    return values;
}

} // namespace

struct QtSettingsRestorer::Found {
    // How many of Keys were there, from the top; the first one missing is removed with all
    // that Qt put below it.
    std::size_t keys = 0;
    // The values of the dialog's key, when it was there.
    std::vector<Value> values;
};

QtSettingsRestorer::QtSettingsRestorer() : found_(std::make_unique<Found>()) {
    for (const wchar_t* path : Keys) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            break;
        }
        ++found_->keys;
        if (found_->keys == Keys.size()) {
            found_->values = valuesOf(key);
        }
        RegCloseKey(key);
    }
}

QtSettingsRestorer::~QtSettingsRestorer() {
    if (found_->keys < Keys.size()) {
        RegDeleteTreeW(HKEY_CURRENT_USER, Keys[found_->keys]);
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Keys.back(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS) {
        return;
    }
    for (const Value& now : valuesOf(key)) {
        const bool before =
            std::any_of(found_->values.begin(), found_->values.end(),
                        [&now](const Value& value) { return value.name == now.name; });
        if (!before) {
            RegDeleteValueW(key, now.name.c_str());
        }
    }
    for (const Value& value : found_->values) {
        RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size()));
    }
    RegCloseKey(key);
}

} // namespace kokoro::platform
