#pragma once

#include "engine/data/FieldKey.h"
#include "engine/di/IAsset.h"
#include "engine/senser/SenserType.h"
#include "runtime/assets/Asset.h"

namespace Engine {

// Data asset of a switch: its kind and saved state.
class SenserInfo : public runtime::Asset, public virtual IAsset {
public:
    // Which switch this is (the file's "senserType": "type" names the asset type there).
    SenserType type = SenserType::Audio;
    // The saved state under "isEnable"; 1 means on, anything else off.
    Data::FieldKey<int> isEnable;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace Engine
