#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "game/gameplay/GlideService.h"
#include "runtime/tween/PathCurve.h"

// Moves a transform along way-points captured at construction, at constant speed, facing ahead.
class GlidePathService : public GlideService {
public:
    // Captures the world positions of the way-points now; later moves of them change nothing.
    GlidePathService(runtime::Transform& objectToMove, const std::vector<runtime::Ref<runtime::GameObject>>& path,
                     float duration, std::function<void()> endAction);
    // The same without an end action: the path completes silently.
    GlidePathService(runtime::Transform& objectToMove, const std::vector<runtime::Ref<runtime::GameObject>>& path,
                     float duration);

    // Builds and starts the path tween, then the base step.
    void StartTween() override;

    // The captured way-point positions.
    const std::vector<glm::vec3>& wayPoints() const { return _wayPoints; }

private:
    std::vector<runtime::Ref<runtime::GameObject>> _wayPointsTransform;
    std::vector<glm::vec3> _wayPoints;
    runtime::PathType _pathType = runtime::PathType::Linear;
    bool isLooping = false;
    int _loops = 0;
    bool isPathClosed = false;
    float _lookAtSpeed = 0.1f;
    std::function<void()> _endAction;
};
