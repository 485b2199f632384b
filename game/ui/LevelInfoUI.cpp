/*
 * Exposes a level marker's label and its two state objects to the field visitor; LevelsProgress
 * fills them in.
 */
#include "game/ui/LevelInfoUI.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

void LevelInfoUI::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("levelText", levelText);
    v.Visit("previousObject", previousObject);
    v.Visit("currentObject", currentObject);
}

}  // namespace Main::UI
