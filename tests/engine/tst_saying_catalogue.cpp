// Tests of the saying catalogue.
#include "engine_test_support.h"

#include <QTest>

#include <ctime>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Compares what sayingFor returns for a Profile and a slot with written-out texts, for slots 0 to
// 15. The table test runs every slot with the opening names and with empty names, and the others
// look at repeated entries, spaces in names, and slots outside the range. The gender, leaning and
// temperament must not affect the result. One entry contains the current year, so its expected
// text is put together when the rows are made.
class SayingCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everyEntry_data();
    void everyEntry();
    void slotsZeroAndSixAgree_data();
    void slotsZeroAndSixAgree();
    void namesKeepTheirSpaces();
    void choicesPlayNoPart();
    void slotsOutsideTheCatalogueGiveNothing_data();
    void slotsOutsideTheCatalogueGiveNothing();
};

namespace {

// The year in local time. tm_year counts from 1900, so 124 means 2024.
QString thisYear() {
    const std::time_t now = std::time(nullptr);
    return QString::number(std::localtime(&now)->tm_year + 1900);
}

} // namespace

void SayingCatalogueTest::everyEntry_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");

    // The position in the array is the slot number, so the order matters, and an added entry also
    // needs a higher bound in the loop below.
    const QString opening[] = {
        u"奈々篠の上にも三年"_s,
        u"一寸先は権兵衛"_s,
        u"奈々篠も木から落ちる"_s,
        u"奈々篠の居ぬ間に洗濯"_s,
        u"奈々篠の祭り"_s,
        u"権兵衛は友を呼ぶ"_s,
        u"奈々篠の上にも三年"_s,
        u"奈々篠なき構造改革"_s,
        u"奈々篠族"_s,
        u"いまどき奈々篠なんて・・・"_s,
        u"奈々篠１３号が日本列島に上陸します！"_s,
        u"あなたのために奈々篠っ★"_s,
        u"万里雄・隆衣次・桃姫・奈々篠"_s,
        u"奈々篠ってなんかなぁー・・・"_s,
        u"権兵衛の○の字はどーやって書～くのっ！"_s,
        u"奈々篠ミトオス "_s + thisYear() + u"っていいっすねぇ～"_s,
    };
    // The same slots in the same order, with nothing where the name would stand.
    const QString empty[] = {
        u"の上にも三年"_s,
        u"一寸先は"_s,
        u"も木から落ちる"_s,
        u"の居ぬ間に洗濯"_s,
        u"の祭り"_s,
        u"は友を呼ぶ"_s,
        u"の上にも三年"_s,
        u"なき構造改革"_s,
        u"族"_s,
        u"いまどきなんて・・・"_s,
        u"１３号が日本列島に上陸します！"_s,
        u"あなたのためにっ★"_s,
        u"万里雄・隆衣次・桃姫・"_s,
        u"ってなんかなぁー・・・"_s,
        u"の○の字はどーやって書～くのっ！"_s,
        u"ミトオス "_s + thisYear() + u"っていいっすねぇ～"_s,
    };
    // Two rows per slot, 32 in all.
    for (int slot = 0; slot <= 15; ++slot) {
        QTest::addRow("slot %d, opening names", slot)
            << u"奈々篠"_s << u"権兵衛"_s << slot << opening[slot];
        QTest::addRow("slot %d, empty names", slot) << u""_s << u""_s << slot << empty[slot];
    }
}

void SayingCatalogueTest::everyEntry() {
    QFETCH(QString, surname);
    QFETCH(QString, givenName);
    QFETCH(int, slot);
    QFETCH(QString, expected);

    Profile profile{toU16(surname), toU16(givenName), Gender::Male, Leaning::Athletic,
                    Temperament::HotTempered};
    QCOMPARE(toQString(sayingFor(profile, slot)), expected);
}

void SayingCatalogueTest::slotsZeroAndSixAgree_data() {
    QTest::addColumn<QString>("surname");

    QTest::newRow("opening surname") << u"奈々篠"_s;
    QTest::newRow("empty surname") << u""_s;
    QTest::newRow("latin with spaces") << u" de la Cruz "_s;
    QTest::newRow("emoji") << u"😀😁"_s;
}

void SayingCatalogueTest::slotsZeroAndSixAgree() {
    QFETCH(QString, surname);

    Profile profile{toU16(surname), u"権兵衛", {}, {}, {}};
    // Comparing the two slots alone would also pass if both were wrong in the same way, so slot 0
    // is then checked against the written text.
    QCOMPARE(toQString(sayingFor(profile, 6)), toQString(sayingFor(profile, 0)));
    QCOMPARE(toQString(sayingFor(profile, 0)), surname + u"の上にも三年"_s);
}

void SayingCatalogueTest::namesKeepTheirSpaces() {
    Profile profile{u" 奈々 篠 ", u" 権兵衛", {}, {}, {}};
    // The surname stands in the middle of this entry, so its outer spaces end up inside the
    // sentence and must survive there.
    QCOMPARE(toQString(sayingFor(profile, 9)), u"いまどき 奈々 篠 なんて・・・"_s);
    QCOMPARE(toQString(sayingFor(profile, 1)), u"一寸先は 権兵衛"_s);
}

void SayingCatalogueTest::choicesPlayNoPart() {
    const Profile opening = openingProfile();
    for (int slot = 0; slot <= 15; ++slot) {
        const std::u16string expected = sayingFor(opening, slot);
        for (int choice = -1; choice <= 4; ++choice) {
            Profile changed = opening;
            // In C++ -1 % 3 is -1, while 3 and 4 wrap to 0 and 1, so the gender index stays
            // between -1 and 2.
            changed.gender = choiceFromIndex<Gender>(choice % 3);
            changed.leaning = choiceFromIndex<Leaning>(choice);
            changed.temperament = choiceFromIndex<Temperament>(choice);
            QCOMPARE(toQString(sayingFor(changed, slot)), toQString(expected));
        }
    }
}

void SayingCatalogueTest::slotsOutsideTheCatalogueGiveNothing_data() {
    QTest::addColumn<int>("slot");

    // -1 and 16 lie directly outside the valid slots.
    QTest::newRow("minus one") << -1;
    QTest::newRow("sixteen") << 16;
    QTest::newRow("thousand") << 1000;
}

void SayingCatalogueTest::slotsOutsideTheCatalogueGiveNothing() {
    QFETCH(int, slot);

    // An unknown slot gives an empty string and no exception.
    QVERIFY(sayingFor(openingProfile(), slot).empty());
}

QTEST_GUILESS_MAIN(SayingCatalogueTest)
#include "tst_saying_catalogue.moc"
