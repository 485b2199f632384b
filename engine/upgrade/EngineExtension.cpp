/*
 * Tests one layer's bit in a mask; layer 33 wraps to bit 1, since 33 & 31 is 1.
 */
#include "engine/upgrade/EngineExtension.h"

#include <cstdint>

namespace Engine {

bool EngineExtension::IsInLayerMask(int layer, int layerMask) {
    uint32_t bit = uint32_t(1) << (static_cast<uint32_t>(layer) & 31u);
    return static_cast<int32_t>(static_cast<uint32_t>(layerMask) & bit) > 0;
}

}  // namespace Engine
