#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/assets/Serializable.h"

namespace runtime {

// Base of every engine-managed thing: game objects, components and assets.
class Object : public Serializable, public std::enable_shared_from_this<Object> {
public:
    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique id, never reused.
    uint64_t GetInstanceId() const { return m_InstanceId; }
    // The object's display name.
    const std::string& GetName() const { return m_Name; }
    // Renames the object.
    void SetName(std::string name) { m_Name = std::move(name); }
    // True once the object has been destroyed (its callbacks have run).
    bool IsDestroyed() const { return m_Destroyed; }

    // Queues the object for destruction at the end of the frame.
    static void Destroy(Object* object);
    // Destroys at once (disable and destroy callbacks run now).
    static void DestroyImmediate(Object* object);

    // Counts changes of what the loaded scenes hold: components attached or destroyed, objects
    // activated, deactivated, moved in the hierarchy or between scenes, scenes loaded or unloaded.
    static uint64_t StructureVersion() { return s_StructureVersion; }
    // Records such a change.
    static void StructureChanged() { ++s_StructureVersion; }

    // Shared pointer to this object cast to T (null when not a T).
    template <class T>
    std::shared_ptr<T> SharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    // Runs the destroy callbacks and sets the flag; overridden by game objects and components.
    virtual void DestroyNow();
    void MarkDestroyed() {
        m_Destroyed = true;
        StructureChanged();
    }

private:
    friend class Engine;
    static inline uint64_t s_StructureVersion = 1;
    uint64_t m_InstanceId;
    std::string m_Name;
    bool m_Destroyed = false;
};

// "Present and not destroyed".
inline bool IsAlive(const Object* object) { return object != nullptr && !object->IsDestroyed(); }
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) {
    return object && IsAlive(dynamic_cast<const Object*>(object.get()));
}

// Non-owning handle to an engine object (or an interface it implements); reads as null once the
// target is destroyed or freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) { Set(target); }
    template <class U>
    Ref(const std::shared_ptr<U>& target) {
        Set(std::shared_ptr<T>(target));
    }
    // Builds a handle from a raw pointer to an object owned by a shared pointer.
    static Ref FromRaw(T* target) {
        Ref r;
        if (auto* obj = dynamic_cast<Object*>(target)) {
            r.m_Object = obj->weak_from_this();
            r.m_Raw = obj;
            r.m_Ptr = target;
        }
        return r;
    }

    void Set(const std::shared_ptr<T>& target) {
        auto* obj = dynamic_cast<Object*>(target.get());
        m_Raw = obj;
        m_Ptr = obj ? target.get() : nullptr;
        m_Object = obj ? obj->weak_from_this() : std::weak_ptr<Object>();
    }
    // The target when live, else null.
    T* Get() const {
        if (m_Ptr == nullptr || m_Object.expired()) return nullptr;
        return m_Raw->IsDestroyed() ? nullptr : m_Ptr;
    }
    // A shared pointer to the target when live, else null.
    std::shared_ptr<T> Lock() const {
        auto obj = m_Object.lock();
        if (!obj || obj->IsDestroyed()) return nullptr;
        return std::shared_ptr<T>(obj, m_Ptr);
    }
    // The object behind the handle, live or not (for identity comparisons).
    std::shared_ptr<Object> LockObject() const { return m_Object.lock(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was ever set to a target (live or not).
    bool IsAssigned() const { return m_Ptr != nullptr; }
    void Reset() {
        m_Ptr = nullptr;
        m_Raw = nullptr;
        m_Object.reset();
    }
    bool operator==(const Ref& other) const { return m_Ptr == other.m_Ptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<Object> m_Object;
    const Object* m_Raw = nullptr;
    T* m_Ptr = nullptr;
};

}  // namespace runtime
