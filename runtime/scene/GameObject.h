#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"
#include "runtime/scene/Transform.h"

namespace runtime {

class Scene;

// A node of a scene: name, tag, layer, active flag, transform, components and child objects.
// Its scene (or parent) owns it; it owns its components and children.
class GameObject final : public Object {
public:
    // A new detached object; it joins a scene through Scene::AddRoot or SetParent.
    static std::shared_ptr<GameObject> Create(const std::string& name = "GameObject");
    GameObject();
    ~GameObject() override;

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    const std::string& GetTag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    // Layer 0-31; other values are clamped.
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer);

    // The object's own active flag.
    bool ActiveSelf() const { return m_ActiveSelf; }
    // Active itself and every parent active, inside a loaded scene.
    bool ActiveInHierarchy() const;
    // Switches the object on or off; enable and disable callbacks run as the state changes.
    void SetActive(bool active);

    // The scene holding the object (null while detached).
    Scene* GetScene() const { return m_Scene; }
    // The parent object, or null for a root.
    GameObject* GetParent() const { return m_Parent; }
    // Moves the object under a parent (null: to the root of its scene).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // The child objects in order.
    const std::vector<std::shared_ptr<GameObject>>& GetChildren() const { return m_Children; }
    // The first direct child of that name, or a path "a/b/c"; null when absent.
    GameObject* FindChild(const std::string& nameOrPath) const;

    // Adds a component; its creation and enable callbacks run now when the object is active in a scene.
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        AttachComponent(component);
        return component;
    }
    // Adds a component made elsewhere (the loader, template copies).
    void AttachComponent(const std::shared_ptr<Component>& component);
    // Every live component, in order.
    const std::vector<std::shared_ptr<Component>>& GetAllComponents() const { return m_Components; }

    // The first live component of type T, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }
    // A shared pointer to the first live component of type T.
    template <class T>
    std::shared_ptr<T> GetComponentShared() const {
        for (auto& c : m_Components)
            if (auto typed = std::dynamic_pointer_cast<T>(c); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }
    // Every live component of type T.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : m_Components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) found.push_back(typed);
        return found;
    }
    // The first T on this object or below it (depth first); inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* own = GetComponent<T>(); own && (includeInactive || ActiveInHierarchy())) return own;
        for (auto& child : m_Children) {
            if (!includeInactive && !child->ActiveInHierarchy()) continue;
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // Every T on this object and below it.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // The first T on this object or a parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* at = this; at != nullptr; at = at->m_Parent)
            if (T* found = at->GetComponent<T>()) return found;
        return nullptr;
    }

    // Every component of this object and its children, depth first in file order.
    void CollectComponents(std::vector<Component*>& out, bool includeInactive = true) const;

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    friend class Component;
    friend class Engine;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : m_Components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) found.push_back(typed);
        for (auto& child : m_Children) child->CollectInChildren(found, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);
    void RemoveChild(GameObject* child);
    void RemoveComponentEntry(Component* component);
    void MarkTreeDestroyed();
    bool ParentChainActive() const;

    Transform m_Transform;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    Scene* m_Scene = nullptr;
    GameObject* m_Parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> m_Children;
    std::vector<std::shared_ptr<Component>> m_Components;
};

}  // namespace runtime
