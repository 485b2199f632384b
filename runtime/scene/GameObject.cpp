/*
 * Keeps the object tree and turns changes in it into component callbacks. Parents and scenes own
 * objects through shared pointers, while the upward links m_Parent and m_Scene are raw and have to
 * be reset when an object is unlinked. Activity is worked out on demand from those links and the
 * flags, so a method changes them first, then collects the components below and has them refreshed
 * as one batch. StructureChanged goes along with such changes, so readers of the version number
 * can notice them.
 */
#include "runtime/scene/GameObject.h"

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/scene/Scene.h"

namespace runtime {

std::shared_ptr<GameObject> GameObject::Create(const std::string& name) {
    auto object = std::make_shared<GameObject>();
    object->SetName(name);
    return object;
}

GameObject::GameObject() : m_Transform(*this) {}
GameObject::~GameObject() = default;

// Out-of-range layers go to the nearest end: 40 is stored as 31 and -1 as 0.
void GameObject::SetLayer(int layer) { m_Layer = std::clamp(layer, 0, 31); }

bool GameObject::ParentChainActive() const {
    for (const GameObject* at = this; at != nullptr; at = at->m_Parent)
        if (!at->m_ActiveSelf) return false;
    return true;
}

bool GameObject::ActiveInHierarchy() const {
    return !IsDestroyed() && m_Scene != nullptr && m_Scene->IsLoaded() && ParentChainActive();
}

void GameObject::CollectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // An inactive object ends the walk for its whole subtree, since nothing below it can be
    // active.
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : m_Components)
        if (!c->IsDestroyed()) out.push_back(c.get());
    for (auto& child : m_Children) child->CollectComponents(out, includeInactive);
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || IsDestroyed()) return;
    m_ActiveSelf = active;
    StructureChanged();
    std::vector<Component*> batch;
    // Inactive objects are included because ActiveInHierarchy is already false after switching
    // off, and the components that need disabling would be skipped.
    CollectComponents(batch, true);
    if (Engine* engine = Engine::Current()) {
        engine->RefreshBatch(std::move(batch));
    } else {
        for (Component* c : batch) c->Refresh();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    StructureChanged();
    m_Scene = scene;
    for (auto& child : m_Children) child->SetSceneRecursive(scene);
}

// Erasing drops the parent's owning pointer, so a caller that goes on using the child must hold
// one itself.
void GameObject::RemoveChild(GameObject* child) {
    auto it = std::find_if(m_Children.begin(), m_Children.end(), [child](auto& c) { return c.get() == child; });
    if (it != m_Children.end()) m_Children.erase(it);
    StructureChanged();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_Parent || parent == this) return;
    for (GameObject* at = parent; at != nullptr; at = at->m_Parent)
        if (at == this) return;  // would make a cycle
    // World values are read before relinking, because afterwards they would be computed from the
    // new parent.
    glm::vec3 position = m_Transform.GetPosition();
    glm::quat rotation = m_Transform.GetRotation();
    glm::vec3 scale = m_Transform.GetLossyScale();
    // Keeps the object alive between leaving its old owner and joining the new one.
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    bool wasActive = ActiveInHierarchy();
    if (m_Parent != nullptr) {
        m_Parent->RemoveChild(this);
    } else if (m_Scene != nullptr) {
        m_Scene->RemoveRoot(this);
    }
    m_Parent = parent;
    m_Transform.Invalidate();
    StructureChanged();
    if (parent != nullptr) {
        parent->m_Children.push_back(self);
        SetSceneRecursive(parent->m_Scene);
    } else if (m_Scene != nullptr) {
        m_Scene->InsertRoot(self);
    }
    if (worldPositionStays) {
        m_Transform.SetPosition(position);
        m_Transform.SetRotation(rotation);
        if (parent != nullptr) {
            glm::vec3 parentScale = parent->m_Transform.GetLossyScale();
            // Dividing by the parent's scale cancels it: world scale 2 under a parent of scale 4
            // gives local 0.5. The floor keeps a parent scale of zero from dividing by zero.
            m_Transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
        } else {
            m_Transform.SetLocalScale(scale);
        }
    }
    // A move between two active places, or two inactive ones, refreshes nothing.
    if (wasActive != ActiveInHierarchy()) {
        std::vector<Component*> batch;
        CollectComponents(batch, true);
        if (Engine* engine = Engine::Current()) engine->RefreshBatch(std::move(batch));
    }
}

// For "a/b/c" the head is "a" and the matching child searches for "b/c". If the first child named
// "a" lacks that path, the loop goes on to the next one of that name.
GameObject* GameObject::FindChild(const std::string& nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string head = nameOrPath.substr(0, slash);
    for (auto& child : m_Children) {
        if (child->IsDestroyed() || child->GetName() != head) continue;
        if (slash == std::string::npos) return child.get();
        if (GameObject* found = child->FindChild(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::AttachComponent(const std::shared_ptr<Component>& component) {
    if (!component || component->m_GameObject != nullptr) return;
    component->m_GameObject = this;
    m_Components.push_back(component);
    StructureChanged();
    // On an inactive object the component just waits; a later SetActive collects it with the rest.
    if (ActiveInHierarchy()) {
        if (Engine* engine = Engine::Current()) {
            engine->RefreshBatch({component.get()});
        } else {
            component->Refresh();
        }
    }
}

void GameObject::RemoveComponentEntry(Component* component) {
    auto it = std::find_if(m_Components.begin(), m_Components.end(),
                           [component](auto& c) { return c.get() == component; });
    if (it == m_Components.end()) return;
    // Handed over before the erase, which could otherwise drop the last owner while the
    // component's own code is still running.
    if (Engine* engine = Engine::Current()) engine->KeepUntilFrameEnd(*it);
    m_Components.erase(it);
    StructureChanged();
}

void GameObject::MarkTreeDestroyed() {
    for (auto& c : m_Components) c->MarkDestroyed();
    for (auto& child : m_Children) child->MarkTreeDestroyed();
    MarkDestroyed();
}

void GameObject::DestroyNow() {
    if (IsDestroyed()) return;
    // Unlinking below may drop the last owner, so this pointer keeps the object valid until the
    // method returns.
    auto self = shared_from_this();
    if (Engine* engine = Engine::Current()) engine->KeepUntilFrameEnd(self);
    std::vector<Component*> all;
    CollectComponents(all, true);
    // The whole tree is disabled before the first OnDestroy, so that callback finds the components
    // around it disabled but not yet marked destroyed.
    for (Component* c : all) c->Disable();
    for (Component* c : all) {
        // A component that never awoke gets no OnDestroy, and one already destroyed by an earlier
        // callback is skipped.
        if (c->m_Awoken && !c->IsDestroyed()) {
            Engine::Invoke(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    MarkTreeDestroyed();
    if (m_Parent != nullptr) {
        m_Parent->RemoveChild(this);
        m_Parent = nullptr;
        m_Transform.Invalidate();
    } else if (m_Scene != nullptr) {
        m_Scene->RemoveRoot(this);
    }
    m_Scene = nullptr;
}

}  // namespace runtime
