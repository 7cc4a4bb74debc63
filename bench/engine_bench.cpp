// Benchmarks of Diagnose with the opening names and with long names: time and heap allocations
// per diagnosis.
#include "diagnosis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Every heap allocation of the program, counted by the replaced global operator new below.
std::size_t allocationCount = 0;

} // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace kokoro::engine;

// The same four numbers over and over, so that every diagnosis does the same work: nickname
// slot 5 (a shortened given name), Athletic slot 3, code number 42.42424, saying slot 9.
class RepeatingSource : public RandomSource {
public:
    float next() override {
        const float number = Numbers[position_];
        position_ = (position_ + 1) % Numbers.size();
        return number;
    }

private:
    static constexpr std::array<float, 4> Numbers{5.5f / 15, 3.5f / 15, 0.4242424f, 9.5f / 15};
    std::size_t position_ = 0;
};

Profile openingProfile() {
    return Profile{u"奈々篠", u"権兵衛", Gender::Male, Leaning::Athletic, Temperament::HotTempered};
}

// How many of the five texts are too long for the string's own buffer, and so need one heap
// allocation each at the least.
std::size_t textsOnTheHeap(const Diagnosis& diagnosis) {
    const std::size_t inPlace = std::u16string().capacity();
    std::size_t count = 0;
    for (const std::u16string* text :
         {&diagnosis.fullName, &diagnosis.nickname, &diagnosis.specialMove, &diagnosis.codeName,
          &diagnosis.saying}) {
        count += text->size() > inPlace ? 1 : 0;
    }
    return count;
}

void runDiagnoses(benchmark::State& state, const Profile& profile) {
    RepeatingSource source;
    std::size_t textsNeedingHeap = 0;
    {
        RepeatingSource probe;
        textsNeedingHeap = textsOnTheHeap(Diagnose(profile, probe));
    }
    const std::size_t allocationsBefore = allocationCount;
    for (auto _ : state) {
        Diagnosis diagnosis = Diagnose(profile, source);
        benchmark::DoNotOptimize(diagnosis);
    }
    const auto allocations = static_cast<double>(allocationCount - allocationsBefore);
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["texts_on_heap"] = static_cast<double>(textsNeedingHeap);
}

void BM_DiagnoseOpeningNames(benchmark::State& state) {
    runDiagnoses(state, openingProfile());
}

// Both names of state.range(0) bytes of UTF-16 each; the surname ends in a surrogate pair.
void BM_DiagnoseLongNames(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0)) / sizeof(char16_t);
    Profile profile = openingProfile();
    profile.surname = std::u16string(units - 2, u'篠') + u"😀";
    profile.givenName = std::u16string(units, u'兵');
    runDiagnoses(state, profile);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 2);
}

} // namespace

BENCHMARK(BM_DiagnoseOpeningNames)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DiagnoseLongNames)
    ->ArgName("bytes")
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
