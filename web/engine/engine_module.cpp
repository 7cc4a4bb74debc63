// The engine as the web page calls it: one diagnosis from the names and the three choices,
// from the page's own source or from the draws of an earlier one.
#include "diagnosis.h"

#include <emscripten/bind.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The page's one source, seeded from the clock when the page loads the module, as the desktop
// program seeds its own at start; every diagnosis of the page draws from it.
kokoro::engine::RandomSource& pageSource() {
    static kokoro::engine::RandomSource source = [] {
        kokoro::engine::RandomSource seeded;
        seeded.seedFromClock();
        return seeded;
    }();
    return source;
}

// Plays back given numbers, so that a test can hold the page's texts against the desktop's
// for the same draws.
class GivenSource : public kokoro::engine::RandomSource {
public:
    explicit GivenSource(std::vector<float> numbers) : numbers_(std::move(numbers)) {}
    float next() override { return next_ < numbers_.size() ? numbers_[next_++] : 0.0f; }

private:
    std::vector<float> numbers_;
    std::size_t next_ = 0;
};

// The page's source makes its numbers as whole multiples of 2^-24, and a diagnosis's draws are
// kept as those whole numbers, each below 2^24: four of them give its texts again.
constexpr int DrawBits = 24;

// Hands on the numbers of another source and keeps each as its whole number of 2^-24.
class RecordingSource : public kokoro::engine::RandomSource {
public:
    explicit RecordingSource(kokoro::engine::RandomSource& from) : from_(from) {}
    float next() override {
        const float number = from_.next();
        draws_.push_back(static_cast<std::uint32_t>(std::ldexp(number, DrawBits)));
        return number;
    }
    const std::vector<std::uint32_t>& draws() const { return draws_; }

private:
    kokoro::engine::RandomSource& from_;
    std::vector<std::uint32_t> draws_;
};

// Plays back the whole numbers that a RecordingSource kept. One of 2^24 or more makes a number
// of 1 or more, which the engine refuses as it refuses any source's.
class DrawnSource : public kokoro::engine::RandomSource {
public:
    explicit DrawnSource(std::vector<std::uint32_t> draws) : draws_(std::move(draws)) {}
    float next() override {
        return next_ < draws_.size() ? std::ldexp(static_cast<float>(draws_[next_++]), -DrawBits)
                                     : 0.0f;
    }

private:
    std::vector<std::uint32_t> draws_;
    std::size_t next_ = 0;
};

// A choice is an option's index; anything else is no choice, as the engine takes it.
template <typename Choice> std::optional<Choice> choice(int index, int count) {
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    return static_cast<Choice>(index);
}

kokoro::engine::Profile profileOf(const std::u16string& surname, const std::u16string& givenName,
                                  int gender, int leaning, int temperament) {
    return {surname, givenName, choice<kokoro::engine::Gender>(gender, 3),
            choice<kokoro::engine::Leaning>(leaning, 5),
            choice<kokoro::engine::Temperament>(temperament, 5)};
}

// The five texts in the result window's order, each as its UTF-16 code units, or an empty list
// when a draw went wrong. Code units and not strings: embind's own conversion of a returned
// string turns a lone surrogate, which a typed name may hold, into U+FFFD once the text is
// longer than 16 code units; engine-texts.js makes the strings.
emscripten::val texts(const kokoro::engine::Profile& profile,
                      kokoro::engine::RandomSource& source) {
    emscripten::val list = emscripten::val::array();
    kokoro::engine::Diagnosis d;
    try {
        d = kokoro::engine::Diagnose(profile, source);
    } catch (const kokoro::engine::ArithmeticError&) {
        return list;
    }
    for (const std::u16string* text :
         {&d.fullName, &d.nickname, &d.specialMove, &d.codeName, &d.saying}) {
        const auto* units = reinterpret_cast<const std::uint16_t*>(text->data());
        list.call<void>("push", emscripten::val::global("Uint16Array")
                                    .new_(emscripten::typed_memory_view(text->size(), units)));
    }
    return list;
}

// The texts from the page's own source, with the draws they took, as { texts, draws }.
emscripten::val diagnose(const std::u16string& surname, const std::u16string& givenName, int gender,
                         int leaning, int temperament) {
    RecordingSource source(pageSource());
    emscripten::val diagnosed = emscripten::val::object();
    diagnosed.set("texts",
                  texts(profileOf(surname, givenName, gender, leaning, temperament), source));
    diagnosed.set("draws", emscripten::val::array(source.draws()));
    return diagnosed;
}

emscripten::val diagnoseFromDraws(const std::u16string& surname, const std::u16string& givenName,
                                  int gender, int leaning, int temperament,
                                  const emscripten::val& draws) {
    DrawnSource source(emscripten::vecFromJSArray<std::uint32_t>(draws));
    return texts(profileOf(surname, givenName, gender, leaning, temperament), source);
}

emscripten::val diagnoseWithDraws(const std::u16string& surname, const std::u16string& givenName,
                                  int gender, int leaning, int temperament,
                                  const emscripten::val& draws) {
    GivenSource source(emscripten::vecFromJSArray<float>(draws));
    return texts(profileOf(surname, givenName, gender, leaning, temperament), source);
}

} // namespace

EMSCRIPTEN_BINDINGS(kokoro_engine) {
    emscripten::function("diagnoseUnits", &diagnose);
    emscripten::function("diagnoseUnitsFromDraws", &diagnoseFromDraws);
    emscripten::function("diagnoseUnitsWithDraws", &diagnoseWithDraws);
    // Seeds the page's source now rather than at the first diagnosis.
    emscripten::function(
        "seedFromClock", +[] { pageSource(); });
}
