#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/di/IData.h"
#include "game/upgrades/Data.h"
#include "game/upgrades/UpgradeType.h"
#include "runtime/assets/Asset.h"

namespace upgrades {

// Data asset holding the saved head record; each upgrade step adds 10 to one of its values.
class UpgradesData : public runtime::Asset, public virtual Engine::IData {
public:
    // Loads the record when the asset is loaded.
    void OnLoaded() override;

    // "Upgrades." followed by a number derived from the asset's path, the same in every run.
    std::string GetKey() const;
    // Loads the record saved under GetKey(); the current record is the default.
    void Initialize();
    // Saves the record under GetKey().
    void SaveData() override;
    // Restores (initHeadSize, initHeadRange) and saves; idData is ignored.
    void ResetData(int idData) override;
    // Adds 10 to the value of the type (nothing for other values), saves, then tells onUpdate.
    void Upgrade(UpgradeType operationType);
    // The value one step ahead; argument exception for other types.
    int GetDataByType(UpgradeType operationType) const;

    int headSize() const { return _data.headSize; }
    int headRange() const { return _data.headRange; }
    const Data& data() const { return _data; }
    // The save file of the record.
    std::string SavePath() const;

    // Called with the whole record after each upgrade step.
    std::vector<std::function<void(const Data&)>> onUpdate;
    int initHeadSize = 0;
    int initHeadRange = 0;

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    Data _data;
};

}  // namespace upgrades
