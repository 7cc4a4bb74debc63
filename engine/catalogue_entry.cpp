// Composing a catalogue entry with the user's names.
#include "catalogue_entry.h"

#include "text_operations.h"

namespace kokoro::engine {

namespace {

// The name part of an entry as views into the profile: at most two pieces, the
// second one used only for the surname followed by the given name.
struct NamePieces {
    std::u16string_view first, second;
};

NamePieces namePiecesOf(NamePart part, const Profile& profile) {
    switch (part) {
    case NamePart::None:
        return {};
    case NamePart::Surname:
        return {profile.surname, {}};
    case NamePart::GivenName:
        return {profile.givenName, {}};
    case NamePart::FirstTwoOfSurname:
        return {FirstTwoView(profile.surname), {}};
    case NamePart::FirstTwoOfGivenName:
        return {FirstTwoView(profile.givenName), {}};
    case NamePart::SurnameThenGivenName:
        return {profile.surname, profile.givenName};
    }
    return {};
}

} // namespace

std::u16string Compose(const CatalogueEntry& entry, const Profile& profile) {
    const NamePieces name = namePiecesOf(entry.name, profile);
    // Sized once, so that a long name is copied once and the text allocated at most once.
    std::u16string text;
    text.reserve(entry.leading.size() + name.first.size() + name.second.size() +
                 entry.trailing.size());
    text += entry.leading;
    text += name.first;
    text += name.second;
    text += entry.trailing;
    return text;
}

} // namespace kokoro::engine
