#pragma once

#include <memory>

#include "engine/data/FieldKey.h"
#include "engine/di/IAsset.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "game/level/ILevelsData.h"
#include "runtime/assets/Serializable.h"

namespace Main::Level {

class LevelsSettings;

// The level progression over the settings' three saved fields: played in group order once, then
// picked at random from a pool that never repeats the level just played.
class LevelsData : public runtime::Serializable,
                   public ILevelsData,
                   public Engine::IAwake,
                   public Engine::DI::IDependency,
                   public std::enable_shared_from_this<LevelsData> {
public:
    // Registers itself as the single ILevelsData.
    void Inject() override;
    // Takes the settings' saved fields and copies the testing and random settings.
    void Wake() override;

    int playerLevel() override;
    // The testing level in testing mode, else the saved index.
    int idLevel() override;
    bool isTestingMode() const override { return m_IsTestingMode; }
    int indexTestLevel() const override { return m_IndexTestLevel; }
    bool isRandom() override;
    // Moves to the next level of the group, or to a random one once the group is done.
    void LevelCompleted() override;
    // The next random level index after lastIdLevel in a group of totalLevels.
    int GetRandomLevelID(int lastIdLevel, int totalLevels) const;
    // A saved index outside the group becomes a level of the random pool in random mode, else the
    // group's last level; one error line, and the new index is saved.
    int KeepLevelInGroup(int totalLevels) override;

    void VisitFields(runtime::FieldVisitor& v) override;

    std::shared_ptr<LevelsSettings> m_LevelsSettings;

private:
    void ThrowWhenNotWoken() const;

    Engine::Data::FieldKey<int>* m_IdLevel = nullptr;
    Engine::Data::FieldKey<int>* m_PlayerLevel = nullptr;
    Engine::Data::FieldKey<int>* m_RandomLevels = nullptr;
    bool m_IsTestingMode = false;
    int m_IndexTestLevel = 0;
    int m_StartRandomLevel = 0;
};

}  // namespace Main::Level
