/*
 * Derives the canvas scale from the ratios of screen size to reference size, and the root
 * rectangle by dividing the screen by that scale.
 */
#include "runtime/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void Canvas::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("referenceResolution", _referenceResolution);
    v.Visit("matchWidthOrHeight", _matchWidthOrHeight);
    v.Visit("screenMatchMode", _screenMatchMode);
    v.Visit("sortingOrder", _sortingOrder);
}

float Canvas::ScaleFactor() const {
    // Without a usable reference size, one canvas unit is one pixel; this also avoids dividing by
    // zero.
    if (_referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f) return 1.f;
    float x = float(Screen::Width()) / _referenceResolution.x;
    float y = float(Screen::Height()) / _referenceResolution.y;
    switch (static_cast<ScreenMatchMode>(_screenMatchMode)) {
        case ScreenMatchMode::Expand: return std::min(x, y);
        case ScreenMatchMode::Shrink: return std::max(x, y);
        default: break;
    }
    // Blending logarithms lets opposite ratios cancel: x = 2 and y = 0.5 give 1 and -1, which at
    // match 0.5 yield scale 1, where a plain average would give 1.25.
    float w = std::log2(x);
    float h = std::log2(y);
    return std::exp2(w + (h - w) * _matchWidthOrHeight);
}

UiRect Canvas::GetRootRect() const {
    float scale = ScaleFactor();
    return UiRect{{0.f, 0.f}, {float(Screen::Width()) / scale, float(Screen::Height()) / scale}};
}

}  // namespace runtime
