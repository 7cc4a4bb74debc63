// The prefix and suffix tables of the code name and its composition.
#include "code_name.h"

#include "text_operations.h"

#include <array>
#include <optional>
#include <string_view>

namespace kokoro::engine {

namespace {

// Indexed by the value of Leaning.
constexpr std::array<std::u16string_view, 5> Prefixes{
    u"ダッシュ", u"キラリン", u"ナンデヤ", u"ナキリン", u"キパツン",
};

// Indexed by the value of Temperament.
constexpr std::array<std::u16string_view, 5> Suffixes{
    u"イカール", u"ワハハ", u"シクル", u"ピカピン", u"ドカドン",
};

template <typename Choice>
std::u16string_view lookUp(const std::array<std::u16string_view, 5>& texts,
                           std::optional<Choice> choice) {
    if (!choice) {
        return {};
    }
    const auto index = static_cast<std::size_t>(*choice);
    return index < texts.size() ? texts[index] : std::u16string_view{};
}

} // namespace

std::u16string codeNameFor(const Profile& profile, float number) {
    const std::u16string_view prefix = lookUp(Prefixes, profile.leaning);
    const std::u16string_view suffix = lookUp(Suffixes, profile.temperament);
    SignedNumberBuffer numberBuffer;
    const std::u16string_view numberText = SignedNumberText(number, numberBuffer);

    std::u16string text;
    text.reserve(prefix.size() + profile.surname.size() + suffix.size() + numberText.size());
    text += prefix;
    text += profile.surname;
    text += suffix;
    text += numberText;
    return text;
}

} // namespace kokoro::engine
