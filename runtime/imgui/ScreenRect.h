#pragma once

namespace runtime {

// A screen rectangle in pixels from the top left.
struct ScreenRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace runtime
