/*
 * Turns pointer state into a tint, a press animation and clicks. SetPressed only records the state
 * and starts the hold time; Update then moves the drawn scale towards its goal frame by frame,
 * while the tint changes at once. Click is a separate call, so that a press can end without one.
 */
#include "runtime/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiMethods.h"

namespace runtime {

void ButtonCall::VisitFields(FieldVisitor& v) {
    v.Visit("target", target);
    v.Visit("method", method);
}

void Button::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("interactable", _interactable);
    v.Visit("normalColor", _normalColor);
    v.Visit("pressedColor", _pressedColor);
    v.Visit("disabledColor", _disabledColor);
    v.Visit("pressScale", _pressScale);
    v.Visit("pressSeconds", _pressSeconds);
    // Written as a negated range so that NaN is refused as well.
    if (v.IsReading() && !(_pressScale > 0.f && _pressScale <= 2.f))
        v.Refuse("pressScale", "must be above 0 and at most 2, got " + std::to_string(_pressScale));
    if (v.IsReading() && !(_pressSeconds >= 0.f && _pressSeconds <= 10.f))
        v.Refuse("pressSeconds", "must be from 0 to 10 seconds, got " + std::to_string(_pressSeconds));
    v.Visit("onClick", _onClick);
}

void Button::OnEnable() {
    // A press cut short by disabling must not show when the button comes back, so both the
    // animation state and the scale already given to the rectangle are reset.
    m_Pressed = false;
    m_HoldDown = 0.f;
    m_Scale = 1.f;
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->SetDrawScale(1.f);
    ApplyTint();
}

void Button::Update() {
    ApplyTint();
    AnimatePress();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops a press in progress; the scale then springs back through Update.
    if (!interactable) m_Pressed = false;
    ApplyTint();
}

int Button::AddListener(std::function<void()> listener) {
    // Tokens count up from 1 and aren't handed out again after a removal, so an old token can't
    // remove a newer listener.
    m_Listeners.emplace_back(m_NextToken, std::move(listener));
    return m_NextToken++;
}

void Button::RemoveListener(int token) {
    std::erase_if(m_Listeners, [token](const auto& entry) { return entry.first == token; });
}

void Button::RemoveAllListeners() { m_Listeners.clear(); }

void Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return;
    // A binding with a missing target or an unknown method is logged, and the ones after it still
    // run.
    for (const ButtonCall& call : _onClick) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Error("Button '" + GetGameObject().GetName() + "': the click target of '" + call.method + "' is missing");
            continue;
        }
        if (!UiMethods::Invoke(*target, call.method))
            Log::Error("Button '" + GetGameObject().GetName() + "': no component of '" + target->GetName() +
                       "' has the method '" + call.method + "'");
    }
    // Listeners may remove themselves while being called.
    auto listeners = m_Listeners;
    for (auto& [token, listener] : listeners) Engine::Invoke(*this, "onClick", listener);
}

void Button::SetPressed(bool pressed) {
    // The hold starts only on the change from up to down; repeated calls during one press don't
    // prolong it.
    if (pressed && _interactable && !m_Pressed) m_HoldDown = _pressSeconds;
    m_Pressed = pressed && _interactable;
    ApplyTint();
}

void Button::AnimatePress() {
    const float seconds = Time::UnscaledDeltaTime();
    // The hold is read before this frame's time is taken off, so even a tap shorter than a frame
    // gets at least one step downwards, unless pressSeconds is 0.
    const float target = m_Pressed || m_HoldDown > 0.f ? _pressScale : 1.f;
    m_HoldDown = std::max(0.f, m_HoldDown - seconds);
    if (m_Scale == target) return;
    // The speed covers the whole way in pressSeconds: with scale 0.92 and 0.07 seconds, a frame of
    // 0.0175 seconds moves 0.02, so four frames do it. With 0 seconds the step of 1 gets there at
    // once, since a scale read from a file lies at most 1 away from rest.
    const float step = _pressSeconds > 0.f ? std::abs(1.f - _pressScale) * seconds / _pressSeconds : 1.f;
    // Clamping lands exactly on the target, which the equality test above relies on to stop.
    m_Scale = m_Scale < target ? std::min(target, m_Scale + step) : std::max(target, m_Scale - step);
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->SetDrawScale(m_Scale);
}

Graphic* Button::TargetGraphic() const { return GetGameObject().GetComponent<Graphic>(); }

void Button::ApplyTint() {
    if (Graphic* graphic = TargetGraphic())
        graphic->SetTint(!_interactable ? _disabledColor : m_Pressed ? _pressedColor : _normalColor);
}

}  // namespace runtime
