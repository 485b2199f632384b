#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/scene/Scene.h"

namespace runtime {

class Engine;
class GameObject;

// The state of a scene load asked for in the background.
class SceneLoadOperation {
public:
    // True once the new scene's objects exist.
    bool IsDone() const { return m_Done; }
    // True when the scene file was refused.
    bool Failed() const { return m_Failed; }
    const std::string& SceneName() const { return m_Scene; }

private:
    friend class SceneManager;
    std::string m_Scene;
    bool m_Done = false;
    bool m_Failed = false;
};

// Loads scenes by name from assets/scenes/<Name>.json; a load takes effect at the start of the next
// frame. Objects kept across loads live in a scene of their own.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // The current engine's scene manager.
    static SceneManager& Get();

    // Asks for a scene; it replaces the active one at the start of the next frame.
    void LoadScene(const std::string& name);
    // The same without blocking the caller; the operation reports when the scene exists.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Asks for the active scene again.
    void ReloadActiveScene();
    // The active scene's name (empty before the first load).
    const std::string& ActiveSceneName() const;
    // The active scene, or null.
    Scene* ActiveScene() const { return m_Active.get(); }
    // The scene of the objects kept across loads.
    Scene& PersistentScene() { return *m_Persistent; }
    // Keeps a root object across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // True while a load waits for the next frame.
    bool HasPendingLoad() const { return !m_Pending.empty(); }
    // The message of the last refused scene file, empty when none.
    const std::string& LastError() const { return m_LastError; }
    // How many scene loads took effect.
    int LoadCount() const { return m_LoadCount; }

    // Adds a subscriber told after each scene load; returns its token.
    int SubscribeSceneLoaded(std::function<void(Scene&)> subscriber);
    void UnsubscribeSceneLoaded(int token);

    // Makes the pending load take effect (frame step 2); false when none or refused.
    bool ApplyPendingLoad();
    // Replaces the active scene with the given roots (tests and tools build scenes in code).
    Scene& LoadObjects(const std::string& name, std::vector<std::shared_ptr<GameObject>> roots);
    // Destroys every scene, the persistent one included.
    void UnloadAll();

private:
    void UnloadActive();

    Engine& m_Engine;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    std::string m_Pending;
    std::shared_ptr<SceneLoadOperation> m_PendingOperation;
    std::string m_LastError;
    std::string m_EmptyName;
    int m_LoadCount = 0;
    std::map<int, std::function<void(Scene&)>> m_LoadedSubscribers;
    int m_NextToken = 1;
};

// Keeps a root object across scene loads (the current engine's scene manager).
void DontDestroyOnLoad(GameObject& object);

}  // namespace runtime
