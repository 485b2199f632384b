/*
 * Pulses the object's scale while its rope obstacle or box is selected. Awake records the resting
 * scale and the owner, LateUpdate checks the selection on each call and advances the pulse, and
 * Rest undoes it on deselection, on disabling or when visual effects are off.
 */
#include "game/ui/SelectionPulse.h"

#include <cmath>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/ui/VisualEffects.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace Main::UI {

void SelectionPulse::Awake() {
    m_BaseScale = GetTransform().GetLocalScale();
    // A rope obstacle above the object takes precedence; a box is looked for only without one.
    if (auto* rope = GetGameObject().GetComponentInParent<RopeObstacle>())
        m_Rope = runtime::Ref<RopeObstacle>::FromRaw(rope);
    else if (auto* box = GetGameObject().GetComponentInParent<ControllBox>())
        m_Box = runtime::Ref<ControllBox>::FromRaw(box);
}

bool SelectionPulse::Selected() const {
    if (auto* rope = m_Rope.Get()) return rope->isActivated;
    if (auto* box = m_Box.Get()) return box->isActivated;
    return false;
}

void SelectionPulse::Rest() {
    // Written only after a pulse, so an idle object's scale isn't overwritten.
    if (m_Pulsing) GetTransform().SetLocalScale(m_BaseScale);
    m_Pulsing = false;
    // The next selection then starts at the resting size, with no jump.
    m_Time = 0.f;
}

void SelectionPulse::OnDisable() { Rest(); }

void SelectionPulse::LateUpdate() {
    if (!Selected() || !VisualEffects::Enabled()) {
        Rest();
        return;
    }
    m_Pulsing = true;
    m_Time += runtime::Time::DeltaTime();
    // From rest up to the full swell and back, starting at the object's own size.
    const float swell = 0.5f - 0.5f * std::cos(6.28318530718f * _frequency * m_Time);
    // With the defaults a pulse lasts 1 / 2.5 = 0.4 s: at 0.2 s the swell is 1 and the scale 1.15
    // times the base.
    GetTransform().SetLocalScale(m_BaseScale * (1.f + _amplitude * swell));
}

void SelectionPulse::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_amplitude", _amplitude);
    v.Visit("_frequency", _frequency);
}

}  // namespace Main::UI
