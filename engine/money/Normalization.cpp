#include "engine/money/Normalization.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace Engine {

namespace {

// Every double has a finite decimal expansion of at most 1074 fraction digits, so this many
// digits print it exactly, with no rounding by the formatter.
constexpr int kExactDigits = 1100;

int Decimals(const std::string& format) {
    size_t point = format.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
}

}  // namespace

std::string Normalization::NormalizeScore(float Score, const std::string& format) {
    struct Threshold {
        float limit;
        int power;
        const char* suffix;
    };
    static const Threshold kThresholds[] = {{1e12f, 12, "T"}, {1e9f, 9, "B"}, {1e6f, 6, "M"}, {1e3f, 3, "K"}};
    for (const Threshold& threshold : kThresholds)
        if (Score >= threshold.limit) return FormatShifted(Score, threshold.power, format) + threshold.suffix;
    return Format(Score, "0");
}

std::string Normalization::Format(double value, const std::string& format) {
    return FormatShifted(value, 0, format);
}

std::string Normalization::FormatShifted(double value, int power, const std::string& format) {
    const int decimals = Decimals(format);
    if (!std::isfinite(value)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }
    // The quotient by a power of ten is a shift of the exact decimal digits, so midpoints such as
    // 1050 / 1000 are seen as the midpoints they are, and round away from zero as the numeric
    // format does.
    std::vector<char> buffer(static_cast<size_t>(kExactDigits) + 320);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", kExactDigits, std::fabs(value));
    std::string exact(buffer.data());
    const size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    int integerDigits = static_cast<int>(point) - power;
    if (integerDigits < 1) {
        digits.insert(0, static_cast<size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    const size_t keep = static_cast<size_t>(integerDigits + decimals);
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        } else {
            ++digits[i - 1];
        }
    }
    size_t first = 0;
    while (first + 1 < static_cast<size_t>(integerDigits) && digits[first] == '0') ++first;
    std::string text = digits.substr(first, static_cast<size_t>(integerDigits) - first);
    if (decimals > 0) text += "." + digits.substr(static_cast<size_t>(integerDigits));
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return value < 0.0 && !zero ? "-" + text : text;
}

}  // namespace Engine
