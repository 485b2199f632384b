#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/CoroutineScheduler.h"
#include "runtime/scene/SceneManager.h"

namespace runtime {

class Component;
class GameObject;
class Object;

// How an engine runs.
struct EngineConfig {
    // No video: every frame advances both clocks by exactly FrameStep seconds.
    bool headless = true;
    // Seconds per frame in headless runs.
    double frameStep = 1.0 / 60.0;
    // Longest frame the clocks accept in windowed runs.
    double maxFrameDelta = 0.1;
    // Most fixed steps one frame may run.
    int maxFixedStepsPerFrame = 8;
};

// Owns the frame loop and everything that lives for the run: scenes, routines, subsystems, the
// callback lists. One engine is current at a time.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or null.
    static Engine* Current() { return s_Current; }

    const EngineConfig& Config() const { return m_Config; }
    SceneManager& Scenes() { return m_Scenes; }
    CoroutineScheduler& Coroutines() { return m_Coroutines; }

    // Adds a subsystem; the engine keeps it for its lifetime.
    void AddSubsystem(std::shared_ptr<Subsystem> subsystem);
    // The subsystem of type T, or null.
    template <class T>
    T* GetSubsystem() const {
        for (auto& s : m_Subsystems)
            if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Subsystem>>& Subsystems() const { return m_Subsystems; }

    // Supplies unscaled seconds since the last frame in windowed runs.
    void SetFrameClock(std::function<double()> clock) { m_FrameClock = std::move(clock); }
    // Adds work at the start of each frame, after the platform events (scripted input).
    void AddFrameStartHook(std::function<void()> hook) { m_FrameStartHooks.push_back(std::move(hook)); }

    // Runs one frame in the order of the design: events, scene load, start, fixed steps, taps,
    // per-frame callbacks, routines and tweens, late callbacks and camera, render, destroys.
    void RunFrame();
    // Runs until a frame count or a scaled-time limit (0: no limit) is reached or quit is asked.
    void Run(long frames, double seconds);
    // True while the application is in the background: frames run the platform's events only.
    bool IsPaused() const { return m_Paused; }

    // Queues a destroy for the end of the frame.
    void QueueDestroy(Object* object);
    // Keeps an object's memory until the end of the frame (objects destroyed at once).
    void KeepUntilFrameEnd(std::shared_ptr<Object> object);
    // Runs creation and enable callbacks of a batch in priority order, then file order.
    void RefreshBatch(std::vector<Component*> components);

    // Active components with their enable callback run, in callback order.
    const std::vector<Component*>& EnabledComponents() const { return m_Enabled; }

    // Every live component of type T on objects active in the loaded scenes.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return Found<T>(includeInactive);
    }
    // The first such component, or null.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<T*>& found = Found<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    // Every live component of the loaded scenes, in file order.
    std::vector<Component*> AllComponents(bool includeInactive) const;
    // The first object of that name active in the loaded scenes, or null.
    GameObject* FindGameObject(const std::string& name) const;

    // Invokes a component callback, logging an exception instead of letting it end the frame.
    template <class Call>
    static void Invoke(Component& component, const char* callback, Call&& call) {
        try {
            call();
        } catch (...) {
            LogCallbackException(component, callback);
        }
    }

private:
    friend class Component;
    friend class SceneManager;

    // The search of a type, kept until the loaded objects change (Object::StructureVersion); one
    // engine runs at a time and creating one counts as a change.
    template <class T>
    const std::vector<T*>& Found(bool includeInactive) const {
        struct Cache {
            uint64_t version = 0;
            std::vector<T*> found;
        };
        static Cache s_Caches[2];
        Cache& cache = s_Caches[includeInactive ? 1 : 0];
        if (cache.version != Object::StructureVersion()) {
            cache.found.clear();
            for (Component* c : AllComponents(includeInactive))
                if (auto* typed = dynamic_cast<T*>(c)) cache.found.push_back(typed);
            cache.version = Object::StructureVersion();
        }
        return cache.found;
    }

    void ComponentEnabled(Component* component);
    void ComponentDisabled(Component* component);
    void RunStarts();
    void RunFixedSteps(double scaledDelta);
    void ProcessDestroys();
    void ForEachEnabled(const char* name, void (Component::*callback)(), Component::Callback which);
    // Logs the exception being handled as thrown by a component's callback.
    static void LogCallbackException(Component& component, const char* callback);
    void SetPaused(bool paused);

    static Engine* s_Current;
    EngineConfig m_Config;
    SceneManager m_Scenes;
    CoroutineScheduler m_Coroutines;
    std::vector<std::shared_ptr<Subsystem>> m_Subsystems;
    std::vector<Component*> m_Enabled;
    std::vector<Component*> m_PendingStart;
    std::vector<std::weak_ptr<Object>> m_PendingDestroy;
    std::vector<std::shared_ptr<Object>> m_Graveyard;
    std::vector<Component*> m_Snapshot;
    std::vector<std::function<void()>> m_FrameStartHooks;
    std::function<double()> m_FrameClock;
    double m_FixedAccumulator = 0.0;
    double m_FixedTime = 0.0;
    int m_PauseToken = 0;
    bool m_Paused = false;
};

// Every live component of type T in the loaded scenes (the current engine's).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
// The first live component of type T in the loaded scenes, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace runtime
