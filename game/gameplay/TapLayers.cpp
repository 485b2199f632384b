/*
 * Passes this scene's tap mask to the current event system once, on Awake(); without an event
 * system it does nothing.
 */
#include "game/gameplay/TapLayers.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/EventSystem.h"

void TapLayers::Awake() {
    if (runtime::EventSystem* events = runtime::EventSystem::Current()) events->SetWorldTapLayers(_layers);
}

void TapLayers::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_layers", _layers);
}
