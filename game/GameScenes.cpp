/*
 * Sends both the main scene load and the reload through LoadScene, where the async flag alone
 * picks which scene manager call is made.
 */
#include "game/GameScenes.h"

#include "runtime/scene/SceneManager.h"

const std::string GameScenes::s_MainScene = "Main";

void GameScenes::LoadMainScene() { LoadScene(s_MainScene, false); }

void GameScenes::LoadScene(const std::string& sceneName, bool async) {
    runtime::SceneManager& scenes = runtime::SceneManager::Get();
    if (async)
        scenes.LoadSceneAsync(sceneName);
    else
        scenes.LoadScene(sceneName);
}

void GameScenes::ReloadScene(bool async) { LoadScene(runtime::SceneManager::Get().ActiveSceneName(), async); }
