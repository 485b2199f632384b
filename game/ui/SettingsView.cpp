/*
 * Runs the settings panel and its sound and vibration switches. Start looks up the two sensers and
 * attaches the button handlers. A tap flips the senser, then the button pair is redrawn from the
 * senser's state, which stays the single source of what is shown. Opening the panel redraws both
 * pairs as well.
 */
#include "game/ui/SettingsView.h"

#include "engine/di/DIContainer.h"
#include "engine/senser/ISenser.h"
#include "engine/senser/Senser.h"
#include "game/ui/Sensers.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"

namespace Main::UI {

void SettingsView::Start() {
    _audioInfo = Sensers::Last(Engine::SenserType::Audio);
    _vibrationInfo = Sensers::Last(Engine::SenserType::Vibration);
    // Both buttons of a pair get the same toggle; as just one of them is shown at a time, a tap on
    // it always means the other state.
    for (const auto* button : {&_audioOn, &_audioOff})
        if (auto* each = button->Get()) each->AddListener([this] { SwitchAudio(); });
    for (const auto* button : {&_vibrateOn, &_vibrateOff})
        if (auto* each = button->Get()) each->AddListener([this] { SwitchVibrate(); });
}

void SettingsView::SwitchPanel() {
    if (m_IsShowed)
        Hide();
    else
        Show();
}

void SettingsView::Show() {
    m_IsShowed = true;
    m_IsVisible = true;
    // The head and the panel take turns: opening hides the head, and Hide brings it back.
    if (auto* head = _settingHead.Get()) head->SetActive(false);
    PanelTransition::Show(_settingPanel.Get(), _transitionSeconds);
    // The state may have changed while the panel was closed, so the pairs are set afresh on each
    // opening.
    if (_audioInfo) OnSwitchedAudio(_audioInfo->isEnable());
    if (_vibrationInfo) OnSwitchedVibrate(_vibrationInfo->isEnable());
}

void SettingsView::Hide() {
    m_IsShowed = false;
    m_IsVisible = false;
    PanelTransition::Hide(_settingPanel.Get(), _transitionSeconds);
    if (auto* head = _settingHead.Get()) head->SetActive(true);
}

void SettingsView::SwitchAudio() {
    // Without a senser of this kind the tap does nothing and the buttons stay as they are.
    if (!_audioInfo) return;
    _audioInfo->SwitchEnable();
    // Reads the state back after the flip instead of assuming its result.
    OnSwitchedAudio(_audioInfo->isEnable());
}

void SettingsView::SwitchVibrate() {
    if (!_vibrationInfo) return;
    _vibrationInfo->SwitchEnable();
    OnSwitchedVibrate(_vibrationInfo->isEnable());
}

void SettingsView::OnSwitchedAudio(bool enable) {
    Pair(_audioOn, _audioOff, enable);
}

void SettingsView::OnSwitchedVibrate(bool enable) {
    Pair(_vibrateOn, _vibrateOff, enable);
}

void SettingsView::Pair(const runtime::Ref<runtime::Button>& on, const runtime::Ref<runtime::Button>& off,
                        bool enable) {
    // With enable true the on button is active and the off button inactive; false reverses them.
    // Either reference may be unset.
    if (auto* button = on.Get()) button->GetGameObject().SetActive(enable);
    if (auto* button = off.Get()) button->GetGameObject().SetActive(!enable);
}

void SettingsView::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_settingPanel", _settingPanel);
    v.Visit("_settingHead", _settingHead);
    v.Visit("_audioOn", _audioOn);
    v.Visit("_audioOff", _audioOff);
    v.Visit("_vibrateOn", _vibrateOn);
    v.Visit("_vibrateOff", _vibrateOff);
    v.Visit("_transitionSeconds", _transitionSeconds);
}

}  // namespace Main::UI
