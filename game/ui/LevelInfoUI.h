#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
class Text;
}  // namespace runtime

namespace Main::UI {

// One level marker of the menu's row: its number and the looks of passed and current levels.
class LevelInfoUI : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override;

    // The level number label.
    runtime::Ref<runtime::Text> levelText;
    // Shown on levels already passed.
    runtime::Ref<runtime::GameObject> previousObject;
    // Shown on the level to play.
    runtime::Ref<runtime::GameObject> currentObject;
};

}  // namespace Main::UI
