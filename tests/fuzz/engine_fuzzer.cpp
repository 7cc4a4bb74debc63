// The engine's fuzz target: a profile and four random numbers read from raw bytes, checked against
// what the engine promises for every diagnosis, catalogue entry and draw.
//
// Input layout (little endian; missing bytes read as zero):
//   2 bytes   the surname's length in UTF-16 units
//   3 bytes   gender, leaning, temperament: 0xFF is none, any other byte is the value as a signed
//             byte, so values beyond the options reach the engine too
//   16 bytes  four single-precision numbers for the random source, as raw bits
//   the rest  the surname's units, then the given name's units (any 16-bit values, lone
//             surrogates included)
#include "diagnosis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

using namespace kokoro::engine;

namespace {

[[noreturn]] void failCheck(const char* condition, int line) {
    std::fprintf(stderr, "engine_fuzzer.cpp:%d: broken promise: %s\n", line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void() : failCheck(#condition, __LINE__))

// Reads the input front to back; past its end every byte is zero.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    std::uint16_t unit() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

    std::uint32_t word() {
        const std::uint32_t low = unit();
        return low | static_cast<std::uint32_t>(unit()) << 16;
    }

    // Up to count units, fewer when the input ends first.
    std::u16string units(std::size_t count) {
        count = std::min(count, (size_ - position_) / 2);
        std::u16string text(count, u'\0');
        for (char16_t& unit : text) {
            unit = static_cast<char16_t>(this->unit());
        }
        return text;
    }

    std::u16string rest() { return units(SIZE_MAX); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

template <typename Choice> std::optional<Choice> choiceFrom(std::uint8_t byte) {
    if (byte == 0xFF) {
        return std::nullopt;
    }
    return static_cast<Choice>(static_cast<std::int8_t>(byte));
}

struct FuzzCase {
    Profile profile;
    std::array<float, 4> numbers{};
};

FuzzCase readCase(const std::uint8_t* data, std::size_t size) {
    ByteReader reader(data, size);
    FuzzCase fuzzCase;
    const std::size_t surnameLength = reader.unit();
    fuzzCase.profile.gender = choiceFrom<Gender>(reader.byte());
    fuzzCase.profile.leaning = choiceFrom<Leaning>(reader.byte());
    fuzzCase.profile.temperament = choiceFrom<Temperament>(reader.byte());
    for (float& number : fuzzCase.numbers) {
        number = std::bit_cast<float>(reader.word());
    }
    fuzzCase.profile.surname = reader.units(surnameLength);
    fuzzCase.profile.givenName = reader.rest();
    return fuzzCase;
}

// Gives the four fuzzed numbers, then 0.5 for any further draw, and counts every draw.
class FuzzedSource : public RandomSource {
public:
    template <std::size_t N> explicit FuzzedSource(const std::array<float, N>& numbers) {
        std::copy(numbers.begin(), numbers.end(), numbers_.begin());
        count_ = N;
    }

    float next() override {
        const float number = draws_ < count_ ? numbers_[draws_] : 0.5f;
        ++draws_;
        return number;
    }

    std::size_t draws() const { return draws_; }

private:
    std::array<float, 4> numbers_{};
    std::size_t count_ = 0;
    std::size_t draws_ = 0;
};

bool isUnitNumber(float number) {
    return std::isfinite(number) && number >= 0.0f && number < 1.0f;
}

// The slot and the code number as the draws are defined: the product taken in double
// precision, then cut to a whole number or rounded once to single precision.
int slotFor(float number) {
    return static_cast<int>(static_cast<double>(number) * 15.0);
}
float codeNumberFor(float number) {
    return static_cast<float>(static_cast<double>(number) * 100.0);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Characters in a text: a surrogate pair is one, a lone surrogate is one too.
std::size_t characterCount(std::u16string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++characters) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        }
    }
    return characters;
}

// True when the text cut at the position leaves a surrogate pair in two halves.
bool splitsPair(std::u16string_view text, std::size_t position) {
    return position > 0 && position < text.size() && isHighSurrogate(text[position - 1]) &&
           isLowSurrogate(text[position]);
}

void checkFirstTwo(std::u16string_view name) {
    const std::u16string firstTwo = FirstTwo(name);
    FUZZ_CHECK(name.starts_with(firstTwo));
    FUZZ_CHECK(!splitsPair(name, firstTwo.size()));
    FUZZ_CHECK(characterCount(firstTwo) == std::min<std::size_t>(2, characterCount(name)));
}

void checkSignedNumberText(float number) {
    const std::u16string text = SignedNumberText(number);
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text[0] == (number < 0.0f ? u'-' : u' '));
    const std::u16string_view digits = std::u16string_view(text).substr(1);
    if (std::isnan(number)) {
        FUZZ_CHECK(digits == u"nan");
        return;
    }
    if (std::isinf(number)) {
        FUZZ_CHECK(digits == u"inf");
        return;
    }
    FUZZ_CHECK(!digits.empty() && digits.size() < 64);
    FUZZ_CHECK(std::all_of(digits.begin(), digits.end(), [](char16_t unit) {
        return (unit >= u'0' && unit <= u'9') || unit == u'.';
    }));
    // The digits read back as the same number.
    char narrow[64];
    std::copy(digits.begin(), digits.end(), narrow);
    float readBack = -1.0f;
    const auto [end, error] =
        std::from_chars(narrow, narrow + digits.size(), readBack, std::chars_format::fixed);
    FUZZ_CHECK(error == std::errc() && end == narrow + digits.size());
    FUZZ_CHECK(readBack == std::fabs(number));
}

// Names of private-use characters, which no catalogue text holds: where they land in a composed
// text shows which part of which name an entry uses.
constexpr std::u16string_view ProbeSurname = u"\uE000\uE001\uE002";
constexpr std::u16string_view ProbeGivenName = u"\uE010\uE011\uE012";

bool isProbeUnit(char16_t unit) {
    return unit >= 0xE000 && unit <= 0xE012;
}

// The probe's text with the user's names put where the probe names stand: whole names for whole
// probe names, FirstTwo for their first two characters. Empty when a probe name was cut any
// other way.
std::optional<std::u16string> withNames(std::u16string_view probeText, const Profile& profile) {
    std::u16string text;
    for (std::size_t i = 0; i < probeText.size();) {
        const std::u16string_view rest = probeText.substr(i);
        if (!isProbeUnit(rest[0])) {
            text += rest[0];
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [probe, name] : {std::pair{ProbeSurname, &profile.surname},
                                          std::pair{ProbeGivenName, &profile.givenName}}) {
            if (rest.starts_with(probe)) {
                text += *name;
                i += probe.size();
                matched = true;
                break;
            }
            if (rest.starts_with(probe.substr(0, 2))) {
                text += FirstTwo(*name);
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched) {
            return std::nullopt;
        }
    }
    return text;
}

using Composer = std::function<std::u16string(const Profile&)>;

// Composes with the user's names and with the probe names under the same choices, and checks that
// the names went in exactly as typed: whole, or as FirstTwo, with nothing trimmed or added.
// Returns the text composed with the probe names.
std::u16string checkNamesSplicedWhole(const Composer& compose, const Profile& profile) {
    Profile probe = profile;
    probe.surname = ProbeSurname;
    probe.givenName = ProbeGivenName;
    std::u16string probeText = compose(probe);
    const std::optional<std::u16string> expected = withNames(probeText, profile);
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(compose(profile) == *expected);
    return probeText;
}

// Slots the draw gives, the entries held beyond them, and slots no table holds.
constexpr std::array ProbedSlots{INT_MIN, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,    9,
                                 10,      11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1000, INT_MAX};

// The catalogues drawn by one slot alone: every slot the draw gives (0 to 14) has a text; the
// slots past those that the catalogue holds have none.
struct SlotCatalogue {
    std::u16string (*textFor)(const Profile&, int slot);
    int lastHeldSlot;
};
constexpr SlotCatalogue SlotCatalogues[] = {{&nicknameFor, 18}, {&sayingFor, 15}};

void checkSlotCatalogues(const Profile& profile) {
    for (const SlotCatalogue& catalogue : SlotCatalogues) {
        for (const int slot : ProbedSlots) {
            const auto compose = [&catalogue, slot](const Profile& p) {
                return catalogue.textFor(p, slot);
            };
            const std::u16string probeText = checkNamesSplicedWhole(compose, profile);
            if (slot >= 0 && slot <= 14) {
                FUZZ_CHECK(!probeText.empty());
            }
            if (slot < 0 || slot > catalogue.lastHeldSlot) {
                FUZZ_CHECK(probeText.empty());
            }
        }
    }
}

void checkSpecialMoves(const Profile& profile, Leaning leaning) {
    const bool heldLeaning = static_cast<int>(leaning) >= 0 && static_cast<int>(leaning) <= 4;
    for (const int slot : ProbedSlots) {
        const auto compose = [leaning, slot](const Profile& p) {
            return specialMoveFor(p, leaning, slot);
        };
        const std::u16string probeText = checkNamesSplicedWhole(compose, profile);
        if (heldLeaning && slot >= 0 && slot <= 14) {
            FUZZ_CHECK(!probeText.empty());
        }
        if (!heldLeaning || slot < 0 || slot > 15) {
            FUZZ_CHECK(probeText.empty());
        }
    }
}

void checkCodeName(const Profile& profile, float number) {
    const auto compose = [number](const Profile& p) { return codeNameFor(p, number); };
    const std::u16string probeText = checkNamesSplicedWhole(compose, profile);
    const std::u16string numberText = SignedNumberText(number);
    const std::u16string probeThenNumber = std::u16string(ProbeSurname) + numberText;
    // The surname once and whole, the number text last.
    const std::size_t surnameAt = probeText.find(ProbeSurname);
    FUZZ_CHECK(surnameAt != std::u16string::npos);
    FUZZ_CHECK(probeText.find(ProbeSurname, surnameAt + 1) == std::u16string::npos);
    FUZZ_CHECK(probeText.find(ProbeGivenName.substr(0, 1)) == std::u16string::npos);
    FUZZ_CHECK(probeText.ends_with(numberText));
    if (!profile.leaning) {
        FUZZ_CHECK(probeText.starts_with(ProbeSurname));
    }
    if (!profile.temperament) {
        FUZZ_CHECK(probeText.ends_with(probeThenNumber));
    }
    if (!profile.leaning && !profile.temperament) {
        FUZZ_CHECK(probeText == probeThenNumber);
    }
}

// Runs a draw on a source of one number: a number in [0, 1) gives a result, any other the
// engine's ArithmeticError; either way exactly one number is taken.
template <typename Draw>
std::optional<std::invoke_result_t<Draw, RandomSource&>> drawOnce(Draw draw, float number) {
    FuzzedSource source(std::array{number});
    try {
        auto result = draw(source);
        FUZZ_CHECK(source.draws() == 1);
        FUZZ_CHECK(isUnitNumber(number));
        return result;
    } catch (const ArithmeticError&) {
        FUZZ_CHECK(source.draws() == 1);
        FUZZ_CHECK(!isUnitNumber(number));
        return std::nullopt;
    }
}

void checkDraws(float number) {
    if (const auto slot = drawOnce(DrawSlot, number)) {
        FUZZ_CHECK(*slot >= 0 && *slot <= 14);
        FUZZ_CHECK(*slot == slotFor(number));
    }
    if (const auto codeNumber = drawOnce(DrawCodeNumber, number)) {
        FUZZ_CHECK(*codeNumber >= 0.0f && *codeNumber < 100.0f);
        FUZZ_CHECK(*codeNumber == codeNumberFor(number));
    }
}

void checkCheckedProduct(double multiplicand, double multiplier) {
    const double product = multiplicand * multiplier;
    const bool finiteOperands = std::isfinite(multiplicand) && std::isfinite(multiplier);
    try {
        const double checked = CheckedProduct(multiplicand, multiplier);
        FUZZ_CHECK(!finiteOperands || std::isfinite(product));
        FUZZ_CHECK(std::bit_cast<std::uint64_t>(checked) == std::bit_cast<std::uint64_t>(product) ||
                   (std::isnan(checked) && std::isnan(product)));
    } catch (const ArithmeticError&) {
        // An overflow, or an invalid operation on an infinity or a signalling NaN.
        FUZZ_CHECK(!finiteOperands || !std::isfinite(product));
    }
}

void checkDiagnose(const FuzzCase& fuzzCase) {
    const Profile& profile = fuzzCase.profile;
    const auto& numbers = fuzzCase.numbers;
    FuzzedSource source(numbers);
    const auto firstFault = std::find_if_not(numbers.begin(), numbers.end(), isUnitNumber);
    if (firstFault != numbers.end()) {
        bool refused = false;
        try {
            Diagnose(profile, source);
        } catch (const ArithmeticError&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        // It stops at the faulty number and draws nothing after it.
        FUZZ_CHECK(source.draws() == static_cast<std::size_t>(firstFault - numbers.begin()) + 1);
        return;
    }

    const Diagnosis diagnosis = Diagnose(profile, source);
    FUZZ_CHECK(source.draws() == 4);
    FUZZ_CHECK(diagnosis.fullName == profile.surname + u' ' + profile.givenName);
    FUZZ_CHECK(diagnosis.nickname == nicknameFor(profile, slotFor(numbers[0])));
    FUZZ_CHECK(diagnosis.specialMove == specialMoveFor(profile,
                                                       profile.leaning.value_or(Leaning::Athletic),
                                                       slotFor(numbers[1])));
    FUZZ_CHECK(diagnosis.codeName == codeNameFor(profile, codeNumberFor(numbers[2])));
    FUZZ_CHECK(diagnosis.codeName.ends_with(SignedNumberText(codeNumberFor(numbers[2]))));
    FUZZ_CHECK(SignedNumberText(codeNumberFor(numbers[2]))[0] == u' ');
    FUZZ_CHECK(diagnosis.saying == sayingFor(profile, slotFor(numbers[3])));
}

void checkCase(const FuzzCase& fuzzCase) {
    const Profile& profile = fuzzCase.profile;
    checkDiagnose(fuzzCase);

    checkFirstTwo(profile.surname);
    checkFirstTwo(profile.givenName);
    checkSlotCatalogues(profile);
    for (const Leaning leaning :
         {Leaning::Athletic, Leaning::Brainy, Leaning::Comic, Leaning::Rich, Leaning::Idol}) {
        checkSpecialMoves(profile, leaning);
    }
    if (profile.leaning) {
        checkSpecialMoves(profile, *profile.leaning);
    }

    for (const float number : fuzzCase.numbers) {
        checkSignedNumberText(number);
        checkCodeName(profile, number);
        checkDraws(number);
    }
    const auto& numbers = fuzzCase.numbers;
    checkCheckedProduct(std::bit_cast<double>(std::array{numbers[0], numbers[1]}),
                        std::bit_cast<double>(std::array{numbers[2], numbers[3]}));
    checkCheckedProduct(numbers[0], numbers[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        checkCase(readCase(data, size));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "engine_fuzzer.cpp: unexpected error: %s\n", error.what());
        std::abort();
    }
    return 0;
}
