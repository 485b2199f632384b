#pragma once

#include <memory>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class IMoneyManager;
}
namespace runtime {
class Text;
}

namespace Main::Samples {

// A button target that adds or spends a fixed amount through the money service and says on
// screen what happened, refusals included.
class CoinsButton : public runtime::Component {
public:
    // Takes the single money service from the container.
    void Awake() override;
    // Adds _amount coins.
    void Add();
    // Spends _amount coins; refused when the balance is smaller.
    void Spend();

    void VisitFields(runtime::FieldVisitor& v) override;

    int _amount = 10;
    // Where the outcome is written.
    runtime::Ref<runtime::Text> _message;

private:
    void Say(const std::string& text);

    std::shared_ptr<Engine::IMoneyManager> m_Money;
};

}  // namespace Main::Samples
