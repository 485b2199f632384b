#include "engine/money/MoneyCounter.h"

#include <cstdint>
#include <limits>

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
    // The product first, then the division, in single precision. The difference of two ints
    // and the step itself can pass the int range near 2^31, so both are taken wide and the step
    // is kept within it.
    float span = _deltaTimeUpdate * static_cast<float>(static_cast<int64_t>(totalCoins) - _totalCoins);
    float steps = span / _timeFinished;
    constexpr float kLimit = 2147483648.f;
    if (!(steps > -kLimit))
        step = 1;
    else if (steps >= kLimit)
        step = std::numeric_limits<int>::max();
    else
        step = static_cast<int>(steps) + 1;
    if (auto* label = _text.Get()) label->StartCoroutine(UpdateEvery());
    return true;
}

runtime::Coroutine MoneyCounter::UpdateEvery() {
    return Step(shared_from_this());
}

runtime::Coroutine MoneyCounter::Step(std::shared_ptr<MoneyCounter> self) {
    co_await runtime::WaitForSeconds{self->_deltaTimeUpdate};
    // Continues only while a step stays below the target, so the label never shows a number
    // past it and the sum never leaves the int range.
    const int64_t left = static_cast<int64_t>(self->nextTarget) - self->_totalCoins;
    if (self->m_IsCounting && self->step > 0 && left > self->step) {
        self->_totalCoins += self->step;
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
