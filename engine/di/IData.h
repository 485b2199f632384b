#pragma once

#include "engine/di/IResetData.h"

namespace Engine {

// An object that writes its data to storage.
class IData : public virtual IResetData {
public:
    virtual ~IData() = default;
    // Writes the object's data to storage.
    virtual void SaveData() = 0;
};

}  // namespace Engine
