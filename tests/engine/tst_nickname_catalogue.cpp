// Tests of the nickname catalogue.
#include "engine_test_support.h"

#include <QTest>

#include <climits>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Compares the strings that nicknameFor builds from a Profile and a slot number with texts written
// out in tables. Each data function fills rows, and Qt Test then calls the test function of the
// same base name once per row. Rows carry names as QString and the gender as an index, which the
// test turns into a Profile with toU16 and choiceFromIndex. Tests without rows vary one input
// around a fixed profile. The slots that have a nickname run from 0 to 18.
class NicknameCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with everyEntry by the _data suffix, so the two must be renamed together.
    void everyEntry_data();
    void everyEntry();
    void shortGivenNames_data();
    void shortGivenNames();
    void leaningAndTemperamentPlayNoPart();
    void namesKeepTheirSpaces();
    void slotsOutsideTheCatalogueGiveNothing_data();
    void slotsOutsideTheCatalogueGiveNothing();
};

namespace {

// Column per gender: Male, Okama, Female, none.
struct ExpectedNickname {
    int slot;
    QString male, okama, female, none;
};

// Turns each table entry into four rows, one per gender, so the 19 entries of a full table give 76
// rows. The values are streamed in the order in which everyEntry_data declares its columns; a
// changed column order must be followed here.
void addRows(const char* names, const QString& surname, const QString& givenName,
             std::initializer_list<ExpectedNickname> table) {
    for (const ExpectedNickname& row : table) {
        // The index -1 stands for no gender chosen. The order must match genderNames below,
        // because both arrays are read with the same i.
        const std::pair<int, const QString*> genders[] = {
            {0, &row.male}, {1, &row.okama}, {2, &row.female}, {-1, &row.none}};
        const char* genderNames[] = {"male", "okama", "female", "no gender"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s, slot %d, %s", names, row.slot, genderNames[i])
                << surname << givenName << genders[i].first << row.slot << *genders[i].second;
        }
    }
}

// For slots where the gender makes no difference: the one text is expected in all four columns.
ExpectedNickname same(int slot, const QString& text) {
    return {slot, text, text, text, text};
}

} // namespace

void NicknameCatalogueTest::everyEntry_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");

    // Only slots 5 and 18 depend on the gender. Male takes the first two characters of the given
    // name, so 権兵衛 becomes 権兵君; Okama takes the whole surname; no gender gives the same text as
    // Female.
    addRows("opening names", u"奈々篠"_s, u"権兵衛"_s,
            {
                same(0, u"デューク奈々篠"_s),
                same(1, u"隣の権兵衛"_s),
                same(2, u"権兵衛ちゃんペッ！"_s),
                same(3, u"ダッシュ奈々篠"_s),
                same(4, u"ピンポン奈々篠"_s),
                {5, u"権兵君"_s, u"ハーフ奈々篠"_s, u"権兵ちゃん"_s, u"権兵ちゃん"_s},
                same(6, u"ハイカラ奈々篠"_s),
                same(7, u"パパイヤ奈々篠"_s),
                same(8, u"心の権兵衛"_s),
                same(9, u"ジャンボ"_s),
                same(10, u"奈々篠一号"_s),
                same(11, u"奈々篠マン"_s),
                same(12, u"びびっちょ奈々篠"_s),
                same(13, u"素人権兵衛"_s),
                same(14, u"パイナップル奈々篠"_s),
                same(15, u"ぶるぶる権兵衛"_s),
                same(16, u"セバスチャン奈々篠"_s),
                same(17, u"奈々篠秘書"_s),
                {18, u"権兵君"_s, u"ハーフ奈々篠"_s, u"権兵ちゃん"_s, u"権兵ちゃん"_s},
            });
    // Empty names leave just the fixed text of each entry. Slot 9 reads the same as above because
    // it contains no name.
    addRows("empty names", u""_s, u""_s,
            {
                same(0, u"デューク"_s),
                same(1, u"隣の"_s),
                same(2, u"ちゃんペッ！"_s),
                same(3, u"ダッシュ"_s),
                same(4, u"ピンポン"_s),
                {5, u"君"_s, u"ハーフ"_s, u"ちゃん"_s, u"ちゃん"_s},
                same(6, u"ハイカラ"_s),
                same(7, u"パパイヤ"_s),
                same(8, u"心の"_s),
                same(9, u"ジャンボ"_s),
                same(10, u"一号"_s),
                same(11, u"マン"_s),
                same(12, u"びびっちょ"_s),
                same(13, u"素人"_s),
                same(14, u"パイナップル"_s),
                same(15, u"ぶるぶる"_s),
                same(16, u"セバスチャン"_s),
                same(17, u"秘書"_s),
                {18, u"君"_s, u"ハーフ"_s, u"ちゃん"_s, u"ちゃん"_s},
            });
}

void NicknameCatalogueTest::everyEntry() {
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(int, gender);
    QFETCH(int, slot);
    QFETCH(QString, expected);

    Profile profile{toU16(surname), toU16(givenName), choiceFromIndex<Gender>(gender),
                    Leaning::Athletic, Temperament::HotTempered};
    QCOMPARE(toQString(nicknameFor(profile, slot)), expected);
}

void NicknameCatalogueTest::shortGivenNames_data() {
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one character, male") << u"翔"_s << 0 << u"翔君"_s;
    QTest::newRow("one character, female") << u"翔"_s << 2 << u"翔ちゃん"_s;
    QTest::newRow("one character, no gender") << u"翔"_s << -1 << u"翔ちゃん"_s;
    QTest::newRow("two characters, male") << u"権兵"_s << 0 << u"権兵君"_s;
    QTest::newRow("two characters, female") << u"権兵"_s << 2 << u"権兵ちゃん"_s;
    // Each emoji is a surrogate pair in UTF-16, so the two kept characters are four code units.
    // Cutting after two units would leave one emoji.
    QTest::newRow("emoji keep their pairs") << u"😀😁😂"_s << 0 << u"😀😁君"_s;
    // The space is one of the two kept characters, so 太 is dropped.
    QTest::newRow("leading space counts") << u" 翔太"_s << 2 << u" 翔ちゃん"_s;
}

void NicknameCatalogueTest::shortGivenNames() {
    QFETCH(QString, givenName);
    QFETCH(int, gender);
    QFETCH(QString, expected);

    Profile profile{u"奈々篠", toU16(givenName), choiceFromIndex<Gender>(gender), {}, {}};
    // Slot 5 is one of the two entries that shorten the given name.
    QCOMPARE(toQString(nicknameFor(profile, 5)), expected);
}

void NicknameCatalogueTest::leaningAndTemperamentPlayNoPart() {
    const Profile opening = openingProfile();
    for (int slot = 0; slot <= 18; ++slot) {
        // The unchanged profile supplies the expected text, so this checks independence alone; the
        // wording itself is checked by everyEntry.
        const std::u16string expected = nicknameFor(opening, slot);
        for (int leaning = -1; leaning <= 4; ++leaning) {
            for (int temperament = -1; temperament <= 4; ++temperament) {
                Profile changed = opening;
                changed.leaning = choiceFromIndex<Leaning>(leaning);
                changed.temperament = choiceFromIndex<Temperament>(temperament);
                QCOMPARE(toQString(nicknameFor(changed, slot)), toQString(expected));
            }
        }
    }
}

void NicknameCatalogueTest::namesKeepTheirSpaces() {
    // The spaces differ in place on purpose: one after the surname, and one before, inside and
    // after the given name.
    Profile profile{u"奈々篠 ", u" 権 兵衛 ", Gender::Okama, {}, {}};
    QCOMPARE(toQString(nicknameFor(profile, 10)), u"奈々篠 一号"_s);
    QCOMPARE(toQString(nicknameFor(profile, 1)), u"隣の 権 兵衛 "_s);
    QCOMPARE(toQString(nicknameFor(profile, 5)), u"ハーフ奈々篠 "_s);
    profile.gender = Gender::Male;
    // The first two characters of the given name are the space and 権, so the inner space and the
    // rest fall away.
    QCOMPARE(toQString(nicknameFor(profile, 5)), u" 権君"_s);
}

void NicknameCatalogueTest::slotsOutsideTheCatalogueGiveNothing_data() {
    QTest::addColumn<int>("slot");

    // -1 and 19 are the nearest neighbours of the valid range; the int limits catch a range check
    // that does arithmetic on the slot and overflows.
    QTest::newRow("minus one") << -1;
    QTest::newRow("nineteen") << 19;
    QTest::newRow("hundred") << 100;
    QTest::newRow("lowest int") << INT_MIN;
    QTest::newRow("highest int") << INT_MAX;
}

void NicknameCatalogueTest::slotsOutsideTheCatalogueGiveNothing() {
    QFETCH(int, slot);

    QVERIFY(nicknameFor(openingProfile(), slot).empty());
}

// Supplies a main that needs no display. The moc output included after it defines what Q_OBJECT
// declares, and must come after the class because the class lives in this source file.
QTEST_GUILESS_MAIN(NicknameCatalogueTest)
#include "tst_nickname_catalogue.moc"
