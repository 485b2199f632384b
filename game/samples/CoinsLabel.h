#pragma once

#include <memory>

#include "engine/money/IMoneyUpdated.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class IMoneyManager;
class MoneyCounter;
}  // namespace Engine
namespace runtime {
class Text;
}

namespace Main::Samples {

// The balance on screen: abbreviated and counted up on gains, at once on losses, with the exact
// total beside it. Follows the money channel while enabled.
class CoinsLabel : public runtime::Component, public Engine::IMoneyUpdated {
public:
    // Takes the single money service from the container.
    void Awake() override;
    // Shows the balance and subscribes to the money channel.
    void OnEnable() override;
    // Leaves the money channel.
    void OnDisable() override;
    // Counts up to a gain, jumps to a loss.
    void OnMoneyUpdated(Engine::ParametersUpdate parameters) override;

    void VisitFields(runtime::FieldVisitor& v) override;

    // The animated, abbreviated balance.
    runtime::Ref<runtime::Text> _text;
    // The exact balance, optional.
    runtime::Ref<runtime::Text> _exactText;
    // Seconds a count-up takes, and between two of its steps.
    float _timeCounting = 1.f;
    float _stepTime = 0.1f;

private:
    void ShowExact(int total);

    std::shared_ptr<Engine::IMoneyManager> m_Money;
    std::shared_ptr<Engine::MoneyCounter> m_Counter;
    bool m_Subscribed = false;
};

}  // namespace Main::Samples
