#pragma once

#include <glm/vec2.hpp>

#include "runtime/components/Component.h"
#include "runtime/ui/UiRect.h"

namespace runtime {

class Canvas;

// Places a user-interface element inside its parent's rectangle: anchors (fractions of the parent,
// 0,0 bottom left), a pivot (fraction of the element), a size added to the anchored span and an
// offset of the pivot from the anchor point.
class RectTransform : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    // Lower left anchor as a fraction of the parent rectangle.
    glm::vec2 anchorMin{0.5f};
    // Upper right anchor as a fraction of the parent rectangle.
    glm::vec2 anchorMax{0.5f};
    // The element's own reference point as a fraction of its size.
    glm::vec2 pivot{0.5f};
    // Size added to the span between the anchors, in canvas units.
    glm::vec2 sizeDelta{100.f};
    // Offset of the pivot from the anchors' reference point, in canvas units.
    glm::vec2 anchoredPosition{0.f};

    // Lower left corner relative to the lower left anchor.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    // Upper right corner relative to the upper right anchor.
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
    // Moves the lower left corner, keeping the upper right one.
    void SetOffsetMin(glm::vec2 offset);
    // Moves the upper right corner, keeping the lower left one.
    void SetOffsetMax(glm::vec2 offset);
    // The rectangle in canvas units; a canvas root fills the scaled screen.
    UiRect GetRect() const;
    // The rectangle in screen pixels: (left, top) and (right, bottom), origin top left.
    void GetScreenRect(glm::vec2& topLeft, glm::vec2& bottomRight) const;
    // The canvas this element belongs to (itself or the nearest parent), or null.
    Canvas* GetCanvas() const;
    // The parent element's rect transform, or null at a canvas root.
    RectTransform* GetParentRect() const;
    // Sets anchors, pivot and size so the element sits at a rectangle of its parent (layout groups).
    void SetInsetFromParentTopLeft(glm::vec2 offset, glm::vec2 size);
    // The pivot in screen pixels, origin top left.
    glm::vec2 PivotScreenPoint() const;

    // Drawing only: what this element and those below it draw is scaled about its pivot (presses,
    // pops); layout and pointer hits keep the unscaled rectangle.
    float DrawScale() const { return m_DrawScale; }
    void SetDrawScale(float scale) { m_DrawScale = scale; }

private:
    float m_DrawScale = 1.f;
};

}  // namespace runtime
