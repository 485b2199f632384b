#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/Object.h"

namespace runtime {

class GameObject;
class Transform;
class Collider;
class Coroutine;
class CoroutineHandle;

// Execution priorities used across the project.
namespace Priority {
constexpr int StatusManagers = -200;
constexpr int InputPump = -200;
constexpr int SingleInstance = -80;
constexpr int Default = 0;
}  // namespace Priority

// A behaviour attached to a game object. Callbacks run in execution priority order (then in file
// order); a component on an inactive object gets none until the object is activated.
class Component : public Object {
public:
    Component();
    ~Component() override;

    // The owning game object (valid for the component's whole life).
    GameObject& GetGameObject() const { return *m_GameObject; }
    // The owning object's transform.
    Transform& GetTransform() const;
    // True when attached to a game object.
    bool HasGameObject() const { return m_GameObject != nullptr; }

    // The component's own enabled flag.
    bool IsEnabled() const { return m_Enabled; }
    // Enables or disables; enable and disable callbacks follow.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in a loaded scene, and its enable callback has run.
    bool IsActiveAndEnabled() const { return m_EnabledState && !IsDestroyed(); }

    // The callback order of this component; lower runs first.
    virtual int ExecutionOrder() const { return Priority::Default; }

    // Starts a routine hosted by this component; it runs to its first wait at once.
    CoroutineHandle StartCoroutine(Coroutine routine);
    // Ends every routine this component hosts.
    void StopAllCoroutines();
    // Ends one routine.
    void StopCoroutine(const CoroutineHandle& handle);

    // Creation callback: once, when the object is first active in a scene.
    virtual void Awake() {}
    // Called each time the component becomes enabled and active.
    virtual void OnEnable() {}
    // Called once before the component's first per-frame callback.
    virtual void Start() {}
    // Per-frame callback. Overrides never call these four base versions: they tell the engine
    // that the component's type has no such callback, and the engine stops calling it.
    virtual void Update() { m_Unused |= kUpdate; }
    // Fixed-step callback.
    virtual void FixedUpdate() { m_Unused |= kFixedUpdate; }
    // Late per-frame callback, after routines and tweens.
    virtual void LateUpdate() { m_Unused |= kLateUpdate; }
    // Called each time the component stops being enabled and active.
    virtual void OnDisable() {}
    // Called once when the component or its object is destroyed (after Awake ran).
    virtual void OnDestroy() {}
    // A collider entered a trigger of this object (or this object's trigger).
    virtual void OnTriggerEnter(Collider& other) {}
    // A collider left a trigger.
    virtual void OnTriggerExit(Collider& other) {}
    // A solid contact began.
    virtual void OnCollisionEnter(Collider& other) {}
    // A solid contact ended.
    virtual void OnCollisionExit(Collider& other) {}
    // The pointer pressed on this object's collider.
    virtual void OnTap() {}
    // The immediate-mode GUI pass.
    virtual void OnGUI() { m_Unused |= kOnGUI; }
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}

    // Creation order, the tie-breaker after the priority.
    uint64_t GetSequence() const { return m_Sequence; }

    // The frame callbacks a component's type may leave out.
    enum Callback : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    // False once the callback was found to be the empty base version.
    bool Implements(Callback callback) const { return (m_Unused & callback) == 0; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;

    // Brings the callbacks in line with the object's state (awake, enable or disable).
    void Refresh();
    void Disable();

    GameObject* m_GameObject = nullptr;
    uint64_t m_Sequence = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnabledState = false;
    bool m_Started = false;
    uint8_t m_Unused = 0;
};

}  // namespace runtime
