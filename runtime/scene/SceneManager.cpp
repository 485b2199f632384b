/*
 * Runs scene changes in two stages: a request only stores a name, and ApplyPendingLoad later reads
 * the file and swaps the scene. One request waits at a time, so a newer one replaces an older one.
 * LoadObjects does the swap: it destroys the old roots, attaches the new ones, refreshes their
 * components, then tells subsystems, subscribers and startup hooks in that order. Objects in the
 * persistent scene are left alone until UnloadAll.
 */
#include "runtime/scene/SceneManager.h"

#include <stdexcept>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

SceneManager::SceneManager(Engine& engine) : m_Engine(engine), m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // Marked loaded from the start, so objects moved here can be active without any scene load.
    m_Persistent->m_Loaded = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) throw std::logic_error("no engine is running");
    return engine->Scenes();
}

void SceneManager::LoadScene(const std::string& name) {
    m_Pending = name;
    m_PendingOperation.reset();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    m_Pending = name;
    m_PendingOperation = std::make_shared<SceneLoadOperation>();
    m_PendingOperation->m_Scene = name;
    return m_PendingOperation;
}

void SceneManager::ReloadActiveScene() {
    if (m_Active) LoadScene(m_Active->GetName());
}

const std::string& SceneManager::ActiveSceneName() const { return m_Active ? m_Active->GetName() : m_EmptyName; }

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Climbs to the top first: passing a child keeps its whole tree, where adding the child itself
    // would tear it from its parent.
    GameObject* root = &object;
    while (root->GetParent() != nullptr) root = root->GetParent();
    m_Persistent->AddRoot(std::static_pointer_cast<GameObject>(root->shared_from_this()));
}

int SceneManager::SubscribeSceneLoaded(std::function<void(Scene&)> subscriber) {
    int token = m_NextToken++;
    m_LoadedSubscribers.emplace(token, std::move(subscriber));
    return token;
}

void SceneManager::UnsubscribeSceneLoaded(int token) { m_LoadedSubscribers.erase(token); }

void SceneManager::UnloadActive() {
    if (!m_Active) return;
    // Subsystems hear of the unload while the objects still exist. The loop runs over a copy, so a
    // callback may change the engine's list.
    for (auto& subsystem : std::vector(m_Engine.Subsystems())) subsystem->SceneUnloading(*m_Active);
    // Copied because destroying a root removes it from the scene's own list.
    auto roots = m_Active->GetRootObjects();
    for (auto& root : roots) Object::DestroyImmediate(root.get());
    m_Active->m_Loaded = false;
    m_Active.reset();
    Object::StructureChanged();
}

bool SceneManager::ApplyPendingLoad() {
    if (m_Pending.empty()) return false;
    std::string name = m_Pending;
    auto operation = m_PendingOperation;
    // Cleared before loading, so a scene requested by a callback during this load stays pending
    // instead of being wiped afterwards.
    m_Pending.clear();
    m_PendingOperation.reset();
    std::vector<std::shared_ptr<GameObject>> roots;
    try {
        roots = SceneLoader::LoadScene(name);
    } catch (const LoadError& error) {
        // A refused file leaves the current scene running.
        m_LastError = error.what();
        Log::Error(m_LastError);
        if (operation) {
            operation->m_Failed = true;
            operation->m_Done = true;
        }
        return false;
    }
    LoadObjects(name, std::move(roots));
    if (operation) operation->m_Done = true;
    return true;
}

Scene& SceneManager::LoadObjects(const std::string& name, std::vector<std::shared_ptr<GameObject>> roots) {
    UnloadActive();
    m_Active = std::make_unique<Scene>(name);
    // The scene is not yet marked loaded, so AddRoot runs no callbacks here. The single batch
    // below starts them once all the roots are in place.
    for (auto& root : roots) m_Active->AddRoot(root);
    m_Active->m_Loaded = true;
    Object::StructureChanged();
    std::vector<Component*> batch;
    for (auto& root : roots) root->CollectComponents(batch, true);
    m_Engine.RefreshBatch(std::move(batch));
    ++m_LoadCount;
    for (auto& subsystem : std::vector(m_Engine.Subsystems())) subsystem->SceneLoaded(*m_Active);
    // The copy lets a subscriber add or remove subscriptions while being called; one removed
    // during this round can still be called once.
    auto subscribers = m_LoadedSubscribers;
    for (auto& [token, subscriber] : subscribers) subscriber(*m_Active);
    Application::RunStartupHooks();
    return *m_Active;
}

void SceneManager::UnloadAll() {
    UnloadActive();
    auto roots = m_Persistent->GetRootObjects();
    for (auto& root : roots) Object::DestroyImmediate(root.get());
}

void DontDestroyOnLoad(GameObject& object) { SceneManager::Get().DontDestroyOnLoad(object); }

}  // namespace runtime
