// Diagnose: one diagnosis from a profile and four draws.
#include "diagnosis.h"

namespace kokoro::engine {

Diagnosis Diagnose(const Profile& profile, RandomSource& source) {
    Diagnosis result;
    result.fullName.reserve(profile.surname.size() + 1 + profile.givenName.size());
    result.fullName += profile.surname;
    result.fullName += u' ';
    result.fullName += profile.givenName;

    const int nicknameSlot = DrawSlot(source);
    result.nickname = nicknameFor(profile, nicknameSlot);

    // Without a leaning the move comes from the Athletic table; the code name still
    // sees no leaning.
    const Leaning moveTable = profile.leaning.value_or(Leaning::Athletic);
    const int moveSlot = DrawSlot(source);
    result.specialMove = specialMoveFor(profile, moveTable, moveSlot);

    const float codeNumber = DrawCodeNumber(source);
    result.codeName = codeNameFor(profile, codeNumber);

    const int sayingSlot = DrawSlot(source);
    result.saying = sayingFor(profile, sayingSlot);

    return result;
}

} // namespace kokoro::engine
