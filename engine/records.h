// The records of one diagnosis and the choices that shape it.
#pragma once

#include <optional>
#include <string>

namespace kokoro::engine {

// The values are the indexes of the options in the input window's groups.
enum class Gender { Male, Okama, Female };
enum class Leaning { Athletic, Brainy, Comic, Rich, Idol };
enum class Temperament { HotTempered, Optimistic, Pessimistic, Sensitive, Insensitive };

// The inputs of one diagnosis, exactly as the user typed and picked them.
struct Profile {
    std::u16string surname, givenName;
    std::optional<Gender> gender;
    std::optional<Leaning> leaning;
    std::optional<Temperament> temperament;
};

// The five texts of one diagnosis, in the order the result window shows them.
struct Diagnosis {
    std::u16string fullName, nickname, specialMove, codeName, saying;

    bool operator==(const Diagnosis&) const = default;
};

} // namespace kokoro::engine
