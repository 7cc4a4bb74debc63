// The desktop engine's five texts for given names, choices and draws, for the web page's
// engine test to compare with the page's module.
//
// Reads one case a line from standard input: surname and given name as hexadecimal UTF-16
// code units ("-" for an empty name), the three choice indexes (-1 for none) and the four
// draws as the hexadecimal bits of single-precision numbers. Writes one line a case: the five
// texts in the same hexadecimal form, or "ArithmeticError" when a draw was refused.
#include "diagnosis.h"
#include "scripted_source.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::u16string fromHex(const std::string& hex) {
    std::u16string text;
    if (hex == "-") {
        return text;
    }
    for (std::size_t position = 0; position + 4 <= hex.size(); position += 4) {
        text.push_back(static_cast<char16_t>(std::stoul(hex.substr(position, 4), nullptr, 16)));
    }
    return text;
}

std::string toHex(const std::u16string& text) {
    if (text.empty()) {
        return "-";
    }
    std::string hex;
    char unit[5];
    for (const char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

template <typename Choice> std::optional<Choice> choice(int index, int count) {
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    return static_cast<Choice>(index);
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string surname, givenName;
        int gender = 0, leaning = 0, temperament = 0;
        fields >> surname >> givenName >> gender >> leaning >> temperament;
        std::vector<float> draws;
        std::string bits;
        while (fields >> bits) {
            draws.push_back(
                std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16))));
        }
        const kokoro::engine::Profile profile{fromHex(surname), fromHex(givenName),
                                              choice<kokoro::engine::Gender>(gender, 3),
                                              choice<kokoro::engine::Leaning>(leaning, 5),
                                              choice<kokoro::engine::Temperament>(temperament, 5)};
        auto source = kokoro::testing::ScriptedSource::thenZeros();
        for (const float draw : draws) {
            source.push({draw});
        }
        try {
            const kokoro::engine::Diagnosis d = kokoro::engine::Diagnose(profile, source);
            std::cout << toHex(d.fullName) << ' ' << toHex(d.nickname) << ' '
                      << toHex(d.specialMove) << ' ' << toHex(d.codeName) << ' ' << toHex(d.saying)
                      << '\n';
        } catch (const kokoro::engine::ArithmeticError&) {
            std::cout << "ArithmeticError\n";
        }
    }
    return 0;
}
