/*
 * Starts the navigation mesh build through the assigned surface. An unassigned or lost surface is
 * logged with the object's name, and the level goes on without this build.
 */
#include "game/gameplay/NavMeshInitializator.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/nav/NavMeshSurface.h"
#include "runtime/scene/GameObject.h"

void NavMeshInitializator::Start() {
    if (runtime::NavMeshSurface* surface = _surface.Get())
        surface->BuildNavMesh();
    else
        runtime::Log::Error("NavMeshInitializator on '" + GetGameObject().GetName() + "' has no surface");
}

void NavMeshInitializator::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_surface", _surface);
}
