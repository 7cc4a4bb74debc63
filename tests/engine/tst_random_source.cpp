// Tests of the random source, the slot draw and the code-number draw.
#include "engine_test_support.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <typeinfo>

using namespace kokoro::engine;
using namespace kokoro::testing;

// Checks the chain from random numbers to drawn values. RandomSource is first tested directly for
// range, grid, repeatability and clock seeding. DrawSlot and DrawCodeNumber are then fed chosen
// numbers through a ScriptedSource, which also counts how many were taken, and must throw
// ArithmeticError for numbers outside zero up to but not including one. CheckedProduct is tested
// by itself for which products it refuses. Its last test is built only where floating-point status
// flags are available.
class RandomSourceTest : public QObject {
    Q_OBJECT

private slots:
    void numbersLieInTheUnitIntervalOnA24BitGrid();
    void defaultSourcesRunTheSameSequence();
    void clockSeedsDifferFromEachOtherAndTheDefault();
    void slotsCoverZeroToFourteenEvenly();

    void drawSlot_data();
    void drawSlot();
    void drawCodeNumber_data();
    void drawCodeNumber();

    void faultyNumbersAreRefused_data();
    void faultyNumbersAreRefused();

    void checkedProduct_data();
    void checkedProduct();
#ifdef KOKORO_HAVE_FLOAT_STATUS_FLAGS
    // Where the floating point keeps status flags, flags raised before do not count.
    void checkedProductIgnoresEarlierFlags();
#endif
};

namespace {

// This is 1 - 2^-24, the top value of the 24-bit grid and the hardest case for both draws, since
// rounding up would leave the range.
constexpr float LargestBelowOne = 0x1.fffffep-1f;

// Advances the caller's source by eight numbers, so two sources can be compared only if both are
// at the same point in their sequence.
std::array<float, 8> firstNumbers(RandomSource& source) {
    std::array<float, 8> numbers{};
    for (float& number : numbers) {
        number = source.next();
    }
    return numbers;
}

} // namespace

void RandomSourceTest::numbersLieInTheUnitIntervalOnA24BitGrid() {
    RandomSource fixed;
    RandomSource seeded;
    seeded.seedFromClock();
    for (RandomSource* source : {&fixed, &seeded}) {
        // Both start at the wrong end of the interval, so the first number drawn replaces them.
        float smallest = 1.0f;
        float largest = 0.0f;
        for (int i = 0; i < 200000; ++i) {
            const float number = source->next();
            QVERIFY(number >= 0.0f);
            QVERIFY(number < 1.0f);
            // Multiplying by a power of two changes only the exponent and adds no rounding, so a
            // multiple of 2^-24 becomes a whole number here.
            const float scaled = number * 0x1p24f;
            QCOMPARE(scaled, std::floor(scaled));
            smallest = std::min(smallest, number);
            largest = std::max(largest, number);
        }
        // Of 200000 evenly spread numbers about 200 should fall below 0.001 and as many above
        // 0.999, so a source that misses either end shows up.
        QVERIFY(smallest < 0.001f);
        QVERIFY(largest > 0.999f);
    }
}

void RandomSourceTest::defaultSourcesRunTheSameSequence() {
    RandomSource first;
    RandomSource second;
    QVERIFY(firstNumbers(first) == firstNumbers(second));
}

void RandomSourceTest::clockSeedsDifferFromEachOtherAndTheDefault() {
    RandomSource fixed;
    RandomSource first;
    RandomSource second;
    // The two seeds are taken straight after each other, so the sources must differ even when the
    // clock has hardly moved.
    first.seedFromClock();
    second.seedFromClock();

    const auto fixedNumbers = firstNumbers(fixed);
    const auto firstSeeded = firstNumbers(first);
    const auto secondSeeded = firstNumbers(second);
    QVERIFY(firstSeeded != secondSeeded);
    QVERIFY(firstSeeded != fixedNumbers);
    QVERIFY(secondSeeded != fixedNumbers);
}

void RandomSourceTest::slotsCoverZeroToFourteenEvenly() {
    constexpr int Draws = 150000;
    RandomSource source;
    std::array<int, 15> counts{};
    for (int i = 0; i < Draws; ++i) {
        const int slot = DrawSlot(source);
        // The range is checked before the slot is used as an index into counts.
        QVERIFY(slot >= 0 && slot <= 14);
        ++counts[static_cast<std::size_t>(slot)];
    }
    for (int count : counts) {
        // An even spread gives 150000 / 15 = 10000 per slot. The standard deviation is about 97,
        // so a margin of 1000 leaves ample room for chance.
        QVERIFY2(count > 9000 && count < 11000, QByteArray::number(count).constData());
    }
}

void RandomSourceTest::drawSlot_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<int>("slot");

    // The expected slot is the number times 15, rounded down: 0.5 gives 7.5 and so slot 7.
    QTest::newRow("zero") << 0.0f << 0;
    QTest::newRow("negative zero") << -0.0f << 0;
    QTest::newRow("half") << 0.5f << 7;
    QTest::newRow("largest below one") << LargestBelowOne << 14;
    // This row and the next are neighbouring floats on either side of 1/15. The lower one times 15
    // is 1 - 2^-24, still slot 0; the upper one reaches slot 1.
    QTest::newRow("just below a fifteenth") << 0x1.11111p-4f << 0;
    QTest::newRow("just above a fifteenth") << 0x1.111112p-4f << 1;
    QTest::newRow("just below fourteen fifteenths") << 0x1.dddddcp-1f << 13;
    QTest::newRow("just above fourteen fifteenths") << 0x1.ddddep-1f << 14;
    QTest::newRow("one fifth") << 0.2f << 3;
}

void RandomSourceTest::drawSlot() {
    QFETCH(float, number);
    QFETCH(int, slot);

    // A second number is scripted so that the count below can show that one draw takes exactly one
    // number.
    ScriptedSource source{number, 0.0f};
    QCOMPARE(DrawSlot(source), slot);
    QCOMPARE(source.draws(), std::size_t(1));
}

void RandomSourceTest::drawCodeNumber_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<float>("codeNumber");

    QTest::newRow("zero") << 0.0f << 0.0f;
    QTest::newRow("half") << 0.5f << 50.0f;
    QTest::newRow("quarter") << 0.25f << 25.0f;
    // 0.1f is slightly more than a tenth; times 100 it is about 10.00000015, and the nearest float
    // is 10.
    QTest::newRow("a tenth rounds to ten") << 0.1f << 10.0f;
    // The exact product is about 99.999994. It lies between the floats 99.9999924 and 100 and is
    // nearer to the lower one.
    QTest::newRow("largest below one stays below a hundred")
        << LargestBelowOne << 99.99999237060546875f;
}

void RandomSourceTest::drawCodeNumber() {
    QFETCH(float, number);
    QFETCH(float, codeNumber);

    ScriptedSource source{number, 0.0f};
    const float drawn = DrawCodeNumber(source);
    QCOMPARE(drawn, codeNumber);
    // QCOMPARE allows floats a small relative difference, so 100 would pass the comparison above;
    // this check is strict.
    QVERIFY(drawn < 100.0f);
    QCOMPARE(source.draws(), std::size_t(1));
}

void RandomSourceTest::faultyNumbersAreRefused_data() {
    QTest::addColumn<float>("number");

    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity();
    QTest::newRow("negative infinity") << -std::numeric_limits<float>::infinity();
    // One is the first value past the upper end and the smallest negative the first below zero.
    // Negative zero is not listed, because drawSlot_data accepts it as slot 0.
    QTest::newRow("one") << 1.0f;
    QTest::newRow("negative") << -0.1f;
    QTest::newRow("two") << 2.0f;
    QTest::newRow("smallest negative") << -std::numeric_limits<float>::denorm_min();
    QTest::newRow("largest float") << std::numeric_limits<float>::max();
}

void RandomSourceTest::faultyNumbersAreRefused() {
    QFETCH(float, number);

    using Draw = void (*)(RandomSource&);
    // Lambdas without captures convert to plain function pointers, and dropping the results gives
    // both draws the same type.
    const Draw draws[] = {[](RandomSource& source) { DrawSlot(source); },
                          [](RandomSource& source) { DrawCodeNumber(source); }};
    for (Draw draw : draws) {
        // A new source per draw, so that the count starts afresh.
        ScriptedSource source{number, 0.0f};
        try {
            draw(source);
            QFAIL("a faulty number was accepted");
        } catch (const std::exception& error) {
            // typeid on a reference gives the type of the object thrown, so even a class derived
            // from ArithmeticError would fail here.
            QCOMPARE(typeid(error), typeid(ArithmeticError));
            QVERIFY(std::strlen(error.what()) > 0);
        }
        // The number counts as taken even when it is refused.
        QCOMPARE(source.draws(), std::size_t(1));
    }
}

void RandomSourceTest::checkedProduct_data() {
    QTest::addColumn<double>("multiplicand");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("product");

    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("ordinary") << 0.5 << 15.0 << false << 7.5;
    QTest::newRow("inexact is fine") << 0.1 << 3.0 << false << 0.1 * 3.0;
    // The true product, 1e-600, is too small for a double and becomes zero, which is accepted;
    // 1e308 times 15 is too large and is refused.
    QTest::newRow("underflow is fine") << 1e-300 << 1e-300 << false << 0.0;
    QTest::newRow("overflow") << 1e308 << 15.0 << true << 0.0;
    QTest::newRow("infinity times zero") << infinity << 0.0 << true << 0.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::signaling_NaN() << 100.0 << true
                                  << 0.0;
}

void RandomSourceTest::checkedProduct() {
    QFETCH(double, multiplicand);
    QFETCH(double, multiplier);
    QFETCH(bool, refused);
    QFETCH(double, product);

    if (refused) {
        // The product column of refused rows is a filler that is never compared.
        QVERIFY_THROWS_EXCEPTION(ArithmeticError, CheckedProduct(multiplicand, multiplier));
    } else {
        QCOMPARE(CheckedProduct(multiplicand, multiplier), product);
    }
}

#ifdef KOKORO_HAVE_FLOAT_STATUS_FLAGS
void RandomSourceTest::checkedProductIgnoresEarlierFlags() {
    // Status flags stay set until cleared, so a check that merely read them after multiplying
    // would refuse the harmless 7.5 below.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    QCOMPARE(CheckedProduct(0.5, 15.0), 7.5);
}
#endif

QTEST_GUILESS_MAIN(RandomSourceTest)
#include "tst_random_source.moc"
