#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class RopeSolver;
}

// Offers the scene's rope solver through the dependency container.
class SolverProvider : public runtime::Component {
public:
    // Fills an empty solver reference from its own object and registers as the single SolverProvider.
    void Awake() override;

    // The scene's rope solver, or null.
    runtime::RopeSolver* Solver() const { return _solver.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Ref<runtime::RopeSolver> _solver;
};
