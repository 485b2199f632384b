/*
 * Builds JSON descriptions of gameplay objects and hands them to the editor model, which adds them
 * to the level document as named steps. Add covers new items and Duplicate copies an existing
 * node; both take ids from the document's FreshId before the model adds anything, so that
 * references between the new objects can be written into the same description. Way-points and
 * deletes need several document changes at once, so they run inside a single model.Edit. Positions
 * arrive as points or offsets in the level and are converted into the space of the parent that
 * receives the object.
 */
#include "game/editor/LevelPalette.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "game/gameplay/Player.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/TemplateDocument.h"
#include "runtime/editor/EditorModel.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace Main::Editor {

using nlohmann::json;
using runtime::GameObject;
using runtime::TemplateDocument;

namespace {

constexpr const char* kPost = "templates/gameplay/Post.json";
constexpr const char* kRopeObstacle = "templates/gameplay/RopeObstacle.json";
constexpr const char* kBox = "templates/gameplay/ControllBox.json";
constexpr const char* kEndPoint = "templates/gameplay/EndPoint.json";
constexpr const char* kEnemy = "templates/gameplay/Enemy.json";

// Heights the shipped levels stand these objects at, so that they rest on the ground.
constexpr float kAnchorHeight = 0.9f;
// End points stand at this height too.
constexpr float kBoxHeight = 0.5f;
// The post stands this far to the side of a new rope obstacle.
constexpr float kPostOffset = 4.f;

// Turns "box" into "Box" for the display name; an empty id passes through. The cast matters
// because toupper is undefined for negative char values.
std::string Capitalised(std::string id) {
    if (!id.empty()) id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    return id;
}

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// Describes an object made from a template. The position is relative to whichever parent the
// description is added under, so callers convert it first.
json Instance(const char* path, const std::string& id, const glm::vec3& position) {
    return json{{"template", path}, {"id", id}, {"name", Capitalised(id)}, {"position", Vec(position)}};
}

// Walks up from the object to the root. A node counts as under itself, and a null object is under
// nothing, so a rope with an unset end can be passed in directly.
bool Under(const GameObject* object, const GameObject& node) {
    for (const GameObject* at = object; at != nullptr; at = at->GetParent())
        if (at == &node) return true;
    return false;
}

Player* Runner(TemplateDocument& document) {
    auto players = document.Root().GetComponentsInChildren<Player>(true);
    return players.empty() ? nullptr : players.front();
}

// Adds the node and rewrites the runner's path in one edit, so a single undo takes back both. The
// check for a runner comes before the edit, so a level without one is left untouched.
std::vector<GameObject*> AddWayPoint(runtime::EditorModel& model, const glm::vec3& at) {
    TemplateDocument& document = model.Document();
    Player* runner = Runner(document);
    if (runner == nullptr) runtime::LoadContext{document.Path(), "", "Player", "_path"}.Fail("the level has no runner");
    json fields = document.FieldsOf(*runner);
    // A runner without the field counts as having an empty path, and its first way-point then asks
    // for the id "wp0".
    json path = fields.contains("_path") ? fields["_path"] : json::array();
    // New way-points go beside the path's first one (under "Path" in the shipped levels).
    GameObject* parent = &document.Root();
    GameObject* first = !path.empty() && path[0].is_string() ? document.FindNode(path[0].get<std::string>()) : nullptr;
    // The parent has to be a node of this document and not itself a template instance; otherwise
    // the new way-point goes directly under the root.
    if (first != nullptr && first->GetParent() != nullptr && document.IsNode(*first->GetParent()) &&
        document.TemplateOf(*first->GetParent()).empty())
        parent = first->GetParent();
    // After the selected way-point, else at the end.
    size_t insertAt = path.size();
    // With the path wp0, wp1, wp2 and wp0 selected, insertAt becomes 1 and the new wp3 gives wp0,
    // wp3, wp1, wp2. The number in an id follows the path's length, not the place in the path. A
    // selection that is not on the path leaves insertAt at the end.
    if (GameObject* selected = model.Selected()) {
        std::string selectedId = document.IdOf(*selected);
        for (size_t i = 0; i < path.size(); ++i)
            if (path[i] == selectedId) insertAt = i + 1;
    }
    std::vector<GameObject*> added;
    glm::vec3 local = parent->GetTransform().InverseTransformPoint(at);
    // The node is added before _path is read back, so the new id already names a node when the
    // runner's field is set from it.
    model.Edit("Add way-point", [&](TemplateDocument& edited) {
        std::string id = edited.FreshId("wp" + std::to_string(path.size()));
        added = edited.Add(*parent, {json{{"id", id}, {"name", "WayPoint" + std::to_string(path.size())},
                                          {"position", Vec(local)}}});
        path.insert(path.begin() + static_cast<std::ptrdiff_t>(insertAt), id);
        edited.ReadFields(*runner, json{{"_path", path}});
        model.Select(added.front());
    });
    return added;
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid.
const std::vector<LevelPalette::Entry>& LevelPalette::Entries() {
    static const std::vector<Entry> s_Entries = {
        {Item::RopeObstacle, "Rope obstacle with post"}, {Item::Box, "Box"},
        {Item::EndPoint, "End point"},                   {Item::EnemyGroup, "Enemy group"},
        {Item::WayPoint, "Path way-point"},
    };
    return s_Entries;
}

std::vector<GameObject*> LevelPalette::Add(runtime::EditorModel& model, Item item, const glm::vec3& at) {
    TemplateDocument& document = model.Document();
    GameObject& root = document.Root();
    // The point is in the level's space: the root's children are placed relative to it.
    auto ground = [&root, &at](float height) { return root.GetTransform().InverseTransformPoint({at.x, height, at.z}); };
    switch (item) {
        // Three siblings under the root: the anchor, the post and the line between them. All ids
        // are taken first because the line's Rope names the other two. If the anchor gets "rope",
        // the line asks for "ropeLine" and is named "RopeLine".
        case Item::RopeObstacle: {
            std::string anchor = document.FreshId("rope");
            std::string post = document.FreshId("post");
            std::string rope = document.FreshId(anchor + "Line");
            json line = {{"id", rope},
                         {"name", Capitalised(rope)},
                         {"components",
                          {{{"type", "Rope"}, {"start", post}, {"end", anchor}, {"particleCount", 24}, {"radius", 0.07}},
                           {{"type", "RopeRenderer"}, {"color", {0.95, 0.85, 0.3, 1}}, {"radius", 0.07}}}}};
            // The post's offset is subtracted after the conversion, so it runs along the root's
            // own x axis. With an unmoved root and a point at x 2, z 3, the anchor stands at (2,
            // 0.9, 3) and the post at (-2, 0.9, 3).
            return model.Add(root,
                             {Instance(kRopeObstacle, anchor, ground(kAnchorHeight)),
                              Instance(kPost, post, ground(kAnchorHeight) - glm::vec3(kPostOffset, 0.f, 0.f)), line},
                             "Add rope obstacle");
        }
        case Item::Box:
            return model.Add(root, {Instance(kBox, document.FreshId("box"), ground(kBoxHeight))},
                             "Add box");
        case Item::EndPoint:
            return model.Add(root, {Instance(kEndPoint, document.FreshId("end"), ground(kBoxHeight))},
                             "Add end point");
        // The places are relative to the group: with the group at (10, 0, 10), the enemies stand
        // at (10, 0, 10), (9, 0, 8.5) and (10.5, 0, 11.5). Their ids extend the group's fresh id,
        // as in "group_Enemy0".
        case Item::EnemyGroup: {
            std::string group = document.FreshId("group");
            json enemies = json::array();
            const glm::vec3 places[] = {{0.f, 0.f, 0.f}, {-1.f, 0.f, -1.5f}, {0.5f, 0.f, 1.5f}};
            for (int i = 0; i < 3; ++i)
                enemies.push_back(Instance(kEnemy, group + "_Enemy" + std::to_string(i), places[i]));
            // The activator is given no enemy list, because it fills an empty one from its
            // children when it starts.
            return model.Add(root,
                             {{{"id", group},
                               {"name", Capitalised(group)},
                               {"position", Vec(ground(0.f))},
                               {"components", {{{"type", "EnemyActivator"}}}},
                               {"children", enemies}}},
                             "Add enemy group");
        }
        case Item::WayPoint:
            return AddWayPoint(model, {at.x, 0.f, at.z});
    }
    return {};
}

namespace {

// Gives every id of a copied description a fresh one, and points the copy's own references
// (component fields naming an id of the copy) at them.
void RenameIds(json& copy, TemplateDocument& document) {
    std::map<std::string, std::string> fresh;
    // These pointers reach into the copy itself. They stay valid because the walk only overwrites
    // ids that exist and never adds or removes elements.
    std::vector<json*> components;
    std::function<void(json&)> rename = [&](json& entry) {
        if (entry.contains("id") && entry["id"].is_string()) {
            std::string id = entry["id"].get<std::string>();
            // On a clash within the copy, "box" is asked for again as "box2", then "box3", until
            // the result is unused.
            std::string next = document.FreshId(id);
            // Fresh ids of one copy must differ from each other too.
            for (int n = 2; std::any_of(fresh.begin(), fresh.end(), [&](const auto& pair) { return pair.second == next; }); ++n)
                next = document.FreshId(id + std::to_string(n));
            fresh[id] = next;
            entry["id"] = next;
        }
    };
    std::function<void(json&)> walk = [&](json& object) {
        rename(object);
        if (object.contains("components"))
            for (json& component : object["components"]) {
                rename(component);
                components.push_back(&component);
            }
        if (object.contains("children"))
            for (json& child : object["children"]) walk(child);
    };
    // The whole tree is renamed before any reference is followed, since a component may name an
    // object that comes later in the copy.
    walk(copy);
    // Replaces whole strings that equal an old id, at any depth. A rope copied along with its post
    // is tied to the new post; a rope whose post lies outside the copy keeps the original one.
    std::function<void(json&)> follow = [&](json& value) {
        if (value.is_string()) {
            auto it = fresh.find(value.get<std::string>());
            if (it != fresh.end()) value = it->second;
        } else if (value.is_array() || value.is_object()) {
            for (json& element : value) follow(element);
        }
    };
    for (json* component : components)
        for (auto it = component->begin(); it != component->end(); ++it)
            if (it.key() != "type" && it.key() != "id") follow(it.value());
}

}  // namespace

std::vector<GameObject*> LevelPalette::Duplicate(runtime::EditorModel& model, GameObject& node, const glm::vec3& offset) {
    TemplateDocument& document = model.Document();
    if (&node == &document.Root() || !document.IsNode(node) || node.GetParent() == nullptr) return {};
    json description = document.Describe();
    // Follows child indices down from the root's description: the path 2, 0 takes the root's third
    // child, then that child's first. This relies on the description listing children in the order
    // PathOf counts them.
    for (size_t index : model.PathOf(node)) {
        if (!description.contains("children") || index >= description["children"].size()) return {};
        // The child is copied out first, because it lives inside the value that is about to be
        // overwritten.
        json child = description["children"][index];
        description = child;
    }
    RenameIds(description, document);
    glm::vec3 position = node.GetTransform().GetLocalPosition();
    GameObject& parent = *node.GetParent();
    // The offset is in the level's space; the copy's position is in its parent's.
    glm::vec3 world = parent.GetTransform().TransformPoint(position);
    // Under an unrotated parent at x 5, with an unmoved root, a node at local x 1 is at x 6 in the
    // world; an offset of 0.5 moves it to 6.5, which is local x 1.5.
    glm::vec3 moved = parent.GetTransform().InverseTransformPoint(document.Root().GetTransform().TransformDirection(offset) + world);
    description["position"] = Vec(moved);
    if (description.contains("name") && description["name"].is_string())
        description["name"] = description["name"].get<std::string>() + " copy";
    return model.Add(parent, {description}, "Duplicate " + node.GetName());
}

void LevelPalette::Delete(runtime::EditorModel& model, GameObject& node) {
    TemplateDocument& document = model.Document();
    if (&node == &document.Root() || !document.IsNode(node)) return;
    // The ropes and the node go in one edit, so one undo brings them all back.
    model.Edit("Delete " + node.GetName(), [&](TemplateDocument& edited) {
        // Ropes are gathered first and removed after the loop, because the list being walked holds
        // raw pointers into the tree.
        std::vector<GameObject*> ropes;
        for (runtime::Rope* rope : edited.Root().GetComponentsInChildren<runtime::Rope>(true)) {
            GameObject& owner = rope->GetGameObject();
            // A rope below the node goes with it, so removing it here as well would be a second
            // removal. A rope on the root is skipped because its owner is the level itself.
            if (&owner == &edited.Root() || !edited.IsNode(owner) || Under(&owner, node)) continue;
            if (Under(rope->GetStart(), node) || Under(rope->GetEnd(), node)) ropes.push_back(&owner);
        }
        for (GameObject* rope : ropes) edited.Remove(*rope);
        for (const GameObject* at = model.Selected(); at != nullptr; at = at->GetParent())
            if (at == &node) {
                model.Select(nullptr);
                break;
            }
        edited.Remove(node);
    });
}

}  // namespace Main::Editor
