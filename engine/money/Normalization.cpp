#include "engine/money/Normalization.h"

#include <cmath>
#include <cstdio>

namespace Engine {

std::string Normalization::NormalizeScore(float Score, const std::string& format) {
    struct Threshold {
        float limit;
        const char* suffix;
    };
    static const Threshold kThresholds[] = {{1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    for (const Threshold& threshold : kThresholds)
        if (Score >= threshold.limit) return Format(Score / threshold.limit, format) + threshold.suffix;
    return Format(Score, "0");
}

std::string Normalization::Format(double value, const std::string& format) {
    size_t point = format.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
    // Midpoints round away from zero, as the numeric format does.
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}

}  // namespace Engine
