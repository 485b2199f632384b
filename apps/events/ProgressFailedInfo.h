#pragma once

#include "apps/events/ProgressStartInfo.h"

namespace apps {

// What the game reports when a level is lost.
class ProgressFailedInfo : public ProgressStartInfo {
public:
    ProgressFailedInfo(int32_t playerLevel, Text levelName, int32_t levelCount, Text difficulty,
                       int32_t levelLoop, bool isRandom, Text levelType, Text gameMode, Text time,
                       Text reason, int32_t progress, int32_t continueValue);

    // The level keys, then "time", "reason", "result" = "lose", "progress" and "continue".
    std::shared_ptr<EventDictionary> ToDictionary() const override;

    Text time;
    Text reason;
    int32_t progress;
    int32_t continueValue;
};

}  // namespace apps
