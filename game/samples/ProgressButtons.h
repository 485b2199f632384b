#pragma once

#include <string>

#include "engine/data/FieldKey.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Text;
}

namespace Main::Samples {

// Button targets that report a level's start, failure and completion to every analytics sink
// through the event hub, each followed by an automatic interstitial that the ads facade paces.
// The level number is a saved field of its own; a completion raises it.
class ProgressButtons : public runtime::Component {
public:
    // Reports a start ("MakeStart" interstitial), unless a level is playing.
    void StartLevel();
    // Reports a failure of the started level ("MakeLose" interstitial).
    void FailLevel();
    // Reports a completion of the started level and raises the saved level ("MakeWin" interstitial).
    void CompleteLevel();

    // True between a start and its failure or completion.
    bool isPlaying() const { return m_Playing; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // The saved level number.
    Engine::Data::FieldKey<int> _level{"Level", "samples_progress", 1, true};
    std::string _levelName = "Sample";
    // Where the last report is described.
    runtime::Ref<runtime::Text> _status;
    // Where the interstitial's outcome is described.
    runtime::Ref<runtime::Text> _adsText;

private:
    bool RequirePlaying();
    std::string PlayTime() const;
    void Interstitial(const std::string& placement);
    void Say(const std::string& text);

    bool m_Playing = false;
    float m_StartedAt = 0.f;
};

}  // namespace Main::Samples
