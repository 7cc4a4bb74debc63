// The saying catalogue's entries and their composition.
#include "saying_catalogue.h"

#include "catalogue_entry.h"
#include "text_operations.h"

#include <array>
#include <ctime>

namespace kokoro::engine {

namespace {

constexpr std::array<CatalogueEntry, 15> Sayings{{
    {u"", NamePart::Surname, u"の上にも三年"},
    {u"一寸先は", NamePart::GivenName, u""},
    {u"", NamePart::Surname, u"も木から落ちる"},
    {u"", NamePart::Surname, u"の居ぬ間に洗濯"},
    {u"", NamePart::Surname, u"の祭り"},
    {u"", NamePart::GivenName, u"は友を呼ぶ"},
    {u"", NamePart::Surname, u"の上にも三年"},
    {u"", NamePart::Surname, u"なき構造改革"},
    {u"", NamePart::Surname, u"族"},
    {u"いまどき", NamePart::Surname, u"なんて・・・"},
    {u"", NamePart::Surname, u"１３号が日本列島に上陸します！"},
    {u"あなたのために", NamePart::Surname, u"っ★"},
    {u"万里雄・隆衣次・桃姫・", NamePart::Surname, u""},
    {u"", NamePart::Surname, u"ってなんかなぁー・・・"},
    {u"", NamePart::GivenName, u"の○の字はどーやって書～くのっ！"},
}};

// Slot 15, which the draw never reaches, names this year between its two halves.
constexpr int YearSlot = 15;
constexpr CatalogueEntry YearSayingHead{u"", NamePart::Surname, u"ミトオス"};
constexpr std::u16string_view YearSayingTail = u"っていいっすねぇ～";

int currentLocalYear() {
    // The program has one thread, so the shared result of localtime is safe to read.
    const std::time_t now = std::time(nullptr);
    return std::localtime(&now)->tm_year + 1900;
}

} // namespace

std::u16string sayingFor(const Profile& profile, int slot) {
    if (slot == YearSlot) {
        std::u16string text = Compose(YearSayingHead, profile);
        text += SignedNumberText(static_cast<float>(currentLocalYear()));
        text += YearSayingTail;
        return text;
    }
    if (slot < 0 || static_cast<std::size_t>(slot) >= Sayings.size()) {
        return {};
    }
    return Compose(Sayings[static_cast<std::size_t>(slot)], profile);
}

} // namespace kokoro::engine
