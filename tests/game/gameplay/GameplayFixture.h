#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameLibrary.h"
#include "game/GameManager.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/log/Log.h"
#include "tests/support/TestEngine.h"

namespace gameplay_test {

// A headless engine with the game's types and a level scene built from file text: the flow
// manager, a composition root with the shipped progression, and the objects a test adds.
class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() {
        RegisterGameLibrary();
        m_LogToken = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error || kind == runtime::LogKind::Exception) errors.push_back(text);
        });
    }
    ~GameplayTest() override { runtime::Log::Unsubscribe(m_LogToken); }

    // Loads the scene: the flow objects, then the given objects (file text of a list's elements);
    // moreDependencies lists further ids for the composition root (", \"id\"").
    void Load(const std::string& objects, const std::string& moreDependencies = "") {
        std::string text = R"({"objects": [
            {"id": "game", "name": "GameManager", "components": [{"type": "GameManager", "id": "gameManager"}]},
            {"id": "injector", "name": "MonoInjector", "components": [{"type": "MonoInjector",
                "m_LevelsData": [{"type": "LevelsData", "m_LevelsSettings": "data/levels/LevelsSettings.json"}],
                "m_LevelGroupsManager": [{"type": "LevelGroupsManager",
                                          "m_LevelsContainer": "data/levels/LevelsContainer.json"}],
                "m_Dependencies": ["gameManager")" + moreDependencies + R"(]}]})";
        if (!objects.empty()) text += ",\n" + objects;
        text += "]}";
        engine.Load(runtime::SceneLoader::LoadSceneText(text, "scenes/GameplayTest.json"));
    }

    // A runner at a position running through way-points (x, y, z triples) at a speed.
    static std::string RunnerText(const std::string& position, const std::vector<std::string>& wayPoints, float speed) {
        std::string points, ids;
        for (size_t i = 0; i < wayPoints.size(); ++i) {
            std::string id = "wp" + std::to_string(i);
            points += R"({"id": ")" + id + R"(", "position": )" + wayPoints[i] + "},";
            ids += (i ? ", \"" : "\"") + id + "\"";
        }
        return points + R"({"id": "runner", "name": "Runner", "layer": 9, "position": )" + position + R"(,
            "components": [
                {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.95, 0], "radius": 0.35, "height": 1.9,
                 "direction": 1},
                {"type": "Player", "_path": [)" + ids + R"(], "_speed": )" + std::to_string(speed) + R"(,
                 "_animator": "runnerBody"}],
            "children": [{"template": "templates/gameplay/RunnerBody.json", "id": "runnerBody"}]})";
    }

    // Walkable ground around the origin with a navigation surface built on the first frame.
    static std::string Ground() {
        return R"({"id": "ground", "name": "Ground", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [60, 1, 60]},
                           {"type": "NavMeshSurface", "id": "surface", "layerMask": 1},
                           {"type": "NavMeshInitializator", "_surface": "surface"}]})";
    }

    GameManager* Manager() { return engine.Get().FindObjectOfType<GameManager>(); }
    // Runs frames until seconds of game time have passed.
    void Seconds(float seconds) { engine.Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    testing_support::TestEngine engine;
    std::vector<std::string> errors;

private:
    int m_LogToken = 0;
};

}  // namespace gameplay_test
