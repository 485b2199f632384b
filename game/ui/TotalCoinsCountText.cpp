/*
 * Shows coin changes as a running count instead of a jump. Enabling builds a counter from the
 * current total, and each gain or spend then passes it the new total with a signed amount.
 */
#include "game/ui/TotalCoinsCountText.h"

#include <algorithm>

#include "engine/money/IMoneyManager.h"
#include "engine/money/MoneyCounter.h"
#include "game/ui/VisualEffects.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiFade.h"

namespace Main::UI {

void TotalCoinsCountText::OnEnable() {
    // Starting from the current total means that enabling the label doesn't count up from zero.
    // Without coin data no counter is built.
    if (m_CoinsInfo)
        m_Counter = std::make_shared<Engine::MoneyCounter>(_textTotalCoins.Lock(), m_CoinsInfo->totalCoins(),
                                                           _timeCounting, _smouth);
    TotalCoinsText::OnEnable();
}

void TotalCoinsCountText::OnMoneyUpdated(Engine::ParametersUpdate parameters) {
    int amount = 0;
    // The sign carries the direction: adding 5 gives 5, spending 5 gives -5. Other operations
    // leave the label alone.
    if (parameters.operation == Engine::OperationType::Add)
        amount = parameters.amount;
    else if (parameters.operation == Engine::OperationType::Minus)
        amount = -parameters.amount;
    else
        return;
    if (m_Counter) m_Counter->UpdateCount(parameters.total, amount);
    // A gain swells the label as it starts counting.
    if (amount > 0 && VisualEffects::Enabled()) runtime::UiFade::Punch(GetGameObject(), 0.3f, 0.15f);
}

void TotalCoinsCountText::VisitFields(runtime::FieldVisitor& v) {
    TotalCoinsText::VisitFields(v);
    v.Visit("_timeCounting", _timeCounting);
    v.Visit("_smouth", _smouth);
    // The editor's ranges for the two times.
    _timeCounting = std::clamp(_timeCounting, 0.1f, 10.f);
    // Clamped after the visits so that visited values are covered too: 0 becomes 0.03 and 1
    // becomes 0.4.
    _smouth = std::clamp(_smouth, 0.03f, 0.4f);
}

}  // namespace Main::UI
