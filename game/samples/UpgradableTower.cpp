/*
 * Ties a scene object to an upgrade and redraws its labels, height and stage model whenever the
 * level changes. Awake looks up the upgrade, the money service and the curves; OnEnable and
 * OnDisable join and leave the upgrade's channel. A button press goes through Upgrade, which pays
 * and raises the level, while the redraw runs separately through OnUpgrade and Show. Without an
 * upgrade the component stays idle, and a press only shows a message.
 */
#include "game/samples/UpgradableTower.h"

#include <algorithm>
#include <cmath>

#include "engine/balance/BalanceInfo.h"
#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "engine/money/IMoneyManager.h"
#include "engine/money/Normalization.h"
#include "engine/upgrade/IUpgradable.h"
#include "engine/upgrade/UpgradeInfo.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

// The loop has no early exit, so the last live match in container order wins, and expired entries
// are skipped by the failed lock.
void UpgradableTower::Awake() {
    // Upgrades accumulate across scene loads; the newest live one of the name is this scene's.
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::IUpgradable>())
        if (auto upgrade = entry.Lock(); upgrade && upgrade->Name() == _upgradeName) m_Upgrade = upgrade;
    m_Money = Engine::DI::RequiredService::Get<Engine::IMoneyManager>(*this, "IMoneyManager");
    if (!m_Upgrade) {
        runtime::Log::Error("UpgradableTower: no upgrade named '" + _upgradeName + "' in the container");
        return;
    }
    m_Price = m_Upgrade->GetBalanceInfo("Price");
    m_Height = m_Upgrade->GetBalanceInfo("Height");
    m_Power = m_Upgrade->GetBalanceInfo("Power");
}

// Showing the level here as well as in OnUpgrade picks up any level gained while the object was
// disabled and unsubscribed.
void UpgradableTower::OnEnable() {
    if (!m_Upgrade) return;
    m_Upgrade->OnUpgraded().Subscribe(SharedAs<Engine::IUpgraded>());
    m_Subscribed = true;
    Show(m_Upgrade->Level());
}

void UpgradableTower::OnDisable() {
    // The flag pairs each Unsubscribe with an earlier Subscribe; it stays false when no upgrade
    // was found, so m_Upgrade is not dereferenced while null.
    if (!m_Subscribed) return;
    m_Upgrade->OnUpgraded().Unsubscribe(SharedAs<Engine::IUpgraded>());
    m_Subscribed = false;
}

void UpgradableTower::OnUpgrade(int level) {
    Show(level);
}

// Rounds the curve to whole coins and floors it at 0: 12.5 becomes 13 and -3 becomes 0. A missing
// curve also gives 0, which Upgrade treats as free.
int UpgradableTower::PriceAt(int level) const {
    return m_Price ? std::max(0, int(std::lround(m_Price->GetValue(level)))) : 0;
}

void UpgradableTower::Upgrade() {
    if (!m_Upgrade || !m_Money) return Say("This scene has no upgrade or no money service");
    // The price is read at the current level, before MakeUpgrade moves it on, and matches the one
    // Show prints for that level. Payment comes first, so a refused payment leaves the level
    // untouched.
    int price = PriceAt(m_Upgrade->Level());
    // A free level (price 0) needs no payment; the money service refuses amounts of 0.
    if (price > 0 && !m_Money->RemoveMoney(price))
        return Say("Not enough coins: " + std::to_string(price) + " needed");
    m_Upgrade->MakeUpgrade();
    Say("Upgraded to level " + std::to_string(m_Upgrade->Level()));
}

// Finds the position of the current stage by comparing it with each stage in turn, and falls back
// to 0 when there are none or none matches. Needs m_Upgrade to be set, which holds because Show is
// reached only after OnEnable has checked it.
int UpgradableTower::StageIndex() {
    if (m_Upgrade->CountUpgrades() == 0) return 0;
    auto stage = m_Upgrade->GetCurrentUpgradeInfo();
    for (int i = 0; i < m_Upgrade->CountUpgrades(); ++i)
        if (m_Upgrade->GetUpgradeInfo(i) == stage) return i;
    return 0;
}

// The stage comes from the upgrade's own current state, while the numbers come from the level
// passed in.
void UpgradableTower::Show(int level) {
    int stage = StageIndex();
    // A stage without a name gets a one-based label: index 2 becomes "stage 3".
    std::string stageName = size_t(stage) < _stageNames.size() ? _stageNames[size_t(stage)]
                                                               : "stage " + std::to_string(stage + 1);
    float height = m_Height ? m_Height->GetValue(level) : 1.f;
    float power = m_Power ? m_Power->GetValue(level) : 0.f;
    if (auto* text = _levelText.Get()) text->SetText("Level " + std::to_string(level) + ": " + stageName);
    if (auto* text = _priceText.Get()) text->SetText("UPGRADE  " + std::to_string(PriceAt(level)));
    if (auto* text = _valueText.Get())
        text->SetText("Power " + Engine::Normalization::NormalizeScore(power, "0.0") + "   Height " +
                      Engine::Normalization::Format(height, "0.00"));
    if (auto* model = _model.Get()) {
        glm::vec3 scale = model->GetTransform().GetLocalScale();
        // Only the vertical scale follows the curve; the 0.05 floor keeps the model from being
        // flattened or turned inside out by a zero or negative height.
        model->GetTransform().SetLocalScale({scale.x, std::max(height, 0.05f), scale.z});
    }
    // With fewer models than stages, a stage past the end of the list hides them all.
    for (size_t i = 0; i < _stageModels.size(); ++i)
        if (auto* model = _stageModels[i].Get()) model->SetActive(int(i) == stage);
}

void UpgradableTower::Say(const std::string& text) {
    if (auto* message = _message.Get()) message->SetText(text);
}

void UpgradableTower::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_upgradeName", _upgradeName);
    v.Visit("_model", _model);
    v.Visit("_stageModels", _stageModels);
    v.Visit("_stageNames", _stageNames);
    v.Visit("_levelText", _levelText);
    v.Visit("_priceText", _priceText);
    v.Visit("_valueText", _valueText);
    v.Visit("_message", _message);
}

}  // namespace Main::Samples
