/*
 * Runs the game loop: each unpaused frame polls events, advances the clock, applies a pending
 * scene load, runs starts, fixed steps, updates and coroutines, renders, and finally destroys what
 * was queued. Enabled components sit in a list sorted by execution order, which every
 * per-component callback pass follows. Because callbacks can enable, disable or add things, the
 * passes walk copies of the lists. One engine may exist at a time, and its constructor and
 * destructor tie it to the Application's start-up, pause and save handling.
 */
#include "runtime/app/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/app/Application.h"
#include "runtime/components/Component.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace runtime {

Engine* Engine::s_Current = nullptr;

namespace {
// Lower execution order comes first, and the sequence number settles ties. Sorted insertion and
// the start pass share this rule, so they agree on the order.
bool CallbackOrder(const Component* a, const Component* b) {
    int pa = a->ExecutionOrder();
    int pb = b->ExecutionOrder();
    if (pa != pb) return pa < pb;
    return a->GetSequence() < b->GetSequence();
}
}  // namespace

Engine::Engine(EngineConfig config) : m_Config(config), m_Scenes(*this) {
    // Thrown before s_Current is touched. The destructor does not run for an engine whose
    // constructor threw, so the running engine stays registered.
    if (s_Current != nullptr) throw std::logic_error("only one engine may run at a time");
    s_Current = this;
    Object::StructureChanged();
    Time::Reset();
    Input::Reset();
    Application::ClearQuit();
    // The subscriber captures this, so the destructor has to remove it before the engine goes
    // away.
    m_PauseToken = Application::SubscribePause([this](bool paused) { SetPaused(paused); });
    Application::EngineStarted();
}

Engine::~Engine() {
    Application::UnsubscribePause(m_PauseToken);
    // Scenes go while the subsystems and s_Current still exist, so components being torn down can
    // still reach them.
    m_Scenes.UnloadAll();
    Application::EngineStopped();
    // Follows the unloading and the remaining start-up tasks, so that saves queued by either are
    // flushed as well.
    Application::FlushSaves();
    m_Coroutines.Clear();
    m_Graveyard.clear();
    m_Subsystems.clear();
    s_Current = nullptr;
    Object::StructureChanged();
}

void Engine::AddSubsystem(std::shared_ptr<Subsystem> subsystem) {
    m_Subsystems.push_back(std::move(subsystem));
    // The stable sort keeps subsystems of equal order in the sequence in which they were added.
    std::stable_sort(m_Subsystems.begin(), m_Subsystems.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::LogCallbackException(Component& component, const char* callback) {
    try {
        // Rethrows the exception being handled to learn its type, so this method may only be
        // called from inside a catch block; elsewhere the bare throw would terminate the program.
        throw;
    } catch (const std::exception& e) {
        std::string where = component.HasGameObject() ? component.GetGameObject().GetName() : std::string("?");
        Log::Exception(e.what(), std::string("at ") + callback + " of '" + where + "'");
    } catch (...) {
        Log::Exception("unknown exception", std::string("at ") + callback);
    }
}

void Engine::ComponentEnabled(Component* component) {
    // Inserting at the upper bound keeps the list sorted without a full sort. With orders 0, 0, 5,
    // a newer component of order 0 lands at index 2. A component's order must not change while it
    // is listed.
    auto at = std::upper_bound(m_Enabled.begin(), m_Enabled.end(), component, CallbackOrder);
    m_Enabled.insert(at, component);
    // A component switched off and on before its start can be queued twice; RunStarts skips the
    // second entry through m_Started.
    if (!component->m_Started) m_PendingStart.push_back(component);
}

void Engine::ComponentDisabled(Component* component) {
    auto it = std::find(m_Enabled.begin(), m_Enabled.end(), component);
    if (it != m_Enabled.end()) m_Enabled.erase(it);
}

void Engine::RefreshBatch(std::vector<Component*> components) {
    // Ties keep the order of the given list here, not the sequence number.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : components) c->Refresh();
}

void Engine::QueueDestroy(Object* object) {
    if (!IsAlive(object)) return;
    // The queue holds weak references, so it does not keep an object alive and an entry whose
    // object has gone is skipped later.
    m_PendingDestroy.push_back(object->weak_from_this());
}

// Shares ownership until RunFrame clears the list, so plain pointers to the object stay valid for
// the rest of the frame.
void Engine::KeepUntilFrameEnd(std::shared_ptr<Object> object) { m_Graveyard.push_back(std::move(object)); }

void Engine::RunStarts() {
    // Start callbacks that enable further components run those components' starts too.
    for (int pass = 0; pass < 16 && !m_PendingStart.empty(); ++pass) {
        std::vector<Component*> pending;
        // Swapping empties the member list, so components enabled by a Start collect there for the
        // next pass. Whatever remains after 16 passes waits for the next frame, which stops an
        // endless chain from hanging this one.
        pending.swap(m_PendingStart);
        std::stable_sort(pending.begin(), pending.end(), CallbackOrder);
        for (Component* c : pending) {
            // A component that is inactive by now is dropped from the queue; enabling it again
            // puts it back, since it has not started.
            if (c->m_Started || !c->IsActiveAndEnabled()) continue;
            // Set before the call, so that a Start that throws is not repeated.
            c->m_Started = true;
            Invoke(*c, "Start", [c] { c->Start(); });
        }
    }
}

void Engine::ForEachEnabled(const char* name, void (Component::*callback)(), Component::Callback which) {
    // The snapshot is a member so that its memory is reused between passes. A callback must
    // therefore not enter ForEachEnabled again, as that would refill the list being walked.
    m_Snapshot.assign(m_Enabled.begin(), m_Enabled.end());
    for (Component* c : m_Snapshot) {
        // Components enabled during this pass wait for their start.
        if (!c->Implements(which) || !c->IsActiveAndEnabled() || !c->m_Started) continue;
        Invoke(*c, name, [c, callback] { (c->*callback)(); });
    }
}

void Engine::RunFixedSteps(double scaledDelta) {
    float step = Time::FixedDeltaTime();
    m_FixedAccumulator += scaledDelta;
    int steps = 0;
    // With a step of 0.02 and 0.05 seconds accumulated, two steps run and about 0.01 is carried to
    // the next frame. The small tolerance keeps rounding from delaying a step that is due.
    while (m_FixedAccumulator + 1e-9 >= step && steps < m_Config.maxFixedStepsPerFrame) {
        m_FixedAccumulator -= step;
        m_FixedTime += step;
        ++steps;
        Time::SetFixedStep(true, m_FixedTime);
        ForEachEnabled("FixedUpdate", &Component::FixedUpdate, Component::kFixedUpdate);
        m_Coroutines.ResumeFixedStep();
        for (auto& subsystem : std::vector(m_Subsystems)) subsystem->FixedStep(step);
        Time::SetFixedStep(false, m_FixedTime);
    }
    // A frame too long for the step budget drops the rest rather than spiralling.
    if (steps == m_Config.maxFixedStepsPerFrame && m_FixedAccumulator > step) m_FixedAccumulator = 0.0;
}

void Engine::ProcessDestroys() {
    std::vector<std::weak_ptr<Object>> pending;
    // Destroys requested while this loop runs go into the emptied member list and wait for the
    // next frame.
    pending.swap(m_PendingDestroy);
    // An object queued twice is destroyed once, because the second entry finds it already
    // destroyed.
    for (auto& weak : pending)
        if (auto object = weak.lock(); object && !object->IsDestroyed()) object->DestroyNow();
}

void Engine::SetPaused(bool paused) {
    // Components hear every call (their services keep their own state); the engine, its clocks
    // and its subsystems change only when the state does.
    if (paused != m_Paused) {
        m_Paused = paused;
        for (auto& subsystem : std::vector(m_Subsystems)) subsystem->ApplicationPause(paused);
    }
    // Unlike the update passes, this one does not ask for m_Started, so a component still waiting
    // for its Start is told as well.
    for (Component* c : std::vector<Component*>(m_Enabled))
        if (c->IsActiveAndEnabled()) Invoke(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// Each phase walks a copy of the subsystem list: a subsystem added during a phase (the first
// tween, agent or collider of the run) would otherwise move the list under the loop.
void Engine::RunFrame() {
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->PollEvents();
    // In the background nothing advances, not even the real-time clock: the frame ends after the
    // platform's events, which bring the resume.
    if (m_Paused) return;
    // Headless runs, and runs without a frame clock, advance by this fixed amount, so their timing
    // does not depend on the machine's speed.
    double unscaled = m_Config.frameStep;
    // The clamp turns a negative clock reading into 0 and limits a long stall to maxFrameDelta.
    if (!m_Config.headless && m_FrameClock) unscaled = std::clamp(m_FrameClock(), 0.0, m_Config.maxFrameDelta);
    double scaled = Time::BeginFrame(unscaled);

    for (auto& hook : m_FrameStartHooks) hook();
    Application::EngineFrameStarted();
    // Loading precedes the starts, so that components of a new scene can start and receive their
    // first Update within this same frame.
    m_Scenes.ApplyPendingLoad();
    RunStarts();
    RunFixedSteps(scaled);
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->DispatchPointer();
    ForEachEnabled("Update", &Component::Update, Component::kUpdate);
    m_Coroutines.ResumeFrame();
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->AfterUpdate(static_cast<float>(scaled));
    ForEachEnabled("LateUpdate", &Component::LateUpdate, Component::kLateUpdate);
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->AfterLateUpdate(static_cast<float>(scaled));
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->Render();
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->RenderGui();
    // Destruction waits until every update and render phase is done, so a queued object lasts
    // through them. The graveyard is cleared afterwards, releasing what was kept for the frame.
    ProcessDestroys();
    m_Graveyard.clear();
    for (auto& subsystem : std::vector(m_Subsystems)) subsystem->EndFrame();
    Input::EndFrame();
}

// A limit of zero or less is no limit, so Run(0, 0.0) goes on until a quit request. Frames spent
// paused count towards frames but not towards seconds, since the clock stands still.
void Engine::Run(long frames, double seconds) {
    long ran = 0;
    while (!Application::QuitRequested()) {
        if (frames > 0 && ran >= frames) break;
        if (seconds > 0.0 && Time::UnscaledTimeAsDouble() + 1e-9 >= seconds) break;
        RunFrame();
        ++ran;
    }
}

std::vector<Component*> Engine::AllComponents(bool includeInactive) const {
    std::vector<Component*> all;
    auto collect = [&](Scene* scene) {
        if (scene == nullptr) return;
        for (auto& root : scene->GetRootObjects()) root->CollectComponents(all, includeInactive);
    };
    // The active scene's components come first, then those of the persistent scene; the result is
    // not sorted by execution order.
    collect(m_Scenes.ActiveScene());
    collect(&const_cast<SceneManager&>(m_Scenes).PersistentScene());
    return all;
}

GameObject* Engine::FindGameObject(const std::string& name) const {
    std::vector<GameObject*> stack;
    auto push = [&stack](Scene* scene) {
        if (scene == nullptr) return;
        const auto& roots = scene->GetRootObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    };
    // The last scene pushed is searched first, so an object in the active scene wins over one of
    // the same name in the persistent scene. Roots and children are pushed in reverse so that they
    // are visited in their listed order, each with its whole subtree before the next.
    push(&const_cast<SceneManager&>(m_Scenes).PersistentScene());
    push(m_Scenes.ActiveScene());
    while (!stack.empty()) {
        GameObject* at = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips everything below it.
        if (!at->ActiveInHierarchy()) continue;
        if (at->GetName() == name) return at;
        const auto& children = at->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

}  // namespace runtime
