/*
 * Owns the root objects and moves objects in from other parents or scenes. An object leaves its
 * old place before it is inserted here, and its tree is pointed at this scene before components
 * are refreshed, since their activity depends on that pointer.
 */
#include "runtime/scene/Scene.h"

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

Scene::~Scene() {
    // Objects can outlive the scene through other shared pointers, so their raw scene pointer is
    // cleared.
    for (auto& root : m_Roots) root->SetSceneRecursive(nullptr);
}

void Scene::InsertRoot(const std::shared_ptr<GameObject>& object) {
    m_Roots.push_back(object);
    Object::StructureChanged();
}

void Scene::AddRoot(const std::shared_ptr<GameObject>& object) {
    if (!object || object->IsDestroyed()) return;
    if (object->m_Parent != nullptr) {
        object->SetParent(nullptr);
        // Unparenting already made it a root of its old scene; if that is this one, inserting
        // again would list it twice.
        if (object->m_Scene == this) return;
    }
    if (object->m_Scene != nullptr) object->m_Scene->RemoveRoot(object.get());
    InsertRoot(object);
    object->SetSceneRecursive(this);
    if (m_Loaded) {
        std::vector<Component*> batch;
        object->CollectComponents(batch, true);
        if (Engine* engine = Engine::Current()) engine->RefreshBatch(std::move(batch));
    }
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find_if(m_Roots.begin(), m_Roots.end(), [object](auto& r) { return r.get() == object; });
    if (it != m_Roots.end()) {
        if (Engine* engine = Engine::Current()) engine->KeepUntilFrameEnd(*it);
        m_Roots.erase(it);
        Object::StructureChanged();
    }
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& root : m_Roots)
        if (!root->IsDestroyed() && root->GetName() == name) return root.get();
    return nullptr;
}

}  // namespace runtime
