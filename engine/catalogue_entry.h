// The form of a catalogue entry: a leading text, a part of the user's name, a trailing text.
#pragma once

#include "records.h"

#include <string>
#include <string_view>

namespace kokoro::engine {

// Which part of the user's name an entry puts between its two texts.
enum class NamePart {
    None,
    Surname,
    GivenName,
    FirstTwoOfSurname,
    FirstTwoOfGivenName,
    SurnameThenGivenName,
};

struct CatalogueEntry {
    std::u16string_view leading;
    NamePart name = NamePart::None;
    std::u16string_view trailing;
};

// The leading text, the name part taken from the profile and the trailing text,
// joined with nothing between them.
std::u16string Compose(const CatalogueEntry&, const Profile&);

} // namespace kokoro::engine
