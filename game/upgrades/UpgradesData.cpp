/*
 * Keeps a head record of size and range in a save file and raises either value in steps of ten.
 * Loading the asset reads the record back, while upgrades and resets change it in memory and write
 * it out at once. The key built from the asset's path ties load and save together, so an asset
 * moved to another path looks for its record under another key.
 */
#include "game/upgrades/UpgradesData.h"

#include <cstdint>

#include "engine/data/JsonConverter.h"
#include "engine/data/ObjectSaver.h"
#include "engine/exceptions/ArgumentException.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/save/SaveFiles.h"

namespace upgrades {

namespace {

constexpr int kStep = 10;

// FNV-1a: a stable number per path, so the record is found again in every run.
uint64_t StableId(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

void UpgradesData::OnLoaded() {
    Initialize();
}

std::string UpgradesData::GetKey() const {
    // An asset made in code has no path; its instance id is the only identity it has.
    uint64_t id = GetPath().empty() ? GetInstanceId() : StableId(GetPath());
    return "Upgrades." + std::to_string(id);
}

std::string UpgradesData::SavePath() const {
    return Engine::Data::ObjectSaver::GetSavingPathFile<Data>(GetKey());
}

void UpgradesData::Initialize() {
    std::optional<std::string> saved = runtime::SaveFiles::LoadJson(GetKey(), SavePath());
    if (!saved) return;
    // Parsing goes into a copy, so text that fails to convert leaves the current record untouched.
    Data loaded = _data;
    if (Engine::utility::JsonConverter::JsonToObject(loaded, *saved)) _data = loaded;
}

void UpgradesData::SaveData() {
    runtime::SaveFiles::SaveJson(GetKey(), Engine::utility::JsonConverter::ObjectToJson(_data), SavePath());
}

void UpgradesData::ResetData(int) {
    _data = Data(initHeadSize, initHeadRange);
    SaveData();
}

void UpgradesData::Upgrade(UpgradeType operationType) {
    switch (operationType) {
        case UpgradeType::Range:
            _data.headRange += kStep;
            break;
        case UpgradeType::Size:
            _data.headSize += kStep;
            break;
        default:
            break;
    }
    // Saved before the listeners run, so the record they are told about has already been handed to
    // the save.
    SaveData();
    for (auto& listener : onUpdate)
        if (listener) listener(_data);
}

int UpgradesData::GetDataByType(UpgradeType operationType) const {
    switch (operationType) {
        case UpgradeType::Range:
            // Adds the step without storing it: with headRange at 30 this returns 40, the value
            // Upgrade would reach.
            return _data.headRange + kStep;
        case UpgradeType::Size:
            return _data.headSize + kStep;
        default:
            throw Engine::Exceptions::ArgumentException("");
    }
}

void UpgradesData::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("_data", _data);
    v.Visit("initHeadSize", initHeadSize);
    v.Visit("initHeadRange", initHeadRange);
}

}  // namespace upgrades
