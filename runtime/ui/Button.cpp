#include "runtime/ui/Button.h"

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Graphic.h"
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
    v.Visit("onClick", _onClick);
}

void Button::OnEnable() {
    m_Pressed = false;
    ApplyTint();
}

void Button::Update() { ApplyTint(); }

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) m_Pressed = false;
    ApplyTint();
}

int Button::AddListener(std::function<void()> listener) {
    m_Listeners.emplace_back(m_NextToken, std::move(listener));
    return m_NextToken++;
}

void Button::RemoveListener(int token) {
    std::erase_if(m_Listeners, [token](const auto& entry) { return entry.first == token; });
}

void Button::RemoveAllListeners() { m_Listeners.clear(); }

void Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return;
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
    m_Pressed = pressed && _interactable;
    ApplyTint();
}

Graphic* Button::TargetGraphic() const { return GetGameObject().GetComponent<Graphic>(); }

void Button::ApplyTint() {
    if (Graphic* graphic = TargetGraphic())
        graphic->SetTint(!_interactable ? _disabledColor : m_Pressed ? _pressedColor : _normalColor);
}

}  // namespace runtime
