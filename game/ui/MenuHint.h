#pragma once

#include <string>

#include "game/level/LevelKind.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Text;
}

namespace Main::UI {

// The menu's one-line hint: the level's own where it has one, else worded for what the level gives
// the player to move: ropes, boxes or both. A level with nothing to move keeps the label's own text.
class MenuHint : public runtime::Component {
public:
    // Takes the label on its own object when none is set.
    void Awake() override;
    // Words the hint once the level manager has the level.
    void Start() override;

    // The text for a level kind; empty for a level with nothing to move.
    const std::string& HintFor(Main::Level::LevelKind kind) const;

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::Text> _text;
    std::string _ropesHint = "Tap a rope, then an orange post, to guard the runner";
    std::string _boxesHint = "Tap a box, then a green pad, to guard the runner";
    std::string _bothHint = "Rope, then orange post; box, then green pad";
};

}  // namespace Main::UI
