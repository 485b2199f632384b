#pragma once

#include <string>

namespace Engine {

// Abbreviates large numbers with K, M, B and T.
class Normalization {
public:
    // Score over the highest threshold it reaches (1e12 T, 1e9 B, 1e6 M, 1e3 K) in the numeric
    // format ("0.0": one decimal), then the suffix; below 1e3 the whole number.
    static std::string NormalizeScore(float Score, const std::string& format);
    // A value in a custom numeric format of zeros with an optional point ("0", "0.0", "0.00").
    static std::string Format(double value, const std::string& format);
    // value / 10^power in that format, rounded from its exact decimal digits (midpoints away from zero).
    static std::string FormatShifted(double value, int power, const std::string& format);
};

}  // namespace Engine
