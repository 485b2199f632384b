#pragma once

#include <memory>

#include "engine/money/IMoneyUpdated.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class IMoneyManager;
}
namespace runtime {
class Text;
}

namespace Main::UI {

// A coin label: the abbreviated balance when enabled, the exact balance after each change.
class TotalCoinsText : public runtime::Component, public Engine::IMoneyUpdated {
public:
    // Takes the container's single IMoneyManager.
    void Awake() override;
    // Writes the abbreviated balance and subscribes to the money channel.
    void OnEnable() override;
    // Leaves the money channel.
    void OnDisable() override;
    // Writes the new total as a plain integer.
    void OnMoneyUpdated(Engine::ParametersUpdate parameters) override;

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::Text> _textTotalCoins;
    std::shared_ptr<Engine::IMoneyManager> m_CoinsInfo;

private:
    std::shared_ptr<Engine::IMoneyUpdated> Self();
    bool m_Subscribed = false;
};

}  // namespace Main::UI
