/*
 * Turns anchors, pivot, size and position into rectangles. GetRect works upwards through the
 * parents on each call, with nothing cached, in canvas units whose y axis points up. GetScreenRect
 * then applies the canvas scale and flips y for screen pixels. The setters change only sizeDelta,
 * anchoredPosition and the anchors, so the next query sees the change.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"

namespace runtime {

void RectTransform::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("anchorMin", anchorMin);
    v.Visit("anchorMax", anchorMax);
    v.Visit("pivot", pivot);
    v.Visit("sizeDelta", sizeDelta);
    v.Visit("anchoredPosition", anchoredPosition);
}

RectTransform* RectTransform::GetParentRect() const {
    // An object with a canvas is a root, even when nested under another element.
    if (GetGameObject().GetComponent<Canvas>()) return nullptr;
    GameObject* parent = GetGameObject().GetParent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

UiRect RectTransform::GetRect() const {
    if (Canvas* own = GetGameObject().GetComponent<Canvas>()) return own->GetRootRect();
    UiRect parent;
    if (RectTransform* p = GetParentRect()) {
        parent = p->GetRect();
    } else if (Canvas* canvas = GetCanvas()) {
        // The direct parent has no rect transform, so the canvas rectangle stands in for it.
        parent = canvas->GetRootRect();
    } else {
        parent.max = glm::vec2(float(Screen::Width()), float(Screen::Height()));
    }
    glm::vec2 size = parent.Size();
    glm::vec2 a0 = parent.min + anchorMin * size;
    glm::vec2 a1 = parent.min + anchorMax * size;
    // In a parent from 0 to 800 with anchors 0 and 1, sizeDelta -40 and pivot 0.5, the extent is
    // 760 around 400, giving 20 to 780.
    glm::vec2 extent = (a1 - a0) + sizeDelta;
    glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
    UiRect rect;
    rect.min = pivotPoint - extent * pivot;
    rect.max = rect.min + extent;
    return rect;
}

void RectTransform::GetScreenRect(glm::vec2& topLeft, glm::vec2& bottomRight) const {
    UiRect rect = GetRect();
    Canvas* canvas = GetCanvas();
    float scale = canvas ? canvas->ScaleFactor() : 1.f;
    float height = float(Screen::Height());
    // The flip makes max.y the top: on a 1080 pixel high screen at scale 2, y from 100 to 200
    // becomes rows 680 to 880.
    topLeft = glm::vec2(rect.min.x * scale, height - rect.max.y * scale);
    bottomRight = glm::vec2(rect.max.x * scale, height - rect.min.y * scale);
}

glm::vec2 RectTransform::PivotScreenPoint() const {
    glm::vec2 topLeft, bottomRight;
    GetScreenRect(topLeft, bottomRight);
    // Screen rows run downwards; the pivot's fractions run upwards.
    return {topLeft.x + (bottomRight.x - topLeft.x) * pivot.x, bottomRight.y - (bottomRight.y - topLeft.y) * pivot.y};
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::SetInsetFromParentTopLeft(glm::vec2 offset, glm::vec2 size) {
    anchorMin = anchorMax = glm::vec2(0.f, 1.f);
    sizeDelta = size;
    // The offset counts down from the parent's top while y points up: offset (10, 20), size (100,
    // 50) and a centred pivot give (60, -45).
    anchoredPosition = glm::vec2(offset.x + size.x * pivot.x, -offset.y - size.y * (1.f - pivot.y));
}

}  // namespace runtime
