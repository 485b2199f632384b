#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/random/DataRandom.h"
#include "engine/random/RandomFieldInfo.h"

namespace Engine::Random {

// The game's random choices, drawn from the engine's shared generator.
class IntelligentRandom {
public:
    // The two draws every pick is made of; tests replace them to pin results.
    struct Draws {
        // Integer in [min, max); min when max <= min.
        std::function<int(int, int)> range;
        // Float in [0, 1].
        std::function<float()> unit;
    };

    // The value of the entry whose percent interval holds an integer draw in [0, 100).
    static int CustomRandom(const std::vector<DataRandom>& dataRandoms);
    // An integer draw from one of the ranges, each range picked with the same chance.
    static int GetRandomWithField(const std::vector<RandomFieldInfo>& fieldInfos);
    // A float between -value and +value.
    static float RandomParabola(float value);
    // numbersNeeds elements of values taken at distinct positions; needs 0 <= n < size.
    template <class T>
    static std::vector<T> GetRandomsNotRepeated(const std::vector<T>* values, int numbersNeeds) {
        if (values == nullptr) throw Exceptions::ArgumentNullException();
        return GetRandomsNotRepeated(*values, numbersNeeds);
    }
    template <class T>
    static std::vector<T> GetRandomsNotRepeated(const std::vector<T>& values, int numbersNeeds) {
        if (numbersNeeds < 0 || numbersNeeds >= static_cast<int>(values.size()))
            throw Exceptions::ArgumentOutOfRangeException::ForParameter("numbersNeeds");
        std::vector<T> working(values);
        std::vector<T> result;
        result.reserve(static_cast<size_t>(numbersNeeds));
        for (int i = 0; i < numbersNeeds; ++i) {
            T picked = working[static_cast<size_t>(Draw(0, static_cast<int>(working.size())))];
            working.erase(std::find(working.begin(), working.end(), picked));
            result.push_back(std::move(picked));
        }
        return result;
    }

    // The integer draw in use.
    static int Draw(int min, int max);
    // The unit draw in use.
    static float DrawUnit();
    // Replaces the draws (null members keep the engine generator's).
    static void SetDraws(Draws draws);
    // Goes back to the engine generator.
    static void ResetDraws();

private:
    static Draws s_Draws;
};

}  // namespace Engine::Random
