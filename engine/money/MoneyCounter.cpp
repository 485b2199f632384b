#include "engine/money/MoneyCounter.h"

#include "engine/money/Normalization.h"

namespace Engine {

MoneyCounter::MoneyCounter(std::shared_ptr<runtime::Text> text, int totalCoins, float timeFinished,
                           float deltaTimeUpdate)
    : _text(text), _totalCoins(totalCoins), _timeFinished(timeFinished), _deltaTimeUpdate(deltaTimeUpdate) {}

bool MoneyCounter::UpdateCount(int totalCoins, int amount) {
    if (amount < 0) {
        if (auto* label = _text.Get()) label->StopAllCoroutines();
        _totalCoins = totalCoins;
        Show(totalCoins);
        m_IsCounting = false;
        return true;
    }
    m_IsCounting = true;
    nextTarget = totalCoins;
    // The product first, then the division, in single precision.
    float span = _deltaTimeUpdate * static_cast<float>(totalCoins - _totalCoins);
    step = static_cast<int>(span / _timeFinished) + 1;
    if (auto* label = _text.Get()) label->StartCoroutine(UpdateEvery());
    return true;
}

runtime::Coroutine MoneyCounter::UpdateEvery() {
    return Step(shared_from_this());
}

runtime::Coroutine MoneyCounter::Step(std::shared_ptr<MoneyCounter> self) {
    co_await runtime::WaitForSeconds{self->_deltaTimeUpdate};
    self->_totalCoins += self->step;
    if (self->m_IsCounting && self->_totalCoins < self->nextTarget) {
        if (auto* label = self->_text.Get()) label->StartCoroutine(self->UpdateEvery());
        self->Show(self->_totalCoins);
    } else {
        self->_totalCoins = self->nextTarget;
        self->m_IsCounting = false;
        self->Show(self->nextTarget);
    }
}

void MoneyCounter::Show(int value) {
    if (auto* label = _text.Get())
        label->SetText(Normalization::NormalizeScore(static_cast<float>(value), "0.0"));
}

}  // namespace Engine
