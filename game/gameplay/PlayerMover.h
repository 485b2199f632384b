#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"
#include "runtime/tween/PathCurve.h"

namespace runtime {
class GameObject;
class Tween;
}  // namespace runtime

// Desktop path preview: the space key sends the target along the way-points in 5 seconds.
class PlayerMover : public runtime::Component {
public:
    // The space key's code.
    static constexpr int kSpaceKey = 32;

    // Captures the way-point positions.
    void Start() override;
    // Starts a preview tween on space; keeps the last tween's ease and loop count set.
    void Update() override;

    // The last preview tween, or null.
    const std::shared_ptr<runtime::Tween>& testTween() const { return _testTween; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Ref<runtime::GameObject> _target;
    runtime::PathType _pathType = runtime::PathType::CubicBezier;
    std::vector<runtime::Ref<runtime::GameObject>> _wayPointsTransform;
    std::vector<glm::vec3> _wayPoints;
    std::shared_ptr<runtime::Tween> _testTween;
};
