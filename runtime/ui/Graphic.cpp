/*
 * Passes a graphic's colour and raycast flag to the field visitor, without the tint, and looks up
 * the rect transform beside it.
 */
#include "runtime/ui/Graphic.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

void Graphic::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("color", _color);
    v.Visit("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

}  // namespace runtime
