/*
 * Shows the money balance in a text label and keeps it current through the money service's update
 * channel. Awake fetches the service, OnEnable writes the balance and subscribes, and OnDisable
 * unsubscribes, so Awake has to run before OnEnable for the label to do anything.
 */
#include "game/ui/TotalCoinsText.h"

#include <string>

#include "engine/di/DIContainer.h"
#include "engine/money/IMoneyManager.h"
#include "engine/money/Normalization.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

std::shared_ptr<Engine::IMoneyUpdated> TotalCoinsText::Self() {
    return std::dynamic_pointer_cast<Engine::IMoneyUpdated>(shared_from_this());
}

void TotalCoinsText::Awake() {
    m_CoinsInfo = Engine::DI::DIContainer::AsSingle<Engine::IMoneyManager>();
}

void TotalCoinsText::OnEnable() {
    // Without a money service there is nothing to show or follow.
    if (!m_CoinsInfo) return;
    if (auto* text = _textTotalCoins.Get())
        text->SetText(
            Engine::Normalization::NormalizeScore(static_cast<float>(m_CoinsInfo->totalCoins()), "0.0"));
    m_CoinsInfo->OnMoneyUpdated().Subscribe(Self());
    m_Subscribed = true;
}

void TotalCoinsText::OnDisable() {
    // The flag is set only after subscribing, so a second disable, or one after an enable that
    // found no service, does nothing.
    if (!m_Subscribed || !m_CoinsInfo) return;
    m_CoinsInfo->OnMoneyUpdated().Unsubscribe(Self());
    m_Subscribed = false;
}

void TotalCoinsText::OnMoneyUpdated(Engine::ParametersUpdate parameters) {
    if (auto* text = _textTotalCoins.Get()) text->SetText(std::to_string(parameters.total));
}

void TotalCoinsText::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_textTotalCoins", _textTotalCoins);
}

}  // namespace Main::UI
