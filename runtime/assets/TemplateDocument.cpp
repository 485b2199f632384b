/*
 * Turns a template description into detached live objects, lets them be edited, and turns them
 * back into ordered JSON. While building, the loader reports objects and components to the
 * document, which notes their ids, template paths and rotation numbers in side tables. The tables
 * are keyed by address and keep the entries of removed objects, so lookups by id and membership
 * tests first walk the tree from the root. Writing puts down only placement values that differ
 * from the defaults, and may give new ids to objects that references point at.
 */
#include "runtime/assets/TemplateDocument.h"

#include <cctype>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonFormat.h"
#include "runtime/assets/JsonReader.h"
#include "runtime/assets/JsonWriter.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

using nlohmann::json;
using nlohmann::ordered_json;

// What an object says when its description leaves a placement key out.
struct TemplateDocument::Placement {
    // A value equal to its default is left out on save, so these must agree with what the loader
    // assumes for a missing key.
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.f};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};

namespace {

// Rotations read from the same numbers may differ in the last bit after normalising.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation are the same rotation, so b is flipped when the two point
    // apart. For w = 1 against w = -1 the dot product is -1, the sign becomes -1 and the
    // difference is 0.
    float sign = glm::dot(a, b) < 0.f ? -1.f : 1.f;
    constexpr float kTolerance = 1e-6f;
    return std::fabs(a.x - sign * b.x) <= kTolerance && std::fabs(a.y - sign * b.y) <= kTolerance &&
           std::fabs(a.z - sign * b.z) <= kTolerance && std::fabs(a.w - sign * b.w) <= kTolerance;
}

ordered_json Numbers(const float* values, size_t count) {
    ordered_json out = ordered_json::array();
    for (size_t i = 0; i < count; ++i) out.push_back(ShortestDecimal(values[i]));
    return out;
}

// Expects three Euler angles or four quaternion numbers; no other count may reach it. The file
// order is x, y, z, w while the constructor wants w first, hence the shuffled indices. Normalising
// makes [0, 0, 0, 2] the identity.
glm::quat FileRotation(const std::vector<float>& values) {
    if (values.size() == 3) return EulerToQuat({values[0], values[1], values[2]});
    return glm::normalize(glm::quat(values[3], values[0], values[1], values[2]));
}

// Collects the object, its components and everything below it, destroyed ones included; callers
// that care about those test for them separately.
void Walk(GameObject& object, std::unordered_set<const Object*>& seen) {
    seen.insert(&object);
    for (auto& component : object.GetAllComponents()) seen.insert(component.get());
    for (auto& child : object.GetChildren()) Walk(*child, seen);
}

}  // namespace

// Defined here because the cached placements are held by unique_ptr, and Placement is a complete
// type only in this file.
TemplateDocument::~TemplateDocument() = default;

std::unique_ptr<TemplateDocument> TemplateDocument::Load(const std::string& path) {
    auto text = FileSystem::ReadAsset(path);
    if (!text) LoadContext{path, "", "", ""}.Fail("file not found");
    return FromText(*text, path);
}

std::unique_ptr<TemplateDocument> TemplateDocument::FromText(const std::string& text, const std::string& path) {
    return FromDescription(ParseJsonFile(text, path), path);
}

// The document passes itself as the observer, so the side tables are filled while the tree is
// being built. References are resolved once the whole tree stands, which lets one name an object
// that comes later in the description.
std::unique_ptr<TemplateDocument> TemplateDocument::FromDescription(const json& description, const std::string& path) {
    if (!description.is_object() || description.contains("type"))
        LoadContext{path, "", "", ""}.Fail("expected a template (an object description without \"type\")");
    std::unique_ptr<TemplateDocument> document(new TemplateDocument());
    document->m_Path = path;
    ReadSession session(path);
    document->m_Root = SceneLoader::BuildObject(description, session, document.get());
    session.ResolvePending();
    return document;
}

void TemplateDocument::ObjectBuilt(GameObject& object, const json& description) {
    Node node;
    if (auto it = description.find("id"); it != description.end() && it->is_string()) node.id = it->get<std::string>();
    if (auto it = description.find("template"); it != description.end() && it->is_string())
        node.templatePath = it->get<std::string>();
    // The numbers are kept as given, because a quaternion cannot tell which angles it came from.
    // EulerAngles and DescribeObject use them again as long as they still match the live rotation.
    if (auto it = description.find("rotation"); it != description.end() && it->is_array()) {
        // The loader has checked the numbers already.
        for (const json& value : *it) node.rotation.push_back(value.get<float>());
    }
    m_Nodes[&object] = std::move(node);
}

// Empty ids are never stored, so RegisterIds can pass on component ids without the emptiness test
// it makes for nodes.
void TemplateDocument::ComponentBuilt(Component& component, const json& entry) {
    if (auto it = entry.find("id"); it != entry.end() && it->is_string() && !it->get<std::string>().empty())
        m_ComponentIds[&component] = it->get<std::string>();
}

// The walk comes first because a removed object still has its entry in m_Nodes and would otherwise
// pass for a node. Each call visits the whole tree.
GameObject* TemplateDocument::NodeOf(const GameObject& object) const {
    std::unordered_set<const Object*> tree;
    Walk(*m_Root, tree);
    if (!tree.count(&object)) return nullptr;
    // Parts of an instance were built without reporting; the first reported object above is the instance.
    for (const GameObject* at = &object; at != nullptr; at = at->GetParent())
        if (m_Nodes.count(at)) return const_cast<GameObject*>(at);
    return nullptr;
}

bool TemplateDocument::IsNode(const GameObject& object) const { return NodeOf(object) == &object; }

// Returns a reference, so the empty answer has to be a static string. An object without an entry
// gives the same empty result as one described in place; callers use IsNode to tell them apart.
const std::string& TemplateDocument::TemplateOf(const GameObject& node) const {
    static const std::string s_None;
    auto it = m_Nodes.find(&node);
    return it == m_Nodes.end() ? s_None : it->second.templatePath;
}

std::string TemplateDocument::IdOf(const Object& object) const {
    if (auto* gameObject = dynamic_cast<const GameObject*>(&object)) {
        auto it = m_Nodes.find(gameObject);
        return it == m_Nodes.end() ? "" : it->second.id;
    }
    if (auto* component = dynamic_cast<const Component*>(&object)) {
        auto it = m_ComponentIds.find(component);
        return it == m_ComponentIds.end() ? "" : it->second;
    }
    return "";
}

GameObject* TemplateDocument::FindNode(const std::string& id) const {
    if (id.empty()) return nullptr;
    std::unordered_set<const Object*> tree;
    Walk(*m_Root, tree);
    for (const auto& [object, node] : m_Nodes)
        if (node.id == id && tree.count(object)) return const_cast<GameObject*>(object);
    return nullptr;
}

// Ids of removed objects do not count as used, so FreshId may hand them out again.
bool TemplateDocument::HasId(const std::string& id) const {
    std::unordered_set<const Object*> tree;
    Walk(*m_Root, tree);
    for (const auto& [object, node] : m_Nodes)
        if (node.id == id && tree.count(object)) return true;
    for (const auto& [component, componentId] : m_ComponentIds)
        if (componentId == id && tree.count(component)) return true;
    return false;
}

// An empty stem becomes "object"; if that is taken, "object1" and "object2" are tried in turn.
std::string TemplateDocument::FreshId(const std::string& stem) const {
    std::string base = stem.empty() ? "object" : stem;
    if (!HasId(base)) return base;
    for (int i = 1;; ++i) {
        std::string candidate = base + std::to_string(i);
        if (!HasId(candidate)) return candidate;
    }
}

// Makes the document's ids known to a new read session, so that incoming descriptions or field
// values can refer to objects already in the tree. Removed objects are passed over, so a reference
// cannot bring one back.
void TemplateDocument::RegisterIds(ReadSession& session) const {
    std::unordered_set<const Object*> tree;
    Walk(*m_Root, tree);
    LoadContext where{m_Path, "", "", ""};
    for (const auto& [object, node] : m_Nodes)
        if (!node.id.empty() && tree.count(object))
            session.AddId(node.id, const_cast<GameObject*>(object)->shared_from_this(), where);
    for (const auto& [component, id] : m_ComponentIds)
        if (tree.count(component)) session.AddId(id, const_cast<Component*>(component)->shared_from_this(), where);
}

std::vector<GameObject*> TemplateDocument::Add(GameObject& parent, const std::vector<json>& descriptions) {
    if (!IsNode(parent) || !TemplateOf(parent).empty())
        LoadContext{m_Path, IdOf(parent), "", ""}.Fail("objects go under an object described in place");
    ReadSession session(m_Path);
    RegisterIds(session);
    std::vector<std::shared_ptr<GameObject>> built;
    // Building reports into the live tables, so they are copied first. On failure the new objects
    // are freed, and entries left behind would be keyed by dangling addresses.
    auto nodesBefore = m_Nodes;
    auto componentIdsBefore = m_ComponentIds;
    try {
        for (const json& description : descriptions) built.push_back(SceneLoader::BuildObject(description, session, this));
        session.ResolvePending();
    } catch (...) {
        m_Nodes = std::move(nodesBefore);
        m_ComponentIds = std::move(componentIdsBefore);
        throw;
    }
    // Objects are attached only after every description is built and every reference resolved, so
    // a failure above leaves the tree as it was.
    std::vector<GameObject*> added;
    for (auto& object : built) {
        object->SetParent(&parent, false);
        added.push_back(object.get());
    }
    return added;
}

ordered_json TemplateDocument::FieldsOf(Component& component) {
    // NameTarget tests targets against this set, so it has to be rebuilt after any change to the
    // tree. Naming a target may also give it an id, so even this read can change the document.
    m_InTree.clear();
    Walk(*m_Root, m_InTree);
    ordered_json fields = ordered_json::object();
    OrderedJsonWriter writer(fields, [this](const ObjectRefSlot& slot) { return NameTarget(slot); });
    writer.WriteFrom(component);
    return fields;
}

void TemplateDocument::ReadFields(Component& component, const json& fields) {
    GameObject& owner = component.GetGameObject();
    // Messages name the owner by its id, or by its object name when it has none.
    LoadContext where{m_Path, IdOf(owner).empty() ? owner.GetName() : IdOf(owner), TypeRegistry::Get().NameOf(component), ""};
    // Both tests are needed: IsNode turns away the inner parts of an instance, TemplateOf the
    // instance's own root. Neither has its component fields written out, so a change there would
    // be lost on save.
    if (!IsNode(owner) || !TemplateOf(owner).empty()) where.Fail("the component is a part of a template instance");
    ReadSession session(m_Path);
    RegisterIds(session);
    JsonReader reader(fields, session, where);
    reader.ReadInto(component);
    session.ResolvePending();
}

// The root, parts of an instance and objects already removed are passed over silently.
void TemplateDocument::Remove(GameObject& node) {
    if (&node == m_Root.get() || !IsNode(node)) return;
    // This reference is taken before detaching, since the parent may hold the only other one.
    auto kept = std::static_pointer_cast<GameObject>(node.shared_from_this());
    node.SetParent(nullptr, false);
    // Keeping the object alive also keeps its address from being reused, so its old table entries
    // cannot be mistaken for those of a new object.
    m_Removed.push_back(std::move(kept));
}

// Prefers the noted angles while they still give the live rotation: [0, 370, 0] comes back as 370,
// not as 10. If the transform was turned by other means, the angles are worked out from the
// quaternion.
glm::vec3 TemplateDocument::EulerAngles(const GameObject& node) const {
    glm::quat rotation = node.GetTransform().GetLocalRotation();
    auto it = m_Nodes.find(&node);
    if (it != m_Nodes.end() && it->second.rotation.size() == 3 && SameRotation(FileRotation(it->second.rotation), rotation))
        return {it->second.rotation[0], it->second.rotation[1], it->second.rotation[2]};
    // Adding zero turns a negative zero into a plain one.
    return QuatToEuler(rotation) + glm::vec3(0.f);
}

void TemplateDocument::SetEulerAngles(GameObject& node, const glm::vec3& degrees) {
    node.GetTransform().SetLocalEulerAngles(degrees);
    auto it = m_Nodes.find(&node);
    // Replaces any noted quaternion as well, so the next save writes these three angles unless the
    // rotation equals the default.
    if (it != m_Nodes.end()) it->second.rotation = {degrees.x, degrees.y, degrees.z};
}

// Builds a throwaway copy of the template to learn the placement an instance has without
// overrides. The result is cached by path for the life of the document.
const TemplateDocument::Placement& TemplateDocument::InstanceDefaults(const std::string& templatePath) {
    auto it = m_InstanceDefaults.find(templatePath);
    if (it != m_InstanceDefaults.end()) return *it->second;
    auto copy = SceneLoader::BuildTemplate(*Assets::LoadTemplate(templatePath));
    auto placement = std::make_unique<Placement>();
    placement->name = copy->GetName();
    placement->tag = copy->GetTag();
    placement->layer = copy->GetLayer();
    placement->active = copy->ActiveSelf();
    placement->position = copy->GetTransform().GetLocalPosition();
    placement->rotation = copy->GetTransform().GetLocalRotation();
    placement->scale = copy->GetTransform().GetLocalScale();
    return *m_InstanceDefaults.emplace(templatePath, std::move(placement)).first->second;
}

std::string TemplateDocument::GiveId(Object& object) {
    std::string stem;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        // Only letters, digits and underscores survive and the first character is lowered: "Rope
        // D" gives "ropeD", or "ropeD1" if that is taken. A name with none of these leaves an
        // empty stem, which FreshId turns into "object".
        for (char c : gameObject->GetName())
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') stem += c;
        if (!stem.empty()) stem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(stem[0])));
        std::string id = FreshId(stem);
        m_Nodes[gameObject].id = id;
        m_GaveId = true;
        return id;
    }
    auto& component = dynamic_cast<Component&>(object);
    std::string owner = IdOf(component.GetGameObject());
    // The stem joins the owner's id and the type name, so a type named Joint on "ropeD" gives
    // "ropeD_Joint". An owner without an id is not given one here.
    std::string id = FreshId((owner.empty() ? std::string("component") : owner) + "_" +
                             TypeRegistry::Get().NameOf(component));
    m_ComponentIds[&component] = id;
    m_GaveId = true;
    return id;
}

// Picks the id that a reference is written as, giving the target one if needed. An empty result
// means it cannot be named: the target is null, outside the tree (as removed objects are), or
// inside a template instance. Only the last case is noted as a problem.
std::optional<std::string> TemplateDocument::NameTarget(const ObjectRefSlot& slot) {
    Object* target = slot.current.get();
    if (target == nullptr || !m_InTree.count(target)) return std::nullopt;
    auto* component = dynamic_cast<Component*>(target);
    GameObject* owner = component ? &component->GetGameObject() : dynamic_cast<GameObject*>(target);
    if (owner == nullptr) return std::nullopt;
    if (NodeOf(*owner) != owner) {
        m_Problems.push_back("'" + owner->GetName() + "' is a part of a template instance and cannot be referred to");
        return std::nullopt;
    }
    auto givenId = [this](Object& object) {
        std::string id = IdOf(object);
        return id.empty() ? GiveId(object) : id;
    };
    if (component == nullptr) return givenId(*owner);
    if (std::string id = IdOf(*component); !id.empty()) return id;
    // An object id names the object's first component of the field's type.
    Component* first = nullptr;
    // Finds the component an object id would stand for. With two fitting components, a reference
    // to the first uses the object's id and one to the second needs an id of its own. A slot
    // without a fits test accepts any component.
    for (auto& candidate : owner->GetAllComponents()) {
        if (candidate->IsDestroyed()) continue;
        if (!slot.fits || slot.fits(*candidate)) {
            first = candidate.get();
            break;
        }
    }
    if (first == component) return givenId(*owner);
    // Instances are written without their components, so there is no entry that could carry such
    // an id.
    if (!TemplateOf(*owner).empty()) {
        m_Problems.push_back("a component of the template instance '" + owner->GetName() +
                             "' other than its first of the field's type cannot be referred to");
        return std::nullopt;
    }
    return givenId(*component);
}

ordered_json TemplateDocument::DescribeObject(GameObject& object) {
    // This reference stays valid while ids are given further down, because inserting into an
    // unordered_map does not move its elements.
    const Node& node = m_Nodes[&object];
    const bool instance = !node.templatePath.empty();
    static const Placement s_Plain;
    // An instance is compared with its template's own placement, so a value equal to the
    // template's is left out and one reset to the plain default is still written.
    const Placement& defaults = instance ? InstanceDefaults(node.templatePath) : s_Plain;
    ordered_json out = ordered_json::object();
    if (instance) out["template"] = node.templatePath;
    if (!node.id.empty()) out["id"] = node.id;
    // With an id, the id is the default name: id "door" with name "door" writes no name, while
    // name "Door" is written.
    const std::string defaultName = !node.id.empty() ? node.id : defaults.name;
    if (object.GetName() != defaultName) out["name"] = object.GetName();
    if (object.GetTag() != defaults.tag) out["tag"] = object.GetTag();
    if (object.GetLayer() != defaults.layer) out["layer"] = object.GetLayer();
    if (object.ActiveSelf() != defaults.active) out["active"] = object.ActiveSelf();
    const Transform& transform = object.GetTransform();
    if (transform.GetLocalPosition() != defaults.position) out["position"] = Numbers(&transform.GetLocalPosition().x, 3);
    const glm::quat rotation = transform.GetLocalRotation();
    if (!SameRotation(rotation, defaults.rotation)) {
        // Reuses the noted numbers, three or four of them, so an untouched rotation keeps its
        // form. Otherwise it is written as Euler angles.
        if (!node.rotation.empty() && SameRotation(FileRotation(node.rotation), rotation)) {
            out["rotation"] = Numbers(node.rotation.data(), node.rotation.size());
        } else {
            glm::vec3 euler = QuatToEuler(rotation);
            out["rotation"] = Numbers(&euler.x, 3);
        }
    }
    if (transform.GetLocalScale() != defaults.scale) out["scale"] = Numbers(&transform.GetLocalScale().x, 3);
    // Components and children of an instance come from its template, so only the overrides above
    // are written.
    if (instance) return out;

    OrderedJsonWriter::RefNamer namer = [this](const ObjectRefSlot& slot) { return NameTarget(slot); };
    ordered_json components = ordered_json::array();
    for (const auto& component : object.GetAllComponents()) {
        if (component->IsDestroyed()) continue;
        ordered_json entry = ordered_json::object();
        entry["type"] = TypeRegistry::Get().NameOf(*component);
        if (std::string id = IdOf(*component); !id.empty()) entry["id"] = id;
        if (!component->IsEnabled()) entry["enabled"] = false;
        ordered_json fields = AssetWriter::Fields(*component, namer);
        // Fields follow type, id and enabled because ordered_json keeps insertion order.
        for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);
    ordered_json children = ordered_json::array();
    for (const auto& child : object.GetChildren())
        if (!child->IsDestroyed()) children.push_back(DescribeObject(*child));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

ordered_json TemplateDocument::Describe() {
    m_InTree.clear();
    Walk(*m_Root, m_InTree);
    m_GaveId = false;
    m_Problems.clear();
    ordered_json out = DescribeObject(*m_Root);
    // A reference met after its target was written gave the target an id: write again with it.
    if (m_GaveId) {
        m_Problems.clear();
        out = DescribeObject(*m_Root);
    }
    return out;
}

std::string TemplateDocument::Text() { return JsonFormat::Print(Describe()); }

}  // namespace runtime
