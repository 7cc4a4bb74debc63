// Tests that floats are written the same, code point for code point, by std::to_chars and by the
// C library's printf where a standard library has no float std::to_chars (the browser build).
#include "float_chars.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifdef KOKORO_HAVE_FLOAT_TO_CHARS
#include <charconv>
#endif

using namespace kokoro::engine;

namespace {

using Writer = char* (*)(char*, char*, float);

std::string written(Writer write, float number) {
    char text[FloatCharsCapacity];
    return std::string(text, write(text, text + sizeof text, number));
}

// The numbers that both ways must write alike: code numbers sampled across the whole range of
// the source, floats of every exponent, the powers of two with their neighbours (where the
// floats below lie closer than those above), and the extremes.
std::vector<float> manyDraws() {
    std::vector<float> numbers;
    constexpr std::uint32_t SourceSteps = 1u << 24;
    for (std::uint32_t step = 0; step < SourceSteps; step += 509) {
        numbers.push_back(static_cast<float>(std::ldexp(double(step), -24) * 100.0));
    }
    numbers.push_back(static_cast<float>(std::ldexp(double(SourceSteps - 1), -24) * 100.0));
    std::mt19937 bits(20240601);
    while (numbers.size() < 60000) {
        const std::uint32_t pattern = bits();
        float number = 0;
        std::memcpy(&number, &pattern, sizeof number);
        if (std::isfinite(number)) {
            numbers.push_back(number);
        }
    }
    for (int exponent = -149; exponent < 128; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        numbers.push_back(power);
        numbers.push_back(std::nextafter(power, 0.0f));
        numbers.push_back(std::nextafter(power, std::numeric_limits<float>::infinity()));
    }
    return numbers;
}

// A digest of everything a way writes for manyDraws() in fixed form.
std::uint64_t digest(Writer write) {
    std::uint64_t hash = 14695981039346656037u;
    for (float number : manyDraws()) {
        for (char c : written(write, number) + '\n') {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        }
    }
    return hash;
}

} // namespace

class FloatCharsTest : public QObject {
    Q_OBJECT

private slots:
    void bothForms_data();
    void bothForms();
#ifdef KOKORO_HAVE_FLOAT_TO_CHARS
    // Where the standard library writes floats itself, the C library's way writes the same.
    void manyDrawsAsTheStandardLibrary();
#endif
    void manyDrawsAsTheNativeBuild();
};

void FloatCharsTest::bothForms_data() {
    QTest::addColumn<float>("number");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("shortest");

    QTest::newRow("code number") << 50.0f << "50"
                                 << "50";
    QTest::newRow("largest code number") << 99.99999237060546875f << "99.99999"
                                         << "99.99999";
    QTest::newRow("tenth") << 0.1f << "0.1"
                           << "0.1";
    QTest::newRow("fraction") << 123.456f << "123.456"
                              << "123.456";
    QTest::newRow("zero") << 0.0f << "0"
                          << "0";
    QTest::newRow("negative zero") << -0.0f << "-0"
                                   << "-0";
    QTest::newRow("small") << 1e-5f << "0.00001"
                           << "1e-05";
    QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min()
                                        << "0.000000000000000000000000000000000000000000001"
                                        << "1e-45";
    QTest::newRow("first gapped whole number") << 16777216.0f << "16777216"
                                               << "16777216";
    QTest::newRow("whole number written exactly") << 123456789.0f << "123456792"
                                                  << "123456792";
    QTest::newRow("round ten million") << 3e7f << "30000000"
                                       << "3e+07";
    QTest::newRow("ten billion") << 1e10f << "10000000000"
                                 << "1e+10";
    QTest::newRow("large") << 1e30f << "1000000015047466219876688855040"
                           << "1e+30";
    QTest::newRow("largest float")
        << std::numeric_limits<float>::max() << "340282346638528859811704183484516925440"
        << "3.4028235e+38";
    QTest::newRow("negative") << -1.5f << "-1.5"
                              << "-1.5";
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "inf"
                              << "inf";
    QTest::newRow("negative infinity") << -std::numeric_limits<float>::infinity() << "-inf"
                                       << "-inf";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "nan"
                                  << "nan";
}

void FloatCharsTest::bothForms() {
    QFETCH(float, number);
    QFETCH(QString, fixed);
    QFETCH(QString, shortest);

    QCOMPARE(QString::fromStdString(written(PortableShortestFixedChars, number)), fixed);
    QCOMPARE(QString::fromStdString(written(PortableShortestChars, number)), shortest);
    QCOMPARE(QString::fromStdString(written(ShortestFixedChars, number)), fixed);
    QCOMPARE(QString::fromStdString(written(ShortestChars, number)), shortest);
}

#ifdef KOKORO_HAVE_FLOAT_TO_CHARS
void FloatCharsTest::manyDrawsAsTheStandardLibrary() {
    const auto fixed = [](char* first, char* last, float number) {
        return std::to_chars(first, last, number, std::chars_format::fixed).ptr;
    };
    const auto shortest = [](char* first, char* last, float number) {
        return std::to_chars(first, last, number).ptr;
    };
    for (float number : manyDraws()) {
        const QByteArray shown = QByteArray::number(number, 'a');
        QVERIFY2(written(PortableShortestFixedChars, number) == written(fixed, number), shown);
        QVERIFY2(written(PortableShortestChars, number) == written(shortest, number), shown);
    }
}
#endif

// What the native build's std::to_chars writes for manyDraws(), as a digest: the browser
// build's C library must write the very same.
void FloatCharsTest::manyDrawsAsTheNativeBuild() {
    constexpr std::uint64_t NativeDigest = 7334986891959022872u;
    QCOMPARE(digest(ShortestFixedChars), NativeDigest);
}

QTEST_GUILESS_MAIN(FloatCharsTest)
#include "tst_float_chars.moc"
