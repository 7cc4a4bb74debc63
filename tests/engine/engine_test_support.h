// Helpers shared by the engine's tests: a scripted random source and text conversions.
#pragma once

#include "diagnosis.h"

#include <QMetaType>
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kokoro::testing {

// A random source that returns a fixed list of numbers and counts how many it gave.
class ScriptedSource : public RandomSource {
public:
    ScriptedSource(std::initializer_list<float> numbers) : numbers_(numbers) {}
    explicit ScriptedSource(std::vector<float> numbers) : numbers_(std::move(numbers)) {}

    float next() override {
        if (draws_ >= numbers_.size()) {
            throw std::logic_error("the scripted source ran out of numbers");
        }
        return numbers_[draws_++];
    }

    std::size_t draws() const { return draws_; }

private:
    std::vector<float> numbers_;
    std::size_t draws_ = 0;
};

inline QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

inline std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

// Choices travel through test tables as option indexes, -1 standing for none.
template <typename Choice> std::optional<Choice> choiceFromIndex(int index) {
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<Choice>(index);
}

// What the input window holds when it opens.
inline Profile openingProfile() {
    return Profile{u"奈々篠", u"権兵衛", Gender::Male, Leaning::Athletic, Temperament::HotTempered};
}

} // namespace kokoro::testing

Q_DECLARE_METATYPE(kokoro::Leaning)
