#pragma once

#include <vector>

#include "runtime/components/Component.h"
#include "runtime/rope/RopeContact.h"
#include "runtime/scene/Object.h"

namespace runtime {
class RopeSolver;
}

// Kills what the ropes touch: enemies on layer 10 and the runner on layer 9.
class RopeCollisionDetection : public runtime::Component {
public:
    // Contacts nearer than this kill.
    static constexpr float kKillDistance = 0.05f;

    // Takes the provided solver and listens to its collision event.
    void Start() override;
    // Stops listening (enabling again does not listen again).
    void OnDisable() override;

    // Applies the kill rules to one step's contacts, in order.
    void CollisionDetected(runtime::RopeSolver& solver, const std::vector<runtime::RopeContact>& contacts);

    // The solver listened to, or null.
    runtime::RopeSolver* solver() const { return _solver.Get(); }

private:
    runtime::Ref<runtime::RopeSolver> _solver;
    int m_Token = 0;
};
