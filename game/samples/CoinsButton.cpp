/*
 * Turns two button presses into calls on the money service and puts each outcome on screen through
 * Say. The service decides whether an amount is accepted; the code here only words the answer.
 */
#include "game/samples/CoinsButton.h"

#include <string>

#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "engine/money/IMoneyManager.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void CoinsButton::Awake() {
    m_Money = Engine::DI::RequiredService::Get<Engine::IMoneyManager>(*this, "IMoneyManager");
}

void CoinsButton::Add() {
    if (!m_Money) return Say("No money service in this scene");
    if (m_Money->AddMoney(_amount))
        Say("+" + std::to_string(_amount) + " coins");
    else
        Say("Refused: cannot add " + std::to_string(_amount) + " coins");
}

void CoinsButton::Spend() {
    if (!m_Money) return Say("No money service in this scene");
    // Read before the removal so that a refusal can quote the balance: with 5 coins and an amount
    // of 10 it says "Refused: 10 needed, 5 in the purse".
    int before = m_Money->totalCoins();
    if (m_Money->RemoveMoney(_amount))
        Say("-" + std::to_string(_amount) + " coins");
    else
        Say("Refused: " + std::to_string(_amount) + " needed, " + std::to_string(before) + " in the purse");
}

void CoinsButton::Say(const std::string& text) {
    // The message text is optional; without it the coins still change.
    if (auto* message = _message.Get()) message->SetText(text);
}

void CoinsButton::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_amount", _amount);
    v.Visit("_message", _message);
}

}  // namespace Main::Samples
