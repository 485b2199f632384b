#pragma once

#include <memory>

#include "game/ui/TotalCoinsText.h"

namespace Engine {
class MoneyCounter;
}

namespace Main::UI {

// A coin label that counts up to each gain, swelling for a moment as it starts, and jumps at
// once on a loss.
class TotalCoinsCountText : public TotalCoinsText {
public:
    // A fresh counter from the current balance, then the base label and subscription.
    void OnEnable() override;
    // Gains count up, losses jump to the new total.
    void OnMoneyUpdated(Engine::ParametersUpdate parameters) override;

    // The label's counter (replaced each time the label is enabled).
    const std::shared_ptr<Engine::MoneyCounter>& counter() const { return m_Counter; }

    void VisitFields(runtime::FieldVisitor& v) override;

    float _timeCounting = 1.f;
    float _smouth = 0.1f;

private:
    std::shared_ptr<Engine::MoneyCounter> m_Counter;
};

}  // namespace Main::UI
