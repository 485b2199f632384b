#pragma once

namespace Engine {

// Marker of framework objects and data assets.
class IAsset {
public:
    virtual ~IAsset() = default;
};

}  // namespace Engine
