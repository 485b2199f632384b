/*
 * Runs a small level cycle in which a start must come before a failure or a completion. m_Playing
 * is the gate: StartLevel sets it, and RequirePlaying clears it as it lets one ending through, so
 * each start gets at most one ending. Each accepted tap sends its analytics record, updates the
 * status text and then asks for an interstitial. Only a completion changes the saved level, so a
 * failed level is started again under the same number.
 */
#include "game/samples/ProgressButtons.h"

#include <memory>

#include "apps/ads/ADSManager.h"
#include "apps/events/EventsLogger.h"
#include "apps/events/ProgressCompletedInfo.h"
#include "apps/events/ProgressFailedInfo.h"
#include "apps/events/ProgressStartInfo.h"
#include "engine/money/Normalization.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

namespace {
// The labels every record of the samples carries, so that their analytics stand apart.
constexpr const char* kDifficulty = "normal";
constexpr const char* kLevelType = "sample";
constexpr const char* kGameMode = "samples";
}  // namespace

void ProgressButtons::StartLevel() {
    int level = _level.value();
    // As in a game, one start per level: a second tap is no second record.
    if (m_Playing) return Say("Level " + std::to_string(level) + " is playing: FAIL or COMPLETE it");
    m_Playing = true;
    // The reference point for PlayTime; it is set only here, so the time reported by an ending
    // counts from the latest accepted start.
    m_StartedAt = runtime::Time::GetTime();
    apps::EventsLogger::ProgressStartEvent(std::make_shared<apps::ProgressStartInfo>(
        level, _levelName, level, kDifficulty, 0, false, kLevelType, kGameMode));
    Say("Level " + std::to_string(level) + " started, sent to " +
        std::to_string(apps::EventsLogger::totalLoggers()) + " sinks");
    // Asked for after the record is sent and the status is set; a refused tap returns earlier and
    // requests no interstitial.
    Interstitial("MakeStart");
}

void ProgressButtons::FailLevel() {
    // This check also ends the level, so it must run once per tap and before the record is sent.
    if (!RequirePlaying()) return;
    int level = _level.value();
    apps::EventsLogger::ProgressFailedEvent(std::make_shared<apps::ProgressFailedInfo>(
        level, _levelName, level, kDifficulty, 0, false, kLevelType, kGameMode, PlayTime(), "Sample", 50, 0));
    Say("Level " + std::to_string(level) + " failed after " + PlayTime() + " s");
    Interstitial("MakeLose");
}

void ProgressButtons::CompleteLevel() {
    if (!RequirePlaying()) return;
    // Read before the level is raised, so the record and the message name the level just played.
    // With a saved 3, the record carries 3, the field becomes 4 and the text says "Level 3
    // completed, next is 4".
    int level = _level.value();
    apps::EventsLogger::ProgressCompletedEvent(std::make_shared<apps::ProgressCompletedInfo>(
        level, _levelName, level, kDifficulty, 0, false, kLevelType, kGameMode, PlayTime(), 100, 0));
    _level.value(level + 1);
    Say("Level " + std::to_string(level) + " completed, next is " + std::to_string(level + 1));
    Interstitial("MakeWin");
}

// More than a query: a true result clears m_Playing, so a second FAIL or COMPLETE tap gets false
// and the hint to press START.
bool ProgressButtons::RequirePlaying() {
    if (m_Playing) {
        m_Playing = false;
        return true;
    }
    Say("Press START first");
    return false;
}

// Elapsed seconds as text: a start at 12.0 and a call at 19.5 give "7.5".
std::string ProgressButtons::PlayTime() const {
    return Engine::Normalization::Format(runtime::Time::GetTime() - m_StartedAt, "0.0");
}

// The request is made even when no text is assigned; _adsText only reports its outcome.
void ProgressButtons::Interstitial(const std::string& placement) {
    // -1: the interval configured in the integration settings.
    bool shown = apps::ADSManager::AutoShowInterstitial(placement, -1.f);
    if (auto* text = _adsText.Get())
        text->SetText(shown ? "Interstitial at " + placement
                            : "No interstitial at " + placement + ": too soon or none ready");
}

void ProgressButtons::Say(const std::string& text) {
    if (auto* status = _status.Get()) status->SetText(text);
}

void ProgressButtons::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_level", _level);
    v.Visit("_levelName", _levelName);
    v.Visit("_status", _status);
    v.Visit("_adsText", _adsText);
}

}  // namespace Main::Samples
