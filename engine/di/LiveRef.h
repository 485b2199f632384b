#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Object.h"

namespace Engine {

// A reference held by the container and the channels: plain objects are kept alive while listed,
// scene objects (game objects and components) are held weakly and read as not live once destroyed.
template <class T>
class LiveRef {
public:
    LiveRef() = default;
    LiveRef(std::nullptr_t) {}
    LiveRef(const std::shared_ptr<T>& target) {
        if (!target) return;
        m_Raw = target.get();
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto object = std::dynamic_pointer_cast<runtime::Object>(target)) {
                m_Object = object.get();
                m_IsScene = dynamic_cast<runtime::Component*>(object.get()) != nullptr ||
                            dynamic_cast<runtime::GameObject*>(object.get()) != nullptr;
                if (m_IsScene) {
                    m_Weak = object;
                    return;
                }
            }
        }
        m_Strong = target;
    }

    // True when present and, for an engine object, not destroyed.
    bool IsLive() const {
        if (m_Raw == nullptr) return false;
        if (m_IsScene && m_Weak.expired()) return false;
        return m_Object == nullptr || !m_Object->IsDestroyed();
    }
    // True when the target's memory still exists, destroyed or not.
    bool IsPresent() const { return m_Raw != nullptr && (!m_IsScene || !m_Weak.expired()); }
    // The target when live, else null.
    T* Get() const { return IsLive() ? m_Raw : nullptr; }
    // A shared pointer to the target when live, else null.
    std::shared_ptr<T> Lock() const {
        if (!IsLive()) return nullptr;
        if (!m_IsScene) return m_Strong;
        auto object = m_Weak.lock();
        return object ? std::shared_ptr<T>(object, m_Raw) : nullptr;
    }
    // The target whether destroyed or not, while its memory exists; else null.
    T* GetPresent() const { return IsPresent() ? m_Raw : nullptr; }
    // The address the reference was made from, for identity comparisons.
    const T* Identity() const { return m_Raw; }
    // True when the target is held weakly (a scene object).
    bool IsSceneObject() const { return m_IsScene; }

    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsLive(); }
    bool operator==(const LiveRef& other) const { return m_Raw == other.m_Raw; }

private:
    std::shared_ptr<T> m_Strong;
    std::weak_ptr<runtime::Object> m_Weak;
    T* m_Raw = nullptr;
    const runtime::Object* m_Object = nullptr;
    bool m_IsScene = false;
};

// Liveness of the element kinds the framework keeps in lists.
template <class T>
bool IsLive(const LiveRef<T>& ref) {
    return ref.IsLive();
}
template <class T>
bool IsLive(const std::shared_ptr<T>& pointer) {
    if (!pointer) return false;
    if constexpr (std::is_polymorphic_v<T>) {
        if (auto* object = dynamic_cast<const runtime::Object*>(pointer.get())) return !object->IsDestroyed();
    }
    return true;
}
template <class T>
bool IsLive(const runtime::Ref<T>& ref) {
    return ref.Get() != nullptr;
}
template <class T>
bool IsLive(T* pointer) {
    if (pointer == nullptr) return false;
    if constexpr (std::is_polymorphic_v<T>) {
        if (auto* object = dynamic_cast<const runtime::Object*>(pointer)) return !object->IsDestroyed();
    }
    return true;
}

}  // namespace Engine
