// The engine as the web page calls it: one diagnosis from the names and the three choices.
#include "diagnosis.h"

#include <emscripten/bind.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The page's one source, seeded from the clock when the page loads the module, as the desktop
// program seeds its own at start; every diagnosis of the page draws from it.
kokoro::RandomSource& pageSource() {
    static kokoro::RandomSource source = [] {
        kokoro::RandomSource seeded;
        seeded.seedFromClock();
        return seeded;
    }();
    return source;
}

// Plays back given numbers, so that a test can hold the page's texts against the desktop's
// for the same draws.
class GivenSource : public kokoro::RandomSource {
public:
    explicit GivenSource(std::vector<float> numbers) : numbers_(std::move(numbers)) {}
    float next() override { return next_ < numbers_.size() ? numbers_[next_++] : 0.0f; }

private:
    std::vector<float> numbers_;
    std::size_t next_ = 0;
};

// A choice is an option's index; anything else is no choice, as the engine takes it.
template <typename Choice> std::optional<Choice> choice(int index, int count) {
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    return static_cast<Choice>(index);
}

kokoro::Profile profileOf(const std::u16string& surname, const std::u16string& givenName,
                          int gender, int leaning, int temperament) {
    return {surname, givenName, choice<kokoro::Gender>(gender, 3),
            choice<kokoro::Leaning>(leaning, 5), choice<kokoro::Temperament>(temperament, 5)};
}

// The five texts in the result window's order, each as its UTF-16 code units, or an empty list
// when a draw went wrong. Code units and not strings: embind's own conversion of a returned
// string turns a lone surrogate, which a typed name may hold, into U+FFFD once the text is
// longer than 16 code units; engine-texts.js makes the strings.
emscripten::val texts(const kokoro::Profile& profile, kokoro::RandomSource& source) {
    emscripten::val list = emscripten::val::array();
    kokoro::Diagnosis d;
    try {
        d = kokoro::Diagnose(profile, source);
    } catch (const kokoro::ArithmeticError&) {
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

emscripten::val diagnose(const std::u16string& surname, const std::u16string& givenName, int gender,
                         int leaning, int temperament) {
    return texts(profileOf(surname, givenName, gender, leaning, temperament), pageSource());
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
    emscripten::function("diagnoseUnitsWithDraws", &diagnoseWithDraws);
    // Seeds the page's source now rather than at the first diagnosis.
    emscripten::function(
        "seedFromClock", +[] { pageSource(); });
}
