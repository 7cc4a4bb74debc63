// The five special-move tables and their composition.
#include "special_move_catalogue.h"

#include "catalogue_entry.h"

#include <array>

namespace kokoro::engine {

namespace {

using N = NamePart;

// The draw reaches slots 0 to 14; each table's entry at slot 15 is held but never drawn.
using MoveTable = std::array<CatalogueEntry, 16>;

// A row's position is its slot, so inserting or removing one shifts every slot after it. The array
// type admits no seventeenth row, but with too few rows size() still says sixteen, so the bounds
// check would not notice the gap.
constexpr MoveTable AthleticMoves{{
    {u"ガンバ", N::Surname, u"アタック"},
    {u"ダッシュ", N::Surname, u"パンチ"},
    {u"ハイパー", N::GivenName, u"キック"},
    {u"ジャンピング", N::GivenName, u"踵落とし"},
    {u"", N::Surname, u"パンチ"},
    {u"", N::Surname, u"アンパンチ"},
    {u"", N::GivenName, u"ジャンプ"},
    {u"", N::Surname, u"の奇跡(回復系)"},
    {u"", N::GivenName, u"キック"},
    {u"", N::Surname, u"の救心"},
    {u"", N::Surname, u"バリボー"},
    {u"", N::GivenName, u"サーブ"},
    {u"", N::Surname, u"キック"},
    {u"", N::GivenName, u"平手落とし"},
    {u"", N::Surname, u"チョップ"},
    {u"", N::GivenName, u"チョップ"},
}};

// Every row here takes the whole surname or the whole given name and puts its text after it; none
// has text in front.
constexpr MoveTable BrainyMoves{{
    {u"", N::Surname, u"的復習とい名の復讐"},
    {u"", N::Surname, u"的鉛筆投げ"},
    {u"", N::GivenName, u"型計算機"},
    {u"", N::GivenName, u"の奇跡(回復系)"},
    {u"", N::Surname, u"指導"},
    {u"", N::Surname, u"補導"},
    {u"", N::GivenName, u"電子回路操作"},
    {u"", N::Surname, u"演説"},
    {u"", N::GivenName, u"型総裁選"},
    {u"", N::Surname, u"の心"},
    {u"", N::Surname, u"アンニョハセヨ"},
    {u"", N::GivenName, u"アセンブラ言語"},
    {u"", N::Surname, u"フェイント"},
    {u"", N::GivenName, u"の頭"},
    {u"", N::Surname, u"牛乳株式会社"},
    {u"", N::GivenName, u"脱皮"},
}};

// Slots 1, 12 and 14 take just the first two characters of a name, and slot 2 takes no name at
// all.
constexpr MoveTable ComicMoves{{
    {u"", N::Surname, u"つっこみ"},
    {u"", N::FirstTwoOfSurname, u"ちゃん！ペッ！"},
    {u"南デや年！！", N::None, u""},
    {u"", N::Surname, u"ショッキング"},
    {u"", N::GivenName, u"のガッチョーン！"},
    {u"", N::Surname, u"ひょーひょれろ！"},
    {u"いち！に！さん！", N::GivenName, u"ー！"},
    {u"", N::Surname, u"のだじゃれ(回復系)"},
    {u"", N::GivenName, u"漫才"},
    {u"小福亭", N::Surname, u""},
    {u"", N::Surname, u"のおやじギャグ"},
    {u"", N::GivenName, u"だびょ～ん！"},
    {u"", N::FirstTwoOfSurname, u"やんさん"},
    {u"", N::GivenName, u"がびんびばびれび"},
    {u"", N::FirstTwoOfGivenName, u"笑い"},
    {u"", N::GivenName, u"ダビン"},
}};

// Most rows are fixed texts marked None; the profile matters only at slots 8, 9 and 14.
constexpr MoveTable RichMoves{{
    {u"投げ銭", N::None, u""},
    {u"独占", N::None, u""},
    {u"株に投資", N::None, u""},
    {u"脱税", N::None, u""},
    {u"違反摘発", N::None, u""},
    {u"本の出版", N::None, u""},
    {u"株式会社設立", N::None, u""},
    {u"宝くじ(回復系)", N::None, u""},
    {u"", N::GivenName, u"の成金"},
    {u"", N::Surname, u"の成金"},
    {u"金に火をつける", N::None, u""},
    {u"ダイヤに放火", N::None, u""},
    {u"心は貧乏", N::None, u""},
    {u"募金活動", N::None, u""},
    {u"", N::FirstTwoOfSurname, u"さんの地球保護団体結成"},
    {u"相続争い", N::None, u""},
}};

// Slot 1 is the only row in the five tables that asks for both names, surname first.
constexpr MoveTable IdolMoves{{
    {u"君の瞳に吸い込まれそうだよ。", N::None, u""},
    {u"", N::SurnameThenGivenName, u"のサイン会"},
    {u"", N::Surname, u"ファンクラブの設立"},
    {u"", N::GivenName, u"～！ワーキャー！！"},
    {u"", N::Surname, u"事務所の拡張"},
    {u"", N::GivenName, u"ライブ"},
    {u"", N::Surname, u"屋外ライブ"},
    {u"ファインレターをたまには読む(回復系)", N::None, u""},
    {u"", N::GivenName, u"の踵落とし"},
    {u"", N::Surname, u"サンの引退"},
    {u"ライブで花束を投げる", N::None, u""},
    {u"サングラスをかける", N::None, u""},
    {u"帰省", N::None, u""},
    {u"故郷の母さん", N::None, u""},
    {u"", N::FirstTwoOfSurname, u"ヤン’ズを結成"},
    {u"ライブハウス", N::None, u""},
}};

// Indexed by the value of Leaning.
constexpr std::array<const MoveTable*, 5> MoveTables{&AthleticMoves, &BrainyMoves, &ComicMoves,
                                                     &RichMoves, &IdolMoves};

} // namespace

// Picks the table by the leaning's value, then the row by slot. Comic with slot 9, for example,
// reads MoveTables[2], row 9: 小福亭 with the surname.
std::u16string specialMoveFor(const Profile& profile, Leaning leaning, int slot) {
    // A negative value turns into a huge unsigned one here, so the single upper bound below
    // rejects it as well.
    const auto table = static_cast<std::size_t>(leaning);
    // The order matters: the table index is proved valid before MoveTables[table] is read, and a
    // negative slot is refused before its cast to unsigned.
    if (table >= MoveTables.size() || slot < 0 ||
        static_cast<std::size_t>(slot) >= MoveTables[table]->size()) {
        return {};
    }
    return Compose((*MoveTables[table])[static_cast<std::size_t>(slot)], profile);
}

} // namespace kokoro::engine
