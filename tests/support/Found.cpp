/*
 * Looks an object up by name through the engine and, when that fails, walks the scene trees itself
 * to tell an inactive object from a missing one in the exception it throws.
 */
#include "tests/support/Found.h"

#include <vector>

#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace testing_support {

runtime::GameObject& Found(runtime::Engine& engine, const std::string& name) {
    if (runtime::GameObject* active = engine.FindGameObject(name)) return *active;
    // A depth-first walk over the active scene, which may be null, and the persistent one;
    // children are pushed whatever their active state.
    std::vector<runtime::GameObject*> stack;
    for (runtime::Scene* scene : {engine.Scenes().ActiveScene(), &engine.Scenes().PersistentScene()})
        if (scene != nullptr)
            for (const auto& root : scene->GetRootObjects()) stack.push_back(root.get());
    while (!stack.empty()) {
        runtime::GameObject* at = stack.back();
        stack.pop_back();
        if (at->GetName() == name)
            throw NotFound("'" + name + "' is inactive: activate it (SetActive(true)) before the test finds it");
        for (const auto& child : at->GetChildren()) stack.push_back(child.get());
    }
    throw NotFound("no object named '" + name + "' in the loaded scenes");
}

}  // namespace testing_support
