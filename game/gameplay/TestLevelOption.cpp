/*
 * Checks a requested level index against the level container and, if it fits, writes it into the
 * shared settings asset with testing mode on. Every failure leaves the settings unchanged and
 * comes back as false with a message.
 */
#include "game/gameplay/TestLevelOption.h"

#include "game/level/LevelsContainer.h"
#include "game/level/LevelsSettings.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/LoadError.h"

bool TestLevelOption::Apply(int index, std::string& error) {
    try {
        auto container = runtime::Assets::Load<Main::Level::LevelsContainer>(kContainerPath);
        auto settings = runtime::Assets::Load<Main::Level::LevelsSettings>(kSettingsPath);
        if (!container || !settings) {
            error = "--level: the levels settings or container cannot be read";
            return false;
        }
        // Only the first group counts. An empty container gives a total of 0, which refuses every
        // index.
        int total = container->levelsGroup.empty() ? 0 : container->levelsGroup.front().totalLevels();
        if (index < 0 || index >= total) {
            error = "--level " + std::to_string(index) + ": the level group has " + std::to_string(total) +
                    " levels (0 to " + std::to_string(total - 1) + ")";
            return false;
        }
        // Assets live as long as the application, so the scene's progression reads these values.
        settings->isTestingMode = true;
        settings->indexTestLevel = index;
        return true;
    } catch (const runtime::LoadError& failure) {
        // Load errors become a message here, so the caller has one way of failing to handle.
        error = std::string("--level: ") + failure.what();
        return false;
    }
}
