// Tests of the code name.
#include "engine_test_support.h"

#include <QTest>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Checks the text that codeNameFor builds: a prefix chosen by the leaning, the surname, a suffix
// chosen by the temperament, a space and the number. The number is passed in directly, so no
// random source takes part. Table rows hold choices as indexes and text as QString; each test
// turns them into a Profile, calls the function and compares the results as QString, which makes
// failures readable.
class CodeNameTest : public QObject {
    Q_OBJECT

private slots:
    void everyPrefixAndSuffix_data();
    void everyPrefixAndSuffix();
    void surnameAndNumber_data();
    void surnameAndNumber();
    void givenNameAndGenderPlayNoPart();
};

void CodeNameTest::everyPrefixAndSuffix_data() {
    QTest::addColumn<int>("leaning");
    QTest::addColumn<int>("temperament");
    QTest::addColumn<QString>("expected");

    // Index 0 stands for none, then the options in their order.
    const QString prefixes[] = {u""_s,         u"ダッシュ"_s, u"キラリン"_s,
                                u"ナンデヤ"_s, u"ナキリン"_s, u"キパツン"_s};
    const QString suffixes[] = {u""_s,       u"イカール"_s, u"ワハハ"_s,
                                u"シクル"_s, u"ピカピン"_s, u"ドカドン"_s};
    // Six leanings by six temperaments, none included, make 36 rows. The +1 moves -1 to the empty
    // entry at index 0: leaning 4 with temperament -1 takes prefixes[5] and suffixes[0], giving
    // "キパツン奈々篠 50".
    for (int leaning = -1; leaning <= 4; ++leaning) {
        for (int temperament = -1; temperament <= 4; ++temperament) {
            QTest::addRow("leaning %d, temperament %d", leaning, temperament)
                << leaning << temperament
                << prefixes[leaning + 1] + u"奈々篠"_s + suffixes[temperament + 1] + u" 50"_s;
        }
    }
}

void CodeNameTest::everyPrefixAndSuffix() {
    QFETCH(int, leaning);
    QFETCH(int, temperament);
    QFETCH(QString, expected);

    Profile profile{u"奈々篠", u"権兵衛", Gender::Male, choiceFromIndex<Leaning>(leaning),
                    choiceFromIndex<Temperament>(temperament)};
    QCOMPARE(toQString(codeNameFor(profile, 50.0f)), expected);
}

void CodeNameTest::surnameAndNumber_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("leaning");
    QTest::addColumn<int>("temperament");
    QTest::addColumn<float>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("opening inputs")
        << u"奈々篠"_s << 0 << 0 << 50.0f << u"ダッシュ奈々篠イカール 50"_s;
    QTest::newRow("idol and pessimistic")
        << u"奈々篠"_s << 4 << 2 << 12.5f << u"キパツン奈々篠シクル 12.5"_s;
    QTest::newRow("empty surname") << u""_s << 0 << 0 << 50.0f << u"ダッシュイカール 50"_s;
    // The space before the number stays even when nothing stands in front of it.
    QTest::newRow("nothing but the number") << u""_s << -1 << -1 << 7.25f << u" 7.25"_s;
    QTest::newRow("no leaning begins with the surname")
        << u"奈々篠"_s << -1 << 0 << 50.0f << u"奈々篠イカール 50"_s;
    QTest::newRow("no temperament puts the number after the surname")
        << u"奈々篠"_s << 0 << -1 << 50.0f << u"ダッシュ奈々篠 50"_s;
    // A whole number is written without a decimal point: "0", not "0.0".
    QTest::newRow("zero") << u"奈々篠"_s << 0 << 0 << 0.0f << u"ダッシュ奈々篠イカール 0"_s;
    // The largest float below 100. Seven digits are enough to tell it from its neighbours, while
    // rounding to fewer decimals would show 100, a number outside the range.
    QTest::newRow("largest code number")
        << u"奈々篠"_s << 0 << 0 << 99.99999237060546875f << u"ダッシュ奈々篠イカール 99.99999"_s;
    QTest::newRow("spaces, latin letters and digits")
        << u" Agent 007 "_s << 1 << 3 << 50.0f << u"キラリン Agent 007 ピカピン 50"_s;
    // One emoji is two UTF-16 units, which must stay together and in order.
    QTest::newRow("emoji") << u"😀"_s << 2 << 4 << 1.5f << u"ナンデヤ😀ドカドン 1.5"_s;
}

void CodeNameTest::surnameAndNumber() {
    QFETCH(QString, surname);
    QFETCH(int, leaning);
    QFETCH(int, temperament);
    QFETCH(float, number);
    QFETCH(QString, expected);

    Profile profile{toU16(surname), u"権兵衛", Gender::Male, choiceFromIndex<Leaning>(leaning),
                    choiceFromIndex<Temperament>(temperament)};
    QCOMPARE(toQString(codeNameFor(profile, number)), expected);
}

void CodeNameTest::givenNameAndGenderPlayNoPart() {
    // Taken from the function itself, so this test shows only that the result does not change; the
    // text for the same surname and choices is fixed by the tables above.
    const std::u16string expected = codeNameFor(openingProfile(), 42.0f);
    for (int gender = -1; gender <= 2; ++gender) {
        // The given name differs from the opening profile's in each round, so one comparison
        // covers both the name and the gender, -1 being no gender.
        const Profile profile{u"奈々篠", u"翔", choiceFromIndex<Gender>(gender), Leaning::Athletic,
                              Temperament::HotTempered};
        QCOMPARE(toQString(codeNameFor(profile, 42.0f)), toQString(expected));
    }
}

QTEST_GUILESS_MAIN(CodeNameTest)
#include "tst_code_name.moc"
