// Times a diagnosis with short names and with a one-mebibyte surname, and reports peak memory.
#include "diagnosis.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the diagnosis repeatedly and returns the mean time of one run in microseconds.
double meanMicroseconds(const kokoro::Profile& profile, int runs) {
    kokoro::RandomSource source;
    std::size_t keep = 0;
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i) {
        keep += kokoro::Diagnose(profile, source).codeName.size();
    }
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    if (keep == 0) {
        std::puts("no code name was composed");
    }
    return elapsed.count() / runs;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main() {
    const kokoro::Profile shortNames{u"奈々篠", u"権兵衛", kokoro::Gender::Male,
                                     kokoro::Leaning::Athletic, kokoro::Temperament::HotTempered};
    std::printf("short names:      %10.3f us per diagnosis\n",
                meanMicroseconds(shortNames, 200000));

    const long before = peakResidentKilobytes();
    kokoro::Profile longSurname = shortNames;
    longSurname.surname = std::u16string((1u << 20) / sizeof(char16_t), u'篠');
    std::printf("1 MiB surname:    %10.3f us per diagnosis\n", meanMicroseconds(longSurname, 200));
    std::printf("peak memory:      %10ld KiB (%ld KiB before the long surname)\n",
                peakResidentKilobytes(), before);
    return 0;
}
