#pragma once

#include <memory>

#include "runtime/scene/Object.h"

namespace Engine {

// Small engine-object utilities.
class EngineExtension {
public:
    // True when the reference is missing or its object was destroyed.
    static bool IsNull(const runtime::Object* object) { return !runtime::IsAlive(object); }
    template <class T>
    static bool IsNull(const std::shared_ptr<T>& object) {
        return !runtime::IsAlive(object);
    }
    template <class T>
    static bool IsNull(const runtime::Ref<T>& object) {
        return object.Get() == nullptr;
    }
    // True when the layer's bit (layer mod 32) is set in the mask as a positive signed value:
    // layer 31 never counts.
    static bool IsInLayerMask(int layer, int layerMask);
};

}  // namespace Engine
