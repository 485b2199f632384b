#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
class Text;
}  // namespace runtime

// The plain screens of a level: the menu with its start button, the play panel, and the win and
// lose panels shown a delay after the level ends; their buttons reload the scene.
class LevelScreens : public runtime::Component {
public:
    // Shows the menu and writes the level text.
    void Start() override;
    // Shows the win or lose panel once the level ended and the delay passed.
    void Update() override;

    // The start button: starts the level and swaps the menu for the play panel.
    void StartLevel();
    // The restart, next and retry buttons: loads the scene again.
    void ReloadLevel();

    // Registers the button methods scene files bind to.
    static void RegisterMethods();

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    void Show(runtime::GameObject* panel);

    runtime::Ref<runtime::GameObject> _menuPanel;
    runtime::Ref<runtime::GameObject> _playPanel;
    runtime::Ref<runtime::GameObject> _winPanel;
    runtime::Ref<runtime::GameObject> _losePanel;
    runtime::Ref<runtime::Text> _levelText;
    float _timeAndShowWinLosePanel = 2.f;
    float m_EndedFor = 0.f;
    bool m_Shown = false;
};
