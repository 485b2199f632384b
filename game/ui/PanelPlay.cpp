/*
 * Writes the level number into the label once at start and reloads the scene on restart.
 */
#include "game/ui/PanelPlay.h"

#include "engine/di/DIContainer.h"
#include "game/GameScenes.h"
#include "game/level/ILevelsData.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

std::string PanelPlay::LevelText(int playerLevel) {
    // The zero is part of the literal, so 7 gives "LEVEL 07" and 12 gives "LEVEL 12".
    return (playerLevel <= 9 ? "LEVEL 0" : "LEVEL ") + std::to_string(playerLevel);
}

int PanelPlay::ShownLevel(Main::Level::ILevelsData& data) {
    // The test index counts from zero, so index 4 shows as 5; the player level is shown as it is.
    return data.isTestingMode() ? data.indexTestLevel() + 1 : data.playerLevel();
}

void PanelPlay::Start() {
    auto* text = _textLevel.Get();
    auto data = Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>();
    if (text != nullptr && data) text->SetText(LevelText(ShownLevel(*data)));
}

void PanelPlay::ReloadScene() {
    GameScenes::ReloadScene(false);
}

void PanelPlay::VisitFields(runtime::FieldVisitor& v) {
    Panel::VisitFields(v);
    v.Visit("_textLevel", _textLevel);
}

}  // namespace Main::UI
