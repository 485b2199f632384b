#include "runtime/ui/Canvas.h"

#include <cmath>

#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"

namespace runtime {

void Canvas::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("referenceResolution", _referenceResolution);
    v.Visit("matchWidthOrHeight", _matchWidthOrHeight);
    v.Visit("sortingOrder", _sortingOrder);
}

float Canvas::ScaleFactor() const {
    if (_referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f) return 1.f;
    float w = std::log2(float(Screen::Width()) / _referenceResolution.x);
    float h = std::log2(float(Screen::Height()) / _referenceResolution.y);
    return std::exp2(w + (h - w) * _matchWidthOrHeight);
}

UiRect Canvas::GetRootRect() const {
    float scale = ScaleFactor();
    return UiRect{{0.f, 0.f}, {float(Screen::Width()) / scale, float(Screen::Height()) / scale}};
}

}  // namespace runtime
