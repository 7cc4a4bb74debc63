// Tests of a whole diagnosis: the full name, the order of the draws and faulty sources.
#include "engine_test_support.h"

#include <QTest>

#include <exception>
#include <limits>
#include <typeinfo>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Runs whole diagnoses on scripted numbers, so that each text can be foretold. Diagnose draws four
// numbers in a fixed order: nickname, special move, code number, saying. The code number is its
// draw times 100, while the other draws pick a slot. The tests fix the texts, the count of draws
// and the stop at a number outside the range from 0 up to but not including 1; the last test uses
// the real RandomSource instead. A change in the order or count of draws breaks most of the
// scripts here.
class DiagnoseTest : public QObject {
    Q_OBJECT

private slots:
    void openingInputs();
    void fullName_data();
    void fullName();
    void fourDrawsWhateverTheProfile_data();
    void fourDrawsWhateverTheProfile();
    void noLeaningTakesAthleticMovesButNoPrefix();
    void noGenderTakesTheFemaleNickname();
    void noTemperamentGivesNoSuffix();
    void faultySourceStopsAtOnce_data();
    void faultySourceStopsAtOnce();
    void unusualNamesPassThrough_data();
    void unusualNamesPassThrough();
    void successiveDiagnosesMoveOn();
};

namespace {

// A number that DrawSlot turns into the given slot.
float numberForSlot(int slot) {
    // Aims at the middle of one of 15 slots, 0 to 14, so that float rounding cannot tip it into a
    // neighbour: slot 3 gives 3.5 / 15, about 0.233, and times 15 that is 3.5, which falls in slot
    // 3.
    return static_cast<float>((slot + 0.5) / 15.0);
}

} // namespace

void DiagnoseTest::openingInputs() {
    // Two diagnoses of four numbers each. The third number, 0.5, becomes code number 50 and the
    // seventh, 0.0, becomes 0; the fifth puts the second nickname in slot 3.
    ScriptedSource source{0.0f, 0.0f, 0.5f, 0.0f, numberForSlot(3), 0.0f, 0.0f, 0.0f};

    const Diagnosis first = Diagnose(openingProfile(), source);
    QCOMPARE(toQString(first.fullName), u"奈々篠 権兵衛"_s);
    QCOMPARE(toQString(first.nickname), u"デューク奈々篠"_s);
    QCOMPARE(toQString(first.specialMove), u"ガンバ奈々篠アタック"_s);
    QCOMPARE(toQString(first.codeName), u"ダッシュ奈々篠イカール 50"_s);
    QCOMPARE(toQString(first.saying), u"奈々篠の上にも三年"_s);
    QCOMPARE(source.draws(), std::size_t(4));

    // The fifth number is the next diagnosis's nickname draw.
    const Diagnosis second = Diagnose(openingProfile(), source);
    QCOMPARE(toQString(second.nickname), u"ダッシュ奈々篠"_s);
    QCOMPARE(toQString(second.codeName), u"ダッシュ奈々篠イカール 0"_s);
    QCOMPARE(source.draws(), std::size_t(8));
}

void DiagnoseTest::fullName_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("opening names") << u"奈々篠"_s << u"権兵衛"_s << u"奈々篠 権兵衛"_s;
    QTest::newRow("empty surname") << u""_s << u"権兵衛"_s << u" 権兵衛"_s;
    QTest::newRow("empty given name") << u"奈々篠"_s << u""_s << u"奈々篠 "_s;
    // The separating space is put in whatever the names hold, so two empty names still give one
    // space.
    QTest::newRow("both empty") << u""_s << u""_s << u" "_s;
    // Nothing is trimmed or merged: the separator and the name's own space both stay.
    QTest::newRow("given name with a leading space")
        << u"奈々篠"_s << u" 権兵衛"_s << u"奈々篠  権兵衛"_s;
    QTest::newRow("full-width space kept") << u"奈々　篠"_s << u"権兵衛"_s << u"奈々　篠 権兵衛"_s;
}

void DiagnoseTest::fullName() {
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(QString, expected);

    // The empty braces leave gender, leaning and temperament unchosen, which must not disturb the
    // full name.
    Profile profile{toU16(surname), toU16(givenName), {}, {}, {}};
    ScriptedSource source{0.1f, 0.2f, 0.3f, 0.4f};
    QCOMPARE(toQString(Diagnose(profile, source).fullName), expected);
}

void DiagnoseTest::fourDrawsWhateverTheProfile_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("gender");
    QTest::addColumn<int>("leaning");
    QTest::addColumn<int>("temperament");
    QTest::addColumn<int>("slot");

    // Slot 9 picks a nickname that uses no name; Rich and Idol hold fixed moves.
    QTest::newRow("opening choices") << u"奈々篠"_s << 0 << 0 << 0 << 0;
    QTest::newRow("no choices at all") << u"奈々篠"_s << -1 << -1 << -1 << 7;
    // With both names empty, a nickname made from a name could come out short or empty; slot 9
    // does not depend on one, so the check for a non-empty nickname holds.
    QTest::newRow("empty names") << u""_s << 2 << 3 << 4 << 9;
    QTest::newRow("fixed texts") << u"奈々篠"_s << 1 << 3 << 1 << 9;
    QTest::newRow("idol, last slot") << u"奈々篠"_s << 1 << 4 << 2 << 14;
    QTest::newRow("brainy, no gender or temperament") << u"林"_s << -1 << 1 << -1 << 5;
}

void DiagnoseTest::fourDrawsWhateverTheProfile() {
    QFETCH(QString, surname);
    QFETCH(int, gender);
    QFETCH(int, leaning);
    QFETCH(int, temperament);
    QFETCH(int, slot);

    Profile profile{toU16(surname), u"", choiceFromIndex<Gender>(gender),
                    choiceFromIndex<Leaning>(leaning), choiceFromIndex<Temperament>(temperament)};
    const float number = numberForSlot(slot);
    // One number more than a diagnosis needs: a fifth draw would find a number to take, and the
    // count below would show it.
    ScriptedSource source{number, number, number, number, number};
    const Diagnosis diagnosis = Diagnose(profile, source);
    QCOMPARE(source.draws(), std::size_t(4));
    QVERIFY(!diagnosis.nickname.empty());
    QVERIFY(!diagnosis.specialMove.empty());
    QVERIFY(!diagnosis.codeName.empty());
    QVERIFY(!diagnosis.saying.empty());
}

void DiagnoseTest::noLeaningTakesAthleticMovesButNoPrefix() {
    Profile profile = openingProfile();
    profile.leaning.reset();
    // The second number puts the move in slot 7, and the third gives the 50 in the code name.
    ScriptedSource source{0.0f, numberForSlot(7), 0.5f, 0.0f};

    const Diagnosis diagnosis = Diagnose(profile, source);
    QCOMPARE(toQString(diagnosis.specialMove), u"奈々篠の奇跡(回復系)"_s);
    QCOMPARE(toQString(diagnosis.codeName), u"奈々篠イカール 50"_s);
}

void DiagnoseTest::noGenderTakesTheFemaleNickname() {
    Profile profile = openingProfile();
    profile.gender.reset();
    // Slot 5 gives a nickname made of the first two characters of the given name and ちゃん: 権兵衛
    // becomes 権兵ちゃん.
    ScriptedSource source{numberForSlot(5), 0.0f, 0.5f, 0.0f};

    QCOMPARE(toQString(Diagnose(profile, source).nickname), u"権兵ちゃん"_s);
}

void DiagnoseTest::noTemperamentGivesNoSuffix() {
    Profile profile = openingProfile();
    profile.temperament.reset();
    ScriptedSource source{0.0f, 0.0f, 0.5f, 0.0f};

    QCOMPARE(toQString(Diagnose(profile, source).codeName), u"ダッシュ奈々篠 50"_s);
}

void DiagnoseTest::faultySourceStopsAtOnce_data() {
    QTest::addColumn<float>("faulty");
    QTest::addColumn<int>("position");

    // The value 1 is the nearest miss: times 15 it would give slot 15, one past the last.
    // Not-a-number compares false with everything, so a check that only asks whether a number is
    // too small or too large would let it through.
    const std::pair<const char*, float> faults[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"one", 1.0f},
        {"negative", -0.1f},
        {"two", 2.0f},
    };
    const char* draws[] = {"nickname", "special move", "code number", "saying"};
    for (const auto& [name, number] : faults) {
        // Positions count from 1, as draws() does after each draw; five faults at four positions
        // make 20 rows.
        for (int position = 1; position <= 4; ++position) {
            QTest::addRow("%s as the %s draw", name, draws[position - 1]) << number << position;
        }
    }
}

void DiagnoseTest::faultySourceStopsAtOnce() {
    QFETCH(float, faulty);
    QFETCH(int, position);

    // Eight good numbers, twice what one diagnosis takes, so the script cannot run out and the one
    // replaced number is the only reason to stop.
    std::vector<float> numbers(8, 0.5f);
    numbers[static_cast<std::size_t>(position - 1)] = faulty;
    ScriptedSource source(numbers);
    try {
        Diagnose(openingProfile(), source);
        QFAIL("the faulty number was accepted");
    } catch (const std::exception& error) {
        // typeid on a reference gives the type actually thrown, so the match is exact: a class
        // derived from ArithmeticError would fail here too.
        QCOMPARE(typeid(error), typeid(ArithmeticError));
    }
    // The faulty number counts as drawn and nothing is drawn after it: a fault at position 3
    // leaves the count at 3.
    QCOMPARE(source.draws(), static_cast<std::size_t>(position));
}

void DiagnoseTest::unusualNamesPassThrough_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");

    QTest::newRow("spaces inside and around") << u" 奈々 篠 "_s << u"権 兵衛 "_s;
    QTest::newRow("latin letters and digits") << u"O'Neil 3rd"_s << u"Mary-Ann"_s;
    QTest::newRow("emoji") << u"😀😁😂"_s << u"👍🏽x"_s;
    // 1 << 19 is 524,288 UTF-16 units of two bytes each, one mebibyte for each name. The emoji at
    // the end adds a surrogate pair, which would show a cut at the tail.
    QTest::newRow("a megabyte of text")
        << (QString(1 << 19, u'篠') + u"😀"_s) << QString(1 << 19, u'a');
}

void DiagnoseTest::unusualNamesPassThrough() {
    QFETCH(QString, surname);
    QFETCH(QString, givenName);

    Profile profile{toU16(surname), toU16(givenName), Gender::Male, Leaning::Comic,
                    Temperament::Optimistic};
    // Slot 0 for the nickname, slot 1 for the move and the saying, and 0.25 for code number 25.
    ScriptedSource source{0.0f, numberForSlot(1), 0.25f, numberForSlot(1)};
    const Diagnosis diagnosis = Diagnose(profile, source);

    // The expected move is built with FirstTwo itself, so this test fixes where its result goes,
    // not what it makes of spaces or emoji.
    const QString firstTwo = toQString(FirstTwo(profile.surname));
    QCOMPARE(toQString(diagnosis.fullName), surname + u" "_s + givenName);
    QCOMPARE(toQString(diagnosis.nickname), u"デューク"_s + surname);
    QCOMPARE(toQString(diagnosis.specialMove), firstTwo + u"ちゃん！ペッ！"_s);
    QCOMPARE(toQString(diagnosis.codeName), u"ナンデヤ"_s + surname + u"ワハハ 25"_s);
    // This saying takes the given name, while the one in slot 0 takes the surname, so both names
    // are followed through to the end.
    QCOMPARE(toQString(diagnosis.saying), u"一寸先は"_s + givenName);
}

void DiagnoseTest::successiveDiagnosesMoveOn() {
    RandomSource source;
    source.seedFromClock();
    const Diagnosis first = Diagnose(openingProfile(), source);
    const Diagnosis second = Diagnose(openingProfile(), source);
    QCOMPARE(toQString(second.fullName), toQString(first.fullName));
    // The profile is the same, so only the number can set the two code names apart: the source has
    // to move on between diagnoses, not start again.
    QVERIFY(second.codeName != first.codeName);
}

QTEST_GUILESS_MAIN(DiagnoseTest)
#include "tst_diagnose.moc"
