/*
 * Finds the rope solver and publishes this component, through which RopeCollisionDetection reaches
 * it.
 */
#include "game/gameplay/SolverProvider.h"

#include "engine/di/DIContainer.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"

void SolverProvider::Awake() {
    if (!_solver.IsAssigned())
        if (auto* found = GetGameObject().GetComponent<runtime::RopeSolver>())
            _solver = runtime::Ref<runtime::RopeSolver>::FromRaw(found);
    // Done in Awake() so that a Start() can already find it. It registers even without a solver,
    // so users must check Solver() for null.
    Engine::DI::DIContainer::RegisterAsSingle<SolverProvider>(SharedAs<SolverProvider>());
}

void SolverProvider::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_solver", _solver);
}
