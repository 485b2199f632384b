#pragma once

#include "runtime/components/Component.h"

namespace Main::Level {

// Dresses a level for the eye: props of its theme (trees, rocks, fences, dunes, snow, lanterns)
// scattered off the play field, beside it and beyond its far end, where they never stand on the
// path nor in front of a tap target. Only where a renderer draws: headless runs (tests, replays,
// the checker) get nothing, and the props have no colliders, so no outcome depends on them.
class LevelDressing : public runtime::Component {
public:
    void Start() override;
};

}  // namespace Main::Level
