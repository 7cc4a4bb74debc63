// Tests of FirstTwo and SignedNumberText.
#include "engine_test_support.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace kokoro::engine;
using namespace kokoro::testing;
using namespace Qt::StringLiterals;

// Drives FirstTwo and SignedNumberText through tables of inputs and expected texts, then runs
// SignedNumberText over numbers sampled from the random source's range. Qt Test calls a slot
// ending in _data first and then its namesake once for each row, whose values QFETCH reads by
// column name. The tables hold Qt strings, which the support helpers turn into UTF-16 for the
// engine and back for the comparison. The last slot has no table: it loops by itself and ends at
// the first number that fails.
class TextOperationsTest : public QObject {
    Q_OBJECT

private slots:
    void firstTwo_data();
    void firstTwo();
    void signedNumberText_data();
    void signedNumberText();
    void signedNumberTextReadsBackEveryCodeNumber();
};

void TextOperationsTest::firstTwo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The two halves of U+1F600, kept apart so that a row can place one without the other. A lone
    // half counts as one character, just as a whole pair does.
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));

    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("one character") << u"翔"_s << u"翔"_s;
    QTest::newRow("two characters") << u"権兵"_s << u"権兵"_s;
    QTest::newRow("three characters") << u"権兵衛"_s << u"権兵"_s;
    QTest::newRow("latin with space") << u"a bc"_s << u"a "_s;
    QTest::newRow("leading space") << u" 翔太"_s << u" 翔"_s;
    QTest::newRow("one surrogate pair") << u"😀"_s << u"😀"_s;
    QTest::newRow("surrogate pairs only") << u"😀😁😂"_s << u"😀😁"_s;
    QTest::newRow("pair as second character") << u"a😀b"_s << u"a😀"_s;
    QTest::newRow("pair after two characters") << u"ab😀"_s << u"ab"_s;
    QTest::newRow("lone high surrogate at the end") << (u"a"_s + high) << (u"a"_s + high);
    QTest::newRow("lone high surrogate first") << (high + u"ab"_s) << (high + u"a"_s);
    QTest::newRow("lone low surrogate first") << (low + u"ab"_s) << (low + u"a"_s);
    // The first high half is followed by another high half, so it stands alone as the first
    // character and the pair is the second: three units are kept and the x is cut.
    QTest::newRow("lone high before a pair")
        << (QString(high) + high + low + u"x"_s) << (QString(high) + high + low);
    QTest::newRow("reversed pair") << (QString(low) + high + u"x"_s) << (QString(low) + high);
}

void TextOperationsTest::firstTwo() {
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(toQString(FirstTwo(toU16(text))), expected);
}

void TextOperationsTest::signedNumberText_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole number") << 50.0f << u" 50"_s;
    QTest::newRow("half") << 0.5f << u" 0.5"_s;
    QTest::newRow("zero") << 0.0f << u" 0"_s;
    // Negative zero is not below zero, so it takes the space and not the minus.
    QTest::newRow("negative zero") << -0.0f << u" 0"_s;
    QTest::newRow("shortest digits of a tenth") << 0.1f << u" 0.1"_s;
    QTest::newRow("fraction") << 12.25f << u" 12.25"_s;
    // The last step of the source, (2^24 - 1) / 2^24, times 100 is about 99.999994, which rounds
    // to this float, the last one below 100.
    QTest::newRow("largest code number") << 99.99999237060546875f << u" 99.99999"_s;
    QTest::newRow("year") << 2025.0f << u" 2025"_s;
    QTest::newRow("negative") << -1.5f << u"-1.5"_s;
    QTest::newRow("small without exponent") << 1e-7f << u" 0.0000001"_s;
    // One digit is enough here: the value is about 1.4e-45, and no other float lies nearer to
    // 1e-45.
    QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min()
                                        << u" 0.000000000000000000000000000000000000000000001"_s;
    QTest::newRow("largest float")
        << std::numeric_limits<float>::max() << u" 340282346638528859811704183484516925440"_s;
    QTest::newRow("lowest float") << std::numeric_limits<float>::lowest()
                                  << u"-340282346638528859811704183484516925440"_s;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << u" nan"_s;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << u" inf"_s;
    QTest::newRow("negative infinity") << -std::numeric_limits<float>::infinity() << u"-inf"_s;
}

void TextOperationsTest::signedNumberText() {
    QFETCH(float, number);
    QFETCH(QString, expected);

    QCOMPARE(toQString(SignedNumberText(number)), expected);
}

// Every code number a draw can make, sampled across the whole range of the source.
void TextOperationsTest::signedNumberTextReadsBackEveryCodeNumber() {
    constexpr std::uint32_t SourceSteps = 1u << 24;
    // 101 is odd, so the samples do not keep to round binary fractions. The last one is step
    // 16777211, five short of the end; the table's largest code number covers the end itself.
    for (std::uint32_t step = 0; step < SourceSteps; step += 101) {
        // A step of at most 24 bits times 100 is exact in double, so the cast to float is the one
        // rounding.
        const auto number = static_cast<float>(std::ldexp(double(step), -24) * 100.0);
        const std::u16string text = SignedNumberText(number);

        QCOMPARE(text.front(), u' ');
        const std::string digits(text.begin() + 1, text.end());
        QVERIFY2(digits.find_first_not_of("0123456789.") == std::string::npos, digits.c_str());
        // strtof, not std::from_chars, which the browser build's standard library lacks for floats.
        char* end = nullptr;
        const float readBack = std::strtof(digits.c_str(), &end);
        QCOMPARE(static_cast<const char*>(end), digits.c_str() + digits.size());
        QCOMPARE(readBack, number);
        QVERIFY2(readBack < 100.0f, digits.c_str());
    }
}

QTEST_GUILESS_MAIN(TextOperationsTest)
#include "tst_text_operations.moc"
