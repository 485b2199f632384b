/*
 * Offers a rewarded video through the ads facade and pays the coins from its callback. Watch hands
 * the callback over, and Grant is static in effect: it takes the money service from the container
 * itself and touches the button only if it still exists.
 */
#include "game/samples/RewardedVideoButton.h"

#include "apps/ads/ADSManager.h"
#include "engine/di/DIContainer.h"
#include "engine/money/IMoneyManager.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void RewardedVideoButton::Watch() {
    // The video may end after this scene is gone: the reward is paid all the same, and only the
    // button's own bookkeeping is skipped then.
    auto self = runtime::Ref<RewardedVideoButton>::FromRaw(this);
    // The reward is copied into the callback, so the payment needs nothing from the button.
    bool shown =
        apps::ADSManager::ShowRewardedVideo(_placement, [self, reward = _reward] { Grant(reward, self); });
    if (!shown) return Say("No rewarded video ready");
    Say("Watch to the end for +" + std::to_string(_reward) + " coins");
}

void RewardedVideoButton::Grant(int reward, const runtime::Ref<RewardedVideoButton>& button) {
    auto money = Engine::DI::DIContainer::AsSingle<Engine::IMoneyManager>();
    // A missing service and a refused amount both count as not granted, and m_Rewards rises only
    // for a reward that was paid.
    bool granted = money && money->AddMoney(reward);
    RewardedVideoButton* shown = button.Get();
    if (shown == nullptr) return;
    if (!granted) return shown->Say("Watched, but no coins could be granted");
    ++shown->m_Rewards;
    shown->Say("Reward granted: +" + std::to_string(reward) + " coins");
}

void RewardedVideoButton::Say(const std::string& text) {
    if (auto* status = _status.Get()) status->SetText(text);
}

void RewardedVideoButton::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_reward", _reward);
    v.Visit("_placement", _placement);
    v.Visit("_status", _status);
}

}  // namespace Main::Samples
