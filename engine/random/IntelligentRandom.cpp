/*
 * Makes weighted, ranged and symmetric random picks, all through Draw and DrawUnit. Those two use
 * the replaceable functions in the static s_Draws when set, otherwise the engine generator, so a
 * replacement affects every caller until ResetDraws.
 */
#include "engine/random/IntelligentRandom.h"

#include "engine/exceptions/ArgumentException.h"
#include "runtime/time/Random.h"

namespace Engine::Random {

IntelligentRandom::Draws IntelligentRandom::s_Draws;

int IntelligentRandom::Draw(int min, int max) {
    return s_Draws.range ? s_Draws.range(min, max) : runtime::Random::Range(min, max);
}

float IntelligentRandom::DrawUnit() {
    return s_Draws.unit ? s_Draws.unit() : runtime::Random::Value();
}

void IntelligentRandom::SetDraws(Draws draws) {
    s_Draws = std::move(draws);
}

void IntelligentRandom::ResetDraws() {
    s_Draws = Draws{};
}

int IntelligentRandom::CustomRandom(const std::vector<DataRandom>& dataRandoms) {
    int draw = Draw(0, 100);
    float r = static_cast<float>(draw);
    float total = 0.f;
    // Lays the percents end to end as half-open intervals: with 30 and 70, a draw of 29 picks the
    // first and 30 the second.
    for (const DataRandom& entry : dataRandoms) {
        float end = total + entry.percent;
        if (r >= total && r < end) return entry.value;
        total = end;
    }
    if (total == 100.f) return 0;
    // Reached when the draw lies past the last interval, such as 75 with a total of 60.
    throw Exceptions::ArgumentException("The data random is not right, please give total 100 right percents");
}

int IntelligentRandom::GetRandomWithField(const std::vector<RandomFieldInfo>& fieldInfos) {
    if (fieldInfos.empty()) throw Exceptions::ArgumentOutOfRangeException::ForParameter("fieldInfos");
    int index = Draw(0, static_cast<int>(fieldInfos.size()));
    return fieldInfos[static_cast<size_t>(index)].GetRandomValue();
}

float IntelligentRandom::RandomParabola(float value) {
    // A unit draw of 0.75 with value 4 gives 0.25 * 2 * 4 = 2.
    return (DrawUnit() - 0.5f) * 2.f * value;
}

}  // namespace Engine::Random
