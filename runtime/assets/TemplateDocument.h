#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/assets/SceneLoader.h"

namespace runtime {

class Component;
class GameObject;
class Object;
struct ObjectRefSlot;

// A template file held as detached objects that can be changed and written back. It is built by the
// same loader as every copy of the template and written through the same field registration, in a
// stable order and text form: a file that was written this way and is read and written unchanged
// comes out byte for byte the same. Template instances inside it stay instances: only their
// placement overrides are written.
class TemplateDocument : private BuildObserver {
public:
    ~TemplateDocument() override;

    // Reads a template file below the assets folder (not the cached asset); throws LoadError.
    static std::unique_ptr<TemplateDocument> Load(const std::string& path);
    // Builds a document from a template description; path names it in messages and on save.
    static std::unique_ptr<TemplateDocument> FromDescription(const nlohmann::json& description, const std::string& path);
    // Builds a document from a template file's text.
    static std::unique_ptr<TemplateDocument> FromText(const std::string& text, const std::string& path);

    // The file the document comes from, relative to the assets folder.
    const std::string& Path() const { return m_Path; }
    // The root object of the template.
    GameObject& Root() const { return *m_Root; }

    // The node an object belongs to: itself, or the template instance it is a part of; null when
    // the object is not in the document.
    GameObject* NodeOf(const GameObject& object) const;
    // True for objects of the document that are not parts of a template instance.
    bool IsNode(const GameObject& object) const;
    // The template a node is an instance of; empty for an object described in place.
    const std::string& TemplateOf(const GameObject& node) const;
    // The id of a node or of a component described in place; empty when it has none.
    std::string IdOf(const Object& object) const;
    // The node with an id, or null.
    GameObject* FindNode(const std::string& id) const;
    // True when a node or component of the document uses the id.
    bool HasId(const std::string& id) const;
    // An id no node or component uses, made from a stem: "ropeD", then "ropeD1", "ropeD2", ...
    std::string FreshId(const std::string& stem) const;

    // Builds objects from descriptions in the file format and puts them under a parent node that
    // is described in place. They may refer to one another and to the document's ids. Throws
    // LoadError and adds nothing when a description is refused.
    std::vector<GameObject*> Add(GameObject& parent, const std::vector<nlohmann::json>& descriptions);
    // Takes a node and everything below it out of the document; references to it are dropped
    // from lists and become null elsewhere.
    void Remove(GameObject& node);
    // Every field of a component in the file form, references as ids of the document.
    nlohmann::ordered_json FieldsOf(Component& component);
    // Reads field values given in the file form ({"_speed": 3, "_target": "ropeA"}) into a component
    // of the document; ids name the document's objects. Throws LoadError naming the field.
    void ReadFields(Component& component, const nlohmann::json& fields);
    // A node's local rotation as Euler angles in degrees, as the file gives it.
    glm::vec3 EulerAngles(const GameObject& node) const;
    // Sets a node's local rotation from Euler angles in degrees; the file will say them so.
    void SetEulerAngles(GameObject& node, const glm::vec3& degrees);

    // The template description in file order.
    nlohmann::ordered_json Describe();
    // The file text.
    std::string Text();
    // What the last Describe could not write (references to parts of template instances).
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    struct Placement;
    struct Node {
        std::string id;
        std::string templatePath;
        // The rotation as the file wrote it (3 Euler angles or a quaternion), when it gave one.
        std::vector<float> rotation;
    };

    TemplateDocument() = default;
    void ObjectBuilt(GameObject& object, const nlohmann::json& description) override;
    void ComponentBuilt(Component& component, const nlohmann::json& entry) override;
    void RegisterIds(ReadSession& session) const;
    const Placement& InstanceDefaults(const std::string& templatePath);
    nlohmann::ordered_json DescribeObject(GameObject& object);
    std::optional<std::string> NameTarget(const ObjectRefSlot& slot);
    std::string GiveId(Object& object);

    std::string m_Path;
    std::shared_ptr<GameObject> m_Root;
    std::unordered_map<const GameObject*, Node> m_Nodes;
    std::unordered_map<const Component*, std::string> m_ComponentIds;
    std::unordered_map<std::string, std::unique_ptr<Placement>> m_InstanceDefaults;
    // Taken out, but kept alive so that references to them are still recognised and dropped.
    std::vector<std::shared_ptr<GameObject>> m_Removed;
    // Set while describing: the objects in the tree, and whether an id had to be given.
    std::unordered_set<const Object*> m_InTree;
    bool m_GaveId = false;
    std::vector<std::string> m_Problems;
};

}  // namespace runtime
