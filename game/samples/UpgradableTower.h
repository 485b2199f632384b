#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/upgrade/IUpgraded.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class BalanceInfo;
class IMoneyManager;
class IUpgradable;
}  // namespace Engine
namespace runtime {
class GameObject;
class Text;
}  // namespace runtime

namespace Main::Samples {

// An object that grows with an upgrade found by name: its price comes from the "Price" curve,
// its height from "Height", its power from "Power", and its model from the current stage. The
// upgrade button pays the price through the money service and raises the saved level.
class UpgradableTower : public runtime::Component, public Engine::IUpgraded {
public:
    // Finds the upgrade and the money service, and takes copies of the three curves.
    void Awake() override;
    // Shows the current level and follows the upgrade's channel.
    void OnEnable() override;
    // Leaves the upgrade's channel.
    void OnDisable() override;
    // Shows the new level.
    void OnUpgrade(int level) override;
    // A button target: pays the price of the next level and upgrades, or says why not.
    void Upgrade();

    // Coins the next level costs at a level.
    int PriceAt(int level) const;

    void VisitFields(runtime::FieldVisitor& v) override;

    // The upgrade's name among the container's upgrades.
    std::string _upgradeName = "Tower";
    // Scaled to the height curve's value.
    runtime::Ref<runtime::GameObject> _model;
    // One model per stage, in stage order; the current stage's is shown.
    std::vector<runtime::Ref<runtime::GameObject>> _stageModels;
    // One name per stage.
    std::vector<std::string> _stageNames;
    runtime::Ref<runtime::Text> _levelText;
    runtime::Ref<runtime::Text> _priceText;
    runtime::Ref<runtime::Text> _valueText;
    runtime::Ref<runtime::Text> _message;

private:
    void Show(int level);
    int StageIndex();
    void Say(const std::string& text);

    std::shared_ptr<Engine::IUpgradable> m_Upgrade;
    std::shared_ptr<Engine::IMoneyManager> m_Money;
    std::shared_ptr<Engine::BalanceInfo> m_Price;
    std::shared_ptr<Engine::BalanceInfo> m_Height;
    std::shared_ptr<Engine::BalanceInfo> m_Power;
    bool m_Subscribed = false;
};

}  // namespace Main::Samples
