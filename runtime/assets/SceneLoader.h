#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "runtime/assets/LoadError.h"

namespace runtime {

class Component;
class GameObject;
class ReadSession;
class Template;

// Told of each object and component a description builds, as it is built; the parts of template
// instances are the instance's own and are not reported.
class BuildObserver {
public:
    virtual ~BuildObserver() = default;
    // An object was built from its description (placement read, components not yet).
    virtual void ObjectBuilt(GameObject& object, const nlohmann::json& description) = 0;
    // A component was built from its entry and attached.
    virtual void ComponentBuilt(Component& component, const nlohmann::json& entry) = 0;
};

// Builds object trees from scene and template files. Files are refused whole: on any problem a
// LoadError names file, object id, component and field, and nothing is handed out.
//
// Scene file: {"objects": [object, ...]}. Object: {"id", "name", "tag", "layer", "active",
// "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or [x,y,z,w], "scale", "components":
// [{"type": "Name", "id", "enabled", field: value, ...}], "children": [object, ...]} or an instance
// of a template: {"template": "templates/X.json", "id", "name", placement overrides}.
// References: to an object or component of the same file by id (a component-typed field given an
// object id takes that object's first component of the type); to an asset by path.
class SceneLoader {
public:
    // Builds the roots of assets/scenes/<name>.json, detached from any scene.
    static std::vector<std::shared_ptr<GameObject>> LoadScene(const std::string& name);
    // Builds the roots of a scene description given as text; label names it in messages.
    static std::vector<std::shared_ptr<GameObject>> LoadSceneText(const std::string& text, const std::string& label);
    // Builds one detached copy of a template.
    static std::shared_ptr<GameObject> BuildTemplate(const Template& source);
    // Builds one object description into detached objects; references wait in the session until
    // the caller resolves them.
    static std::shared_ptr<GameObject> BuildObject(const nlohmann::json& description, ReadSession& session,
                                                   BuildObserver* observer = nullptr);
};

// Parses the text of a JSON file; malformed text is refused with the line and column.
nlohmann::json ParseJsonFile(const std::string& text, const std::string& label);

// Copies a template under a parent (null: a root of the active scene), keeping the template's
// local placement; references inside the template point at the copies.
std::shared_ptr<GameObject> Instantiate(const Template& source, GameObject* parent = nullptr);
// Copies a live object tree the same way; references to objects outside the tree are kept.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, GameObject* parent = nullptr);

}  // namespace runtime
