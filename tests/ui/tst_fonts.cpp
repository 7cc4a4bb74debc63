// Tests of the family a table's font is asked in: the named one, or the first stand-in listed.
#include "application.h"
#include "design_fonts.h"
#include "fonts.h"
#include "window_test_support.h"

#include <QFontInfo>

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    void chosenFamily_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("substitutes");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("listed itself") << "IPAPGothic" << QStringList{"IPAPMincho"} << "IPAPGothic";
        QTest::newRow("first listed stand-in")
            << "Kokoro Absent Family"
            << QStringList{"Kokoro Absent Too", "IPAPMincho", "IPAPGothic"} << "IPAPMincho";
        QTest::newRow("the database's spelling")
            << "Kokoro Absent Family" << QStringList{"ipapgothic"} << "IPAPGothic";
        QTest::newRow("nothing listed")
            << "Kokoro Absent Family" << QStringList{"Kokoro Absent Too"} << "Kokoro Absent Family";
    }
    void chosenFamily() {
        QFETCH(QString, family);
        QFETCH(QStringList, substitutes);
        const QStringList before = QFont::substitutes(family);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, substitutes);
        kokoro::toolkit::chooseInstalledFamilies({family});
        const QString chosen = kokoro::toolkit::installedFamily(family);
        const QString font = kokoro::toolkit::makeFont({"Kokoro unrelated", 12, false}).family();
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, before);
        kokoro::toolkit::chooseInstalledFamilies(
            {QString::fromUtf8(kokoro::ui::Mincho), QString::fromUtf8(kokoro::ui::Gothic)});
        QTEST(chosen, "chosen");
        // A family that was not chosen for is asked for by its own name.
        QCOMPARE(font, QStringLiteral("Kokoro unrelated"));
    }

    // The design's families are asked for by the face that stands in for them, which then
    // draws them: no substitution is left for Qt to follow.
    void designFamiliesAskedByTheirFace() {
        for (const char* design : {kokoro::ui::Mincho, kokoro::ui::Gothic}) {
            const QFont font = kokoro::toolkit::makeFont({design, 12, false});
            QCOMPARE(QFontInfo(font).family(), font.family());
            QVERIFY2(QFont::substitutes(font.family()).isEmpty(), qPrintable(font.family()));
        }
        QCOMPARE(QApplication::font().family(),
                 kokoro::toolkit::installedFamily(QString::fromUtf8(kokoro::ui::Gothic)));
    }
};

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
