#pragma once

#include <memory>
#include <string>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Text;
}

namespace Main::Samples {

// A button target that asks the ads facade for a rewarded video and grants coins through the
// money service only when the video is watched to the end.
class RewardedVideoButton : public runtime::Component {
public:
    // Shows a rewarded video, or says that none is ready.
    void Watch();

    // Rewards granted since the scene was loaded.
    int rewards() const { return m_Rewards; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Coins granted per video watched to the end.
    int _reward = 50;
    std::string _placement = "SampleReward";
    runtime::Ref<runtime::Text> _status;

private:
    // Pays a reward through the container's money service, whether or not its button still exists.
    static void Grant(int reward, const runtime::Ref<RewardedVideoButton>& button);
    void Say(const std::string& text);

    int m_Rewards = 0;
};

}  // namespace Main::Samples
