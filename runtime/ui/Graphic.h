#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "runtime/components/Component.h"

namespace runtime {

class DrawList2D;
class RectTransform;

// A visible user-interface element: a colour, a tint set by controls (buttons) and whether it
// catches pointer rays.
class Graphic : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Multiplies the colour (control states such as pressed or disabled).
    void SetTint(const glm::vec4& tint) { m_Tint = tint; }
    const glm::vec4& GetTint() const { return m_Tint; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // The element's rect transform, or null.
    RectTransform* GetRectTransform() const;
    // Adds the element's quads in screen pixels.
    virtual void Populate(DrawList2D& list) = 0;

protected:
    glm::vec4 _color{1.f};
    bool _raycastTarget = true;

private:
    glm::vec4 m_Tint{1.f};
};

}  // namespace runtime
