/*
 * Captures the object's position once in Awake, so that ResetPosition can return it to that spot
 * however far it was moved.
 */
#include "game/samples/Draggable.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/Transform.h"

namespace Main::Samples {

void Draggable::Awake() {
    m_Start = GetTransform().GetPosition();
}

void Draggable::ResetPosition() {
    GetTransform().SetPosition(m_Start);
}

void Draggable::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_label", _label);
}

}  // namespace Main::Samples
