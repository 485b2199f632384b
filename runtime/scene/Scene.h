#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runtime {

class GameObject;

// A loaded scene: it owns its root objects.
class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_Name; }
    // True while the scene takes part in the frame (its objects get callbacks).
    bool IsLoaded() const { return m_Loaded; }
    // The root objects in order.
    const std::vector<std::shared_ptr<GameObject>>& GetRootObjects() const { return m_Roots; }
    // Makes an object a root of this scene; its callbacks run now when the scene is loaded.
    void AddRoot(const std::shared_ptr<GameObject>& object);
    // The first root object of that name, or null.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    void RemoveRoot(GameObject* object);
    void InsertRoot(const std::shared_ptr<GameObject>& object);

    std::string m_Name;
    bool m_Loaded = false;
    std::vector<std::shared_ptr<GameObject>> m_Roots;
};

}  // namespace runtime
