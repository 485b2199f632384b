#pragma once

#include <memory>

#include "engine/ui/IPanel.h"
#include "game/ui/PanelTransition.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class Senser;
}
namespace runtime {
class Button;
class GameObject;
}  // namespace runtime

namespace Main::UI {

// The settings view: opens and closes itself, and its two button pairs switch sound and vibration.
// Open, its panel and the dimmed screen around it take every tap.
class SettingsView : public runtime::Component, public IPanel {
public:
    // Finds the sound and vibration sensers and binds the four buttons.
    void Start() override;

    bool isVisible() const override { return m_IsVisible; }
    // Whether the panel is open.
    bool isShowed() const { return m_IsShowed; }
    // Closes the panel when open, opens it otherwise.
    void SwitchPanel();
    // Opens the panel and shows the button of each pair that matches its switch.
    void Show() override;
    // Closes the panel and shows its head.
    void Hide() override;
    // Turns the sound switch over.
    void SwitchAudio();
    // Turns the vibration switch over.
    void SwitchVibrate();
    // Shows the sound pair's on button exactly when enable.
    void OnSwitchedAudio(bool enable);
    // Shows the vibration pair's on button exactly when enable.
    void OnSwitchedVibrate(bool enable);

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::GameObject> _settingPanel;
    runtime::Ref<runtime::GameObject> _settingHead;
    runtime::Ref<runtime::Button> _audioOn;
    runtime::Ref<runtime::Button> _audioOff;
    runtime::Ref<runtime::Button> _vibrateOn;
    runtime::Ref<runtime::Button> _vibrateOff;
    std::shared_ptr<Engine::Senser> _audioInfo;
    std::shared_ptr<Engine::Senser> _vibrationInfo;
    // Seconds opening or closing holds taps on the interface off.
    float _transitionSeconds = PanelTransition::kDefaultSeconds;

private:
    static void Pair(const runtime::Ref<runtime::Button>& on, const runtime::Ref<runtime::Button>& off,
                     bool enable);
    bool m_IsShowed = false;
    bool m_IsVisible = false;
};

}  // namespace Main::UI
