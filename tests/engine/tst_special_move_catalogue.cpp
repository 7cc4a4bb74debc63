// Tests of the five special-move tables.
#include "engine_test_support.h"

#include <QTest>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Checks specialMoveFor, which picks a text by a leaning and a slot and puts the profile's names
// into it. There are five tables of 16 slots, one per leaning, written out here through addTable
// with the opening names and with empty names. Further tests cover names that are cut to two
// characters or contain spaces. The leaning passed as an argument chooses the table, while the
// profile's own choices must have no effect. A table or slot outside the range gives an empty
// string.
class SpecialMoveCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everyEntry_data();
    void everyEntry();
    void shortAndSpacedNames_data();
    void shortAndSpacedNames();
    void onlyTheNamesAreRead();
    void tablesAndSlotsOutsideTheCatalogueGiveNothing_data();
    void tablesAndSlotsOutsideTheCatalogueGiveNothing();
};

namespace {

// The move with the opening names 奈々篠 and 権兵衛, and with both names empty.
struct ExpectedMove {
    // The order matters, because the tables below fill the two fields by position.
    QString opening, empty;
};

// The slot is counted from the position in the list, so a move inserted in the middle shifts all
// that follow. Each move gives two rows, which makes 32 per table. The streamed values must follow
// the column order and types declared in everyEntry_data.
void addTable(const char* tableName, Leaning leaning, std::initializer_list<ExpectedMove> moves) {
    int slot = 0;
    for (const ExpectedMove& move : moves) {
        QTest::addRow("%s %d, opening names", tableName, slot)
            << leaning << slot << u"奈々篠"_s << u"権兵衛"_s << move.opening;
        QTest::addRow("%s %d, empty names", tableName, slot)
            << leaning << slot << u""_s << u""_s << move.empty;
        ++slot;
    }
}

} // namespace

void SpecialMoveCatalogueTest::everyEntry_data() {
    QTest::addColumn<Leaning>("leaning");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<QString>("expected");

    // With empty names slots 8 and 12 read alike, as do 14 and 15; the opening names show which of
    // them takes the surname and which the given name.
    addTable("athletic", Leaning::Athletic,
             {
                 {u"ガンバ奈々篠アタック"_s, u"ガンバアタック"_s},
                 {u"ダッシュ奈々篠パンチ"_s, u"ダッシュパンチ"_s},
                 {u"ハイパー権兵衛キック"_s, u"ハイパーキック"_s},
                 {u"ジャンピング権兵衛踵落とし"_s, u"ジャンピング踵落とし"_s},
                 {u"奈々篠パンチ"_s, u"パンチ"_s},
                 {u"奈々篠アンパンチ"_s, u"アンパンチ"_s},
                 {u"権兵衛ジャンプ"_s, u"ジャンプ"_s},
                 {u"奈々篠の奇跡(回復系)"_s, u"の奇跡(回復系)"_s},
                 {u"権兵衛キック"_s, u"キック"_s},
                 {u"奈々篠の救心"_s, u"の救心"_s},
                 {u"奈々篠バリボー"_s, u"バリボー"_s},
                 {u"権兵衛サーブ"_s, u"サーブ"_s},
                 {u"奈々篠キック"_s, u"キック"_s},
                 {u"権兵衛平手落とし"_s, u"平手落とし"_s},
                 {u"奈々篠チョップ"_s, u"チョップ"_s},
                 {u"権兵衛チョップ"_s, u"チョップ"_s},
             });
    // Every entry here uses one whole name. Slot 3 takes the given name where the similar athletic
    // slot 7 takes the surname, a difference that only the opening names reveal.
    addTable("brainy", Leaning::Brainy,
             {
                 {u"奈々篠的復習とい名の復讐"_s, u"的復習とい名の復讐"_s},
                 {u"奈々篠的鉛筆投げ"_s, u"的鉛筆投げ"_s},
                 {u"権兵衛型計算機"_s, u"型計算機"_s},
                 {u"権兵衛の奇跡(回復系)"_s, u"の奇跡(回復系)"_s},
                 {u"奈々篠指導"_s, u"指導"_s},
                 {u"奈々篠補導"_s, u"補導"_s},
                 {u"権兵衛電子回路操作"_s, u"電子回路操作"_s},
                 {u"奈々篠演説"_s, u"演説"_s},
                 {u"権兵衛型総裁選"_s, u"型総裁選"_s},
                 {u"奈々篠の心"_s, u"の心"_s},
                 {u"奈々篠アンニョハセヨ"_s, u"アンニョハセヨ"_s},
                 {u"権兵衛アセンブラ言語"_s, u"アセンブラ言語"_s},
                 {u"奈々篠フェイント"_s, u"フェイント"_s},
                 {u"権兵衛の頭"_s, u"の頭"_s},
                 {u"奈々篠牛乳株式会社"_s, u"牛乳株式会社"_s},
                 {u"権兵衛脱皮"_s, u"脱皮"_s},
             });
    // Slots 1 and 12 keep two characters of the surname, 奈々, and slot 14 two of the given name,
    // 権兵. Slot 2 has no name in it, slot 6 sets the name between two texts, and slot 9 puts it
    // last.
    addTable("comic", Leaning::Comic,
             {
                 {u"奈々篠つっこみ"_s, u"つっこみ"_s},
                 {u"奈々ちゃん！ペッ！"_s, u"ちゃん！ペッ！"_s},
                 {u"南デや年！！"_s, u"南デや年！！"_s},
                 {u"奈々篠ショッキング"_s, u"ショッキング"_s},
                 {u"権兵衛のガッチョーン！"_s, u"のガッチョーン！"_s},
                 {u"奈々篠ひょーひょれろ！"_s, u"ひょーひょれろ！"_s},
                 {u"いち！に！さん！権兵衛ー！"_s, u"いち！に！さん！ー！"_s},
                 {u"奈々篠のだじゃれ(回復系)"_s, u"のだじゃれ(回復系)"_s},
                 {u"権兵衛漫才"_s, u"漫才"_s},
                 {u"小福亭奈々篠"_s, u"小福亭"_s},
                 {u"奈々篠のおやじギャグ"_s, u"のおやじギャグ"_s},
                 {u"権兵衛だびょ～ん！"_s, u"だびょ～ん！"_s},
                 {u"奈々やんさん"_s, u"やんさん"_s},
                 {u"権兵衛がびんびばびれび"_s, u"がびんびばびれび"_s},
                 {u"権兵笑い"_s, u"笑い"_s},
                 {u"権兵衛ダビン"_s, u"ダビン"_s},
             });
    // Names appear only in slots 8, 9 and 14, the last with a shortened surname. The other
    // thirteen texts are fixed, so both columns are the same.
    addTable("rich", Leaning::Rich,
             {
                 {u"投げ銭"_s, u"投げ銭"_s},
                 {u"独占"_s, u"独占"_s},
                 {u"株に投資"_s, u"株に投資"_s},
                 {u"脱税"_s, u"脱税"_s},
                 {u"違反摘発"_s, u"違反摘発"_s},
                 {u"本の出版"_s, u"本の出版"_s},
                 {u"株式会社設立"_s, u"株式会社設立"_s},
                 {u"宝くじ(回復系)"_s, u"宝くじ(回復系)"_s},
                 {u"権兵衛の成金"_s, u"の成金"_s},
                 {u"奈々篠の成金"_s, u"の成金"_s},
                 {u"金に火をつける"_s, u"金に火をつける"_s},
                 {u"ダイヤに放火"_s, u"ダイヤに放火"_s},
                 {u"心は貧乏"_s, u"心は貧乏"_s},
                 {u"募金活動"_s, u"募金活動"_s},
                 {u"奈々さんの地球保護団体結成"_s, u"さんの地球保護団体結成"_s},
                 {u"相続争い"_s, u"相続争い"_s},
             });
    // Slot 1 is the one entry in the five tables that uses both names, joined with nothing between
    // them. Slot 14 shortens the surname.
    addTable(
        "idol", Leaning::Idol,
        {
            {u"君の瞳に吸い込まれそうだよ。"_s, u"君の瞳に吸い込まれそうだよ。"_s},
            {u"奈々篠権兵衛のサイン会"_s, u"のサイン会"_s},
            {u"奈々篠ファンクラブの設立"_s, u"ファンクラブの設立"_s},
            {u"権兵衛～！ワーキャー！！"_s, u"～！ワーキャー！！"_s},
            {u"奈々篠事務所の拡張"_s, u"事務所の拡張"_s},
            {u"権兵衛ライブ"_s, u"ライブ"_s},
            {u"奈々篠屋外ライブ"_s, u"屋外ライブ"_s},
            {u"ファインレターをたまには読む(回復系)"_s, u"ファインレターをたまには読む(回復系)"_s},
            {u"権兵衛の踵落とし"_s, u"の踵落とし"_s},
            {u"奈々篠サンの引退"_s, u"サンの引退"_s},
            {u"ライブで花束を投げる"_s, u"ライブで花束を投げる"_s},
            {u"サングラスをかける"_s, u"サングラスをかける"_s},
            {u"帰省"_s, u"帰省"_s},
            {u"故郷の母さん"_s, u"故郷の母さん"_s},
            {u"奈々ヤン’ズを結成"_s, u"ヤン’ズを結成"_s},
            {u"ライブハウス"_s, u"ライブハウス"_s},
        });
}

void SpecialMoveCatalogueTest::everyEntry() {
    QFETCH(Leaning, leaning);
    QFETCH(int, slot);
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(QString, expected);

    // The profile stays Athletic while the leaning argument changes from row to row, so reading
    // the table from the profile would fail in the other four tables.
    Profile profile{toU16(surname), toU16(givenName), Gender::Male, Leaning::Athletic,
                    Temperament::HotTempered};
    QCOMPARE(toQString(specialMoveFor(profile, leaning, slot)), expected);
}

void SpecialMoveCatalogueTest::shortAndSpacedNames_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<Leaning>("leaning");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");

    // Shortening keeps at most two characters, so a name of one character is used whole.
    QTest::newRow("one-character surname")
        << u"林"_s << u"権兵衛"_s << Leaning::Comic << 12 << u"林やんさん"_s;
    // A name of exactly two characters is the limit at which nothing is cut.
    QTest::newRow("two-character surname")
        << u"山田"_s << u"権兵衛"_s << Leaning::Rich << 14 << u"山田さんの地球保護団体結成"_s;
    QTest::newRow("one-character given name")
        << u"奈々篠"_s << u"翔"_s << Leaning::Comic << 14 << u"翔笑い"_s;
    // The two emoji kept are four UTF-16 code units, so the cut must count characters and not
    // units.
    QTest::newRow("emoji surname keeps its pairs")
        << u"😀😁😂"_s << u"権兵衛"_s << Leaning::Idol << 14 << u"😀😁ヤン’ズを結成"_s;
    QTest::newRow("trailing space in the surname")
        << u"奈々篠 "_s << u"権兵衛"_s << Leaning::Athletic << 4 << u"奈々篠 パンチ"_s;
    // The two spaces in the middle are the one that ends the surname and the one that begins the
    // given name; neither is trimmed or merged.
    QTest::newRow("spaces around both names")
        << u" 奈々篠 "_s << u" 権兵衛 "_s << Leaning::Idol << 1 << u" 奈々篠  権兵衛 のサイン会"_s;
    // The inner space stays too, and a name longer than two characters is not cut in this slot.
    QTest::newRow("latin name between two texts") << u"Smith"_s << u"John Paul"_s << Leaning::Comic
                                                  << 6 << u"いち！に！さん！John Paulー！"_s;
}

void SpecialMoveCatalogueTest::shortAndSpacedNames() {
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(Leaning, leaning);
    QFETCH(int, slot);
    QFETCH(QString, expected);

    Profile profile{toU16(surname), toU16(givenName), {}, {}, {}};
    QCOMPARE(toQString(specialMoveFor(profile, leaning, slot)), expected);
}

// The table comes from the leaning argument, never from the profile's own choices.
void SpecialMoveCatalogueTest::onlyTheNamesAreRead() {
    const Profile opening = openingProfile();
    // Five tables, 16 slots and six choices make 480 comparisons.
    for (int table = 0; table <= 4; ++table) {
        for (int slot = 0; slot <= 15; ++slot) {
            const auto leaning = static_cast<Leaning>(table);
            // Made with the same table and slot but the unchanged profile, so any difference can
            // come only from the choices set below.
            const std::u16string expected = specialMoveFor(opening, leaning, slot);
            for (int choice = -1; choice <= 4; ++choice) {
                Profile changed = opening;
                // The profile's leaning moves through the values while the argument stays put, so
                // in most rounds the two disagree.
                changed.leaning = choiceFromIndex<Leaning>(choice);
                changed.temperament = choiceFromIndex<Temperament>(choice);
                // The remainder keeps the gender index between -1 and 2, as there are fewer
                // genders than leanings.
                changed.gender = choiceFromIndex<Gender>(choice % 3);
                QCOMPARE(toQString(specialMoveFor(changed, leaning, slot)), toQString(expected));
            }
        }
    }
}

void SpecialMoveCatalogueTest::tablesAndSlotsOutsideTheCatalogueGiveNothing_data() {
    // The table is an int column so that rows can hold numbers that belong to no leaning; the test
    // casts them.
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("slot");

    // Each row has one value just outside its range and the other inside it, so the table check
    // and the slot check are tested separately. Slot 16 is tried on table 4, the last one, where
    // no further table follows.
    QTest::newRow("slot minus one") << 0 << -1;
    QTest::newRow("slot sixteen") << 4 << 16;
    QTest::newRow("table five") << 5 << 0;
    QTest::newRow("table minus one") << -1 << 0;
}

void SpecialMoveCatalogueTest::tablesAndSlotsOutsideTheCatalogueGiveNothing() {
    QFETCH(int, table);
    QFETCH(int, slot);

    // The cast only changes the type and checks nothing, so 5 and -1 reach specialMoveFor as they
    // are.
    QVERIFY(specialMoveFor(openingProfile(), static_cast<Leaning>(table), slot).empty());
}

// Qt Test calls the private slots in the order they are declared, and each data function before
// the test it feeds.
QTEST_GUILESS_MAIN(SpecialMoveCatalogueTest)
#include "tst_special_move_catalogue.moc"
