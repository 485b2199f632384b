#include "runtime/time/Random.h"

#include <chrono>
#include <exception>
#include <random>

namespace runtime {

namespace {
constexpr uint64_t kDefaultSeed = 0x5eed5eedULL;
// Keeps the side stream apart from the main one for the same seed.
constexpr uint64_t kEffectStream = 0x9e3779b97f4a7c15ULL;

std::mt19937_64& Generator() {
    static std::mt19937_64 s_Generator(kDefaultSeed);
    return s_Generator;
}

std::mt19937_64& EffectGenerator() {
    static std::mt19937_64 s_Generator(kDefaultSeed ^ kEffectStream);
    return s_Generator;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
    EffectGenerator().seed(seed ^ kEffectStream);
}

uint64_t Random::EffectSeed() { return EffectGenerator()(); }

float Random::NextUnit(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

uint64_t Random::EntropySeed() {
    try {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock still differs from launch to launch.
        return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> draw(min, max - 1);
    return draw(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}

float Random::Value() {
    // 24 bits give every float step of [0, 1] including both ends.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

}  // namespace runtime
