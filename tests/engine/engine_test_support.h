// Helpers shared by the engine's tests: the scripted random source, text conversions, choices.
#pragma once

#include "diagnosis.h"
#include "scripted_source.h"
#include "text_conversion.h"

#include <QMetaType>

#include <optional>

namespace kokoro::testing {

// Choices travel through test tables as option indexes, -1 standing for none.
template <typename Choice> std::optional<Choice> choiceFromIndex(int index) {
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<Choice>(index);
}

// What the input window holds when it opens.
inline engine::Profile openingProfile() {
    using namespace engine;
    return Profile{u"奈々篠", u"権兵衛", Gender::Male, Leaning::Athletic, Temperament::HotTempered};
}

} // namespace kokoro::testing

Q_DECLARE_METATYPE(kokoro::engine::Leaning)
