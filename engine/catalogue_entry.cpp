// Composing a catalogue entry with the user's names.
#include "catalogue_entry.h"

#include "text_operations.h"

namespace kokoro {

namespace {

void appendNamePart(std::u16string& text, NamePart part, const Profile& profile) {
    switch (part) {
    case NamePart::None:
        return;
    case NamePart::Surname:
        text += profile.surname;
        return;
    case NamePart::GivenName:
        text += profile.givenName;
        return;
    case NamePart::FirstTwoOfSurname:
        text += FirstTwo(profile.surname);
        return;
    case NamePart::FirstTwoOfGivenName:
        text += FirstTwo(profile.givenName);
        return;
    case NamePart::SurnameThenGivenName:
        text += profile.surname;
        text += profile.givenName;
        return;
    }
}

} // namespace

std::u16string Compose(const CatalogueEntry& entry, const Profile& profile) {
    std::u16string text(entry.leading);
    appendNamePart(text, entry.name, profile);
    text += entry.trailing;
    return text;
}

} // namespace kokoro
