// A random source for tests: it plays back the numbers it was given and counts its draws.
#pragma once

#include "diagnosis.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace kokoro::testing {

// Once its numbers are used up it throws, so that a draw the test did not expect fails the
// test; a source made by thenZeros() gives 0 from then on instead, for window tests that
// diagnose again and again without caring about the draws.
class ScriptedSource : public engine::RandomSource {
public:
    ScriptedSource() = delete;
    ScriptedSource(std::initializer_list<float> numbers) : numbers_(numbers) {}
    explicit ScriptedSource(const std::vector<float>& numbers)
        : numbers_(numbers.begin(), numbers.end()) {}

    static ScriptedSource thenZeros(std::initializer_list<float> numbers = {}) {
        ScriptedSource source(numbers);
        source.zerosWhenUsedUp_ = true;
        return source;
    }

    void push(std::initializer_list<float> numbers) { numbers_.insert(numbers_.end(), numbers); }

    float next() override {
        if (numbers_.empty()) {
            if (!zerosWhenUsedUp_) {
                throw std::logic_error("the scripted source ran out of numbers");
            }
            ++draws_;
            return 0.0f;
        }
        ++draws_;
        const float number = numbers_.front();
        numbers_.pop_front();
        return number;
    }

    std::size_t draws() const { return draws_; }

private:
    std::deque<float> numbers_;
    std::size_t draws_ = 0;
    bool zerosWhenUsedUp_ = false;
};

} // namespace kokoro::testing
