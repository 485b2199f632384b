#pragma once

namespace Engine::Random {

// An entry of a percentage pick: the result and its chance in percent.
struct DataRandom {
    DataRandom(int result, float chance) : value(result), percent(chance) {}
    const int value;
    const float percent;
};

}  // namespace Engine::Random
