// The nickname catalogue's entries and their composition.
#include "nickname_catalogue.h"

#include "catalogue_entry.h"

#include <array>
#include <variant>

namespace kokoro::engine {

namespace {

// An entry whose form depends on the gender: Male and Okama have their own, every
// other value (Female or none) takes the third.
struct ByGender {
    CatalogueEntry male, okama, others;
};

constexpr ByGender GenderedNickname{
    {u"", NamePart::FirstTwoOfGivenName, u"君"},
    {u"ハーフ", NamePart::Surname, u""},
    {u"", NamePart::FirstTwoOfGivenName, u"ちゃん"},
};

using NicknameEntry = std::variant<CatalogueEntry, ByGender>;

// The draw reaches slots 0 to 14; the last four entries are held but never drawn.
constexpr std::array<NicknameEntry, 19> Nicknames{
    CatalogueEntry{u"デューク", NamePart::Surname, u""},
    CatalogueEntry{u"隣の", NamePart::GivenName, u""},
    CatalogueEntry{u"", NamePart::GivenName, u"ちゃんペッ！"},
    CatalogueEntry{u"ダッシュ", NamePart::Surname, u""},
    CatalogueEntry{u"ピンポン", NamePart::Surname, u""},
    GenderedNickname,
    CatalogueEntry{u"ハイカラ", NamePart::Surname, u""},
    CatalogueEntry{u"パパイヤ", NamePart::Surname, u""},
    CatalogueEntry{u"心の", NamePart::GivenName, u""},
    CatalogueEntry{u"ジャンボ", NamePart::None, u""},
    CatalogueEntry{u"", NamePart::Surname, u"一号"},
    CatalogueEntry{u"", NamePart::Surname, u"マン"},
    CatalogueEntry{u"びびっちょ", NamePart::Surname, u""},
    CatalogueEntry{u"素人", NamePart::GivenName, u""},
    CatalogueEntry{u"パイナップル", NamePart::Surname, u""},
    CatalogueEntry{u"ぶるぶる", NamePart::GivenName, u""},
    CatalogueEntry{u"セバスチャン", NamePart::Surname, u""},
    CatalogueEntry{u"", NamePart::Surname, u"秘書"},
    GenderedNickname,
};

const CatalogueEntry& forGender(const ByGender& variants, std::optional<Gender> gender) {
    if (gender == Gender::Male) {
        return variants.male;
    }
    if (gender == Gender::Okama) {
        return variants.okama;
    }
    return variants.others;
}

} // namespace

std::u16string nicknameFor(const Profile& profile, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= Nicknames.size()) {
        return {};
    }
    const NicknameEntry& entry = Nicknames[static_cast<std::size_t>(slot)];
    if (const auto* variants = std::get_if<ByGender>(&entry)) {
        return Compose(forGender(*variants, profile.gender), profile);
    }
    return Compose(std::get<CatalogueEntry>(entry), profile);
}

} // namespace kokoro::engine
