#pragma once

#include "engine/core/ISingleton.h"
#include "engine/exceptions/ObjectNotFoundException.h"
#include "runtime/app/Engine.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {

// Scene component base of single-instance components; T is the derived class.
template <class T>
class MonoSingleton : public runtime::Component, public ISingleton {
public:
    // True while the registered instance is present and not destroyed.
    bool isInited() const override { return m_Instance.Get() != nullptr; }

    // The registered instance; when it is gone, the first active T of the loaded scenes.
    static T* Instance() {
        if (m_Instance.Get() == nullptr) {
            if (T* found = runtime::FindObjectOfType<T>()) m_Instance = runtime::Ref<T>::FromRaw(found);
        }
        T* instance = m_Instance.Get();
        if (instance == nullptr) throw Exceptions::ObjectNotFoundException(kNotFound);
        return instance;
    }

    // Registers this object as the instance, replacing any earlier one.
    void InitializeSingleton() {
        T* self = dynamic_cast<T*>(this);
        if (self == nullptr) throw Exceptions::ObjectNotFoundException(kNotFound);
        m_Instance = runtime::Ref<T>::FromRaw(self);
    }

    // Single-instance components run before ordinary ones.
    int ExecutionOrder() const override { return runtime::Priority::SingleInstance; }

protected:
    static constexpr const char* kNotFound = "The object is not found...";
    static inline runtime::Ref<T> m_Instance;
};

}  // namespace Engine
