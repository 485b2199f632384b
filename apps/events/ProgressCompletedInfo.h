#pragma once

#include "apps/events/ProgressStartInfo.h"

namespace apps {

// What the game reports when a level is won.
class ProgressCompletedInfo : public ProgressStartInfo {
public:
    ProgressCompletedInfo(int32_t playerLevel, Text levelName, int32_t levelCount, Text difficulty,
                          int32_t levelLoop, bool isRandom, Text levelType, Text gameMode, Text time,
                          int32_t progress, int32_t continueValue);

    // The level keys, then "time", "result" = "win", "progress" and "continue".
    std::shared_ptr<EventDictionary> ToDictionary() const override;

    Text time;
    int32_t progress;
    int32_t continueValue;
};

}  // namespace apps
