#include "game/samples/RewardedVideoButton.h"

#include "apps/ads/ADSManager.h"
#include "apps/events/EventsLogger.h"
#include "engine/di/DIContainer.h"
#include "engine/money/IMoneyManager.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void RewardedVideoButton::Watch() {
    // The reward may come after this scene is gone; it then goes nowhere.
    auto self = runtime::Ref<RewardedVideoButton>::FromRaw(this);
    bool shown = apps::ADSManager::ShowRewardedVideo(_placement, [self] {
        if (auto* button = self.Get()) button->Grant();
    });
    if (!shown) return Say("No rewarded video ready");
    apps::EventsLogger::AdEvent(apps::EventADSName::video_ads_started, apps::AdType::rewarded, _placement,
                                apps::EventADSResult::start);
    Say("Watch to the end for +" + std::to_string(_reward) + " coins");
}

void RewardedVideoButton::Grant() {
    auto money = Engine::DI::DIContainer::AsSingle<Engine::IMoneyManager>();
    if (!money || !money->AddMoney(_reward)) return Say("Watched, but no coins could be granted");
    ++m_Rewards;
    apps::EventsLogger::AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::rewarded, _placement,
                                apps::EventADSResult::watched);
    Say("Reward granted: +" + std::to_string(_reward) + " coins");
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
