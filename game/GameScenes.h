#pragma once

#include <string>

// Loads and reloads the game's scenes.
class GameScenes {
public:
    // The main scene's name, "Main".
    static const std::string s_MainScene;

    // Loads the main scene at once.
    static void LoadMainScene();
    // Loads a scene in place of the current one: in the background when async, else at once.
    static void LoadScene(const std::string& sceneName, bool async);
    // Loads the active scene again.
    static void ReloadScene(bool async);
};
