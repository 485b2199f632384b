/*
 * Keeps an animated and an exact text in step with the purse. Enabling writes the current total,
 * builds a counter starting from it and subscribes; each update then hands the counter a signed
 * change and rewrites the exact total. m_Subscribed pairs every subscription with one removal.
 */
#include "game/samples/CoinsLabel.h"

#include <algorithm>
#include <string>

#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "engine/money/IMoneyManager.h"
#include "engine/money/MoneyCounter.h"
#include "engine/money/Normalization.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void CoinsLabel::Awake() {
    m_Money = Engine::DI::RequiredService::Get<Engine::IMoneyManager>(*this, "IMoneyManager");
}

void CoinsLabel::OnEnable() {
    // Without a service m_Subscribed stays false, so OnDisable has nothing to undo.
    if (!m_Money) return;
    int total = m_Money->totalCoins();
    // A fresh counter each time: routines of the old one stopped when the label was disabled.
    m_Counter = std::make_shared<Engine::MoneyCounter>(_text.Lock(), total, _timeCounting, _stepTime);
    if (auto* text = _text.Get()) text->SetText(Engine::Normalization::NormalizeScore(float(total), "0.0"));
    ShowExact(total);
    m_Money->OnMoneyUpdated().Subscribe(SharedAs<Engine::IMoneyUpdated>());
    m_Subscribed = true;
}

void CoinsLabel::OnDisable() {
    if (!m_Subscribed) return;
    m_Money->OnMoneyUpdated().Unsubscribe(SharedAs<Engine::IMoneyUpdated>());
    m_Subscribed = false;
}

void CoinsLabel::OnMoneyUpdated(Engine::ParametersUpdate parameters) {
    bool gain = parameters.operation == Engine::OperationType::Add;
    // The sign carries the direction: an Add of 10 passes 10, while another operation of 10 passes
    // -10.
    if (m_Counter) m_Counter->UpdateCount(parameters.total, gain ? parameters.amount : -parameters.amount);
    ShowExact(parameters.total);
}

void CoinsLabel::ShowExact(int total) {
    if (auto* text = _exactText.Get()) text->SetText(std::to_string(total) + " coins saved");
}

void CoinsLabel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_text", _text);
    v.Visit("_exactText", _exactText);
    v.Visit("_timeCounting", _timeCounting);
    v.Visit("_stepTime", _stepTime);
    // The counting time is raised first because it is the upper bound for the step: 0 and 0.5 read
    // from data both become 0.1.
    if (v.IsReading()) {
        _timeCounting = std::max(_timeCounting, 0.1f);
        _stepTime = std::clamp(_stepTime, 0.02f, _timeCounting);
    }
}

}  // namespace Main::Samples
