/*
 * Turns changes of state into life callbacks. Refresh compares whether the component should be
 * live with m_EnabledState and calls Awake, OnEnable or OnDisable for the difference. Flags are
 * set before the callbacks they guard, so a callback that leads back into Refresh sees the new
 * state and is not run twice. DestroyNow disables first, then runs OnDestroy, then detaches from
 * the game object.
 */
#include "runtime/components/Component.h"

#include "runtime/app/Engine.h"
#include "runtime/coroutines/CoroutineScheduler.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
uint64_t s_NextSequence = 1;
}

// Sequence numbers rise in order of construction across all components.
Component::Component() : m_Sequence(s_NextSequence++) {}
Component::~Component() = default;

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    Refresh();
}

void Component::Refresh() {
    if (IsDestroyed() || m_GameObject == nullptr) return;
    bool live = m_GameObject->ActiveInHierarchy();
    // Awake needs only an active object: a disabled component still gets it, once.
    if (live && !m_Awoken) {
        m_Awoken = true;
        Engine::Invoke(*this, "Awake", [this] { Awake(); });
        // Awake may have destroyed the component or deactivated its object, so both are checked
        // again before enabling.
        if (IsDestroyed()) return;
        live = m_GameObject->ActiveInHierarchy();
    }
    bool want = live && m_Enabled;
    if (want && !m_EnabledState) {
        m_EnabledState = true;
        if (Engine* engine = Engine::Current()) engine->ComponentEnabled(this);
        Engine::Invoke(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!want && m_EnabledState) {
        Disable();
    }
}

void Component::Disable() {
    if (!m_EnabledState) return;
    m_EnabledState = false;
    if (Engine* engine = Engine::Current()) {
        engine->ComponentDisabled(this);
        // Routines end before OnDisable runs, so none outlives the enabled state that
        // StartCoroutine asks for.
        engine->Coroutines().StopAll(this);
    }
    Engine::Invoke(*this, "OnDisable", [this] { OnDisable(); });
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || !IsActiveAndEnabled()) {
        Log::Warning("A routine cannot start on '" + (m_GameObject ? m_GameObject->GetName() : std::string("?")) +
                     "': the component is not active and enabled");
        return CoroutineHandle();
    }
    return CoroutineHandle(engine->Coroutines().Start(this, routine.Release()));
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->Coroutines().StopAll(this);
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    if (Engine* engine = Engine::Current()) engine->Coroutines().Stop(handle.State());
}

void Component::DestroyNow() {
    if (IsDestroyed()) return;
    // Removing the entry below may release the last other owner; this reference keeps the object
    // alive until the method returns.
    auto self = shared_from_this();
    Disable();
    // A component that was never awake gets no OnDestroy, so the two callbacks stay paired.
    if (m_Awoken) Engine::Invoke(*this, "OnDestroy", [this] { OnDestroy(); });
    MarkDestroyed();
    if (m_GameObject != nullptr) m_GameObject->RemoveComponentEntry(this);
}

}  // namespace runtime
