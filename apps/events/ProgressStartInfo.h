#pragma once

#include <cstdint>
#include <memory>

#include "apps/events/EventDictionary.h"
#include "apps/events/Text.h"

namespace apps {

// What the game reports when a level starts.
class ProgressStartInfo {
public:
    ProgressStartInfo(int32_t playerLevel, Text levelName, int32_t levelCount, Text difficulty,
                      int32_t levelLoop, bool isRandom, Text levelType, Text gameMode);
    virtual ~ProgressStartInfo() = default;

    // The record as an insertion-ordered map with the keys the services receive.
    virtual std::shared_ptr<EventDictionary> ToDictionary() const;

    int32_t playerLevel;
    Text levelName;
    int32_t levelCount;
    Text difficulty;
    int32_t levelLoop;
    bool isRandom;
    Text levelType;
    Text gameMode;

protected:
    // Adds the eight level keys in their order.
    void AddBaseKeys(EventDictionary& dictionary) const;
};

}  // namespace apps
