#pragma once

#include <memory>

#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"
#include "runtime/ui/Text.h"

namespace Engine {

// Counts a text label up to a new total in timed steps; its routines run on the label's
// component. One per label.
class MoneyCounter : public std::enable_shared_from_this<MoneyCounter> {
public:
    // A counter for a label that currently shows totalCoins.
    MoneyCounter(std::shared_ptr<runtime::Text> text, int totalCoins, float timeFinished,
                 float deltaTimeUpdate);
    virtual ~MoneyCounter() = default;

    // A negative amount (a removal) jumps the label to totalCoins at once and stops the count-up;
    // otherwise a count-up towards totalCoins starts. Always true.
    virtual bool UpdateCount(int totalCoins, int amount);
    // One step of the count-up, as a routine for the label's component.
    virtual runtime::Coroutine UpdateEvery();

    // True while a count-up runs.
    bool isCounting() const { return m_IsCounting; }
    // The number the counter is at.
    int shownTotal() const { return _totalCoins; }
    // The increment per step of the current count-up.
    int currentStep() const { return step; }

private:
    static runtime::Coroutine Step(std::shared_ptr<MoneyCounter> self);
    void Show(int value);

    runtime::Ref<runtime::Text> _text;
    int _totalCoins;
    float _timeFinished;
    float _deltaTimeUpdate;
    int nextTarget = 0;
    int step = 0;
    bool m_IsCounting = false;
};

}  // namespace Engine
