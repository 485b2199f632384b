/*
 * Turns JSON text into live object trees, for scenes, templates and copies of existing objects.
 * Text is checked and parsed, then ObjectBuilder walks the description recursively, creating
 * objects and components and registering their ids in a ReadSession. References between objects
 * are filled in by ResolvePending only when the tree or the list of roots is complete. Copying a
 * live object takes the same path: it is first described as JSON with temporary ids and then built
 * from that. Problems in the input are thrown as LoadError, so a caller gets a complete result or
 * none.
 */
#include "runtime/assets/SceneLoader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldList.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/JsonLimits.h"
#include "runtime/assets/JsonReader.h"
#include "runtime/assets/JsonWriter.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

using nlohmann::json;

namespace {

// The complete set of keys an object description may have; Build refuses others. A new key must be
// added here as well as read below.
const std::vector<std::string> kObjectKeys = {"id",     "name",     "tag",   "layer",      "active",
                                              "position", "rotation", "scale", "components", "children",
                                              "template"};
// Given to JsonReader as reserved keys: BuildComponents handles them itself, and the reader would
// otherwise refuse them as unknown fields.
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled"};

// An absent key and an empty string give the same result, so callers test only for empty. Other
// value types, null included, are refused.
std::string Text(const json& node, const char* key, const LoadContext& where) {
    auto it = node.find(key);
    if (it == node.end()) return "";
    if (!it->is_string()) {
        LoadContext at = where;
        at.field = key;
        at.Fail("expected text");
    }
    return it->get<std::string>();
}

// Applies only the keys that are present. For a template instance the absent ones therefore keep
// what the template set on its root.
void ReadPlacement(const json& node, GameObject& object, const LoadContext& where) {
    auto fail = [&where](const char* field, const char* problem) {
        LoadContext at = where;
        at.field = field;
        at.Fail(problem);
    };
    Transform& transform = object.GetTransform();
    if (auto it = node.find("position"); it != node.end()) {
        glm::vec3 p;
        if (!ReadFloats(*it, &p.x, 3)) fail("position", "expected [x, y, z]");
        transform.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        float v[4];
        // The number of elements decides the meaning: three are Euler angles, four a quaternion
        // with w last, which glm takes first.
        if (ReadFloats(*it, v, 3)) {
            transform.SetLocalEulerAngles({v[0], v[1], v[2]});
        } else if (ReadFloats(*it, v, 4)) {
            transform.SetLocalRotation(glm::quat(v[3], v[0], v[1], v[2]));
        } else {
            fail("rotation", "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        }
    }
    if (auto it = node.find("scale"); it != node.end()) {
        glm::vec3 s;
        // A single number scales all axes alike: 2 means [2, 2, 2].
        if (it->is_number()) {
            s = glm::vec3(it->get<float>());
        } else if (!ReadFloats(*it, &s.x, 3)) {
            fail("scale", "expected [x, y, z]");
        }
        transform.SetLocalScale(s);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) fail("tag", "expected text");
        object.SetTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Read as 64 bits before the comparison, so that a large number cannot be cut down into
        // the range: 4294967297 would become 1 as a 32-bit int. Values above the signed 64-bit
        // range wrap to negative ones and fail the first test.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            fail("layer", "expected a layer number from 0 to 31");
        object.SetLayer(it->get<int>());
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) fail("active", "expected true or false");
        object.SetActive(it->get<bool>());
    }
}

}  // namespace

// Builds objects of one file; references resolve once the whole file exists.
class ObjectBuilder {
public:
    // The session is held by reference and must outlive the builder. The observer may be null.
    explicit ObjectBuilder(ReadSession& session, BuildObserver* observer = nullptr)
        : m_Session(session), m_Observer(observer) {}

    // path is the object's place in the file ("objects[3]", "Gate/children[0]"); parent is the
    // label of the object it is a child of (empty for a root).
    std::shared_ptr<GameObject> Build(const json& node, const std::string& path, const std::string& parent = "") {
        // The context is filled in step by step, so that an error names the object as precisely as
        // is known by then.
        LoadContext where{m_Session.File(), "", "", ""};
        if (!node.is_object()) {
            where.field = path;
            where.Fail("expected an object description");
        }
        std::string id = Text(node, "id", where);
        where.objectId = path;
        // Messages name an object as a person finds it: by its id, else by its name under its parents.
        std::string named = Text(node, "name", where);
        // An object named "Hinge" without an id, child of "Gate", is reported as "Gate/Hinge";
        // with neither id nor name it keeps its path, such as "objects[3]".
        if (!id.empty()) {
            where.objectId = id;
        } else if (!named.empty()) {
            where.objectId = parent.empty() ? named : parent + "/" + named;
        }
        // Done before anything is created or loaded, so a misspelled key is reported first and not
        // some consequence of it.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end()) {
                LoadContext at = where;
                at.field = it.key();
                std::string close = FieldList::Closest(kObjectKeys, it.key());
                at.Fail(close.empty() ? "unknown field" : "unknown field (did you mean '" + close + "'?)");
            }
        }
        std::shared_ptr<GameObject> object;
        std::string templatePath = Text(node, "template", where);
        if (!templatePath.empty()) {
            // Tested by presence, so even an empty list is refused beside a template.
            if (node.contains("components") || node.contains("children")) {
                LoadContext at = where;
                at.field = "template";
                at.Fail("a template instance takes no components or children of its own");
            }
            std::shared_ptr<Template> source;
            try {
                source = Assets::LoadTemplate(templatePath);
            } catch (const LoadError& error) {
                // The template's error is wrapped to show which object asked for it along with the
                // fault inside the template.
                LoadContext at = where;
                at.field = "template";
                at.Fail(std::string("template '") + templatePath + "' was refused: " + error.what());
            }
            // The template is built in a ReadSession of its own. Its inner ids therefore do not
            // collide with this file's ids or with a second instance of the same template, and
            // this file cannot refer to them; only the instance's root gets an id here.
            object = SceneLoader::BuildTemplate(*source);
        } else {
            object = GameObject::Create("GameObject");
        }
        // The id serves as the name when none is given. With neither, a template instance keeps
        // the name from its template and a plain object stays "GameObject".
        std::string name = Text(node, "name", where);
        if (!name.empty()) {
            object->SetName(name);
        } else if (!id.empty()) {
            object->SetName(id);
        }
        ReadPlacement(node, *object, where);
        m_Session.AddId(id, object, where);
        // Reported after placement but before components and children. For a template instance
        // this is the only report, as the template's inner objects are built without the observer.
        if (m_Observer) m_Observer->ObjectBuilt(*object, node);
        if (templatePath.empty()) {
            BuildComponents(node, *object, where);
            if (auto it = node.find("children"); it != node.end()) {
                if (!it->is_array()) {
                    LoadContext at = where;
                    at.field = "children";
                    at.Fail("expected a list");
                }
                for (size_t i = 0; i < it->size(); ++i) {
                    // The child is built completely, with its own children, before it is attached.
                    // The first label is its place in the file, the second the prefix for its name
                    // in messages.
                    auto child = Build((*it)[i], where.objectId + "/children[" + std::to_string(i) + "]", where.objectId);
                    child->SetParent(object.get(), false);
                }
            }
        }
        return object;
    }

private:
    // Builds the components in file order. Messages call an entry "components[2]" until its type
    // is known and use the type name from then on.
    void BuildComponents(const json& node, GameObject& object, const LoadContext& objectWhere) {
        auto it = node.find("components");
        if (it == node.end()) return;
        if (!it->is_array()) {
            LoadContext at = objectWhere;
            at.field = "components";
            at.Fail("expected a list");
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            LoadContext where = objectWhere;
            where.component = "components[" + std::to_string(i) + "]";
            if (!entry.is_object()) where.Fail("expected a component description");
            std::string type = Text(entry, "type", where);
            if (type.empty()) where.Fail("missing \"type\"");
            where.component = type;
            const TypeInfo* info = TypeRegistry::Get().Find(type);
            if (info == nullptr) where.Fail("unknown component type");
            // The registry also creates types that are not components, such as the values
            // VisitInline reads, so the cast decides whether this one can be attached.
            auto component = std::dynamic_pointer_cast<Component>(info->create());
            if (!component) where.Fail("the type is not a component");
            if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (!enabled->is_boolean()) {
                    LoadContext at = where;
                    at.field = "enabled";
                    at.Fail("expected true or false");
                }
                // Set before attaching, so that the component arrives at the object already in its
                // enabled or disabled state.
                component->SetEnabled(enabled->get<bool>());
            }
            // Fields are read and the id registered before the component is attached, so
            // AttachComponent gets a filled component. References to other objects are the
            // exception: they wait for ResolvePending.
            JsonReader reader(entry, m_Session, where, kComponentKeys);
            reader.ReadInto(*component);
            m_Session.AddId(Text(entry, "id", where), component, where);
            object.AttachComponent(component);
            if (m_Observer) m_Observer->ComponentBuilt(*component, entry);
        }
    }

    ReadSession& m_Session;
    BuildObserver* m_Observer;
};

namespace {

// The parser's message without the text it read last: that text may be a secret (an API key in
// the settings), and messages go to the log.
std::string WithoutLastRead(std::string message) {
    size_t start = message.find("; last read: '");
    if (start == std::string::npos) return message;
    size_t end = message.find("'; expected", start + 14);
    message.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    return message;
}

// The parser's message as a person reads it, to follow "malformed JSON": without the library's tag
// ("[json.exception...]") and the position already given as line:column, e.g. " while reading an
// object key: unexpected ','; expected string literal".
std::string PlainParserText(std::string message) {
    if (message.rfind("[json.exception.", 0) == 0) {
        size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    if (message.rfind("parse error", 0) == 0) {
        size_t colon = message.find(": ");
        message.erase(0, colon == std::string::npos ? message.size() : colon + 2);
    }
    // "syntax error while parsing array - unexpected ','" becomes "while reading array: unexpected
    // ','" and then "while reading an array: unexpected ','". The numbers 21 and 14 below are the
    // lengths of "while reading value: " and "while reading ".
    const std::string syntax = "syntax error while parsing ";
    if (message.rfind(syntax, 0) == 0) {
        message.replace(0, syntax.size(), "while reading ");
        size_t dash = message.find(" - ");
        if (dash != std::string::npos) message.replace(dash, 3, ": ");
        // "while reading value" says nothing more than "malformed JSON".
        if (message.rfind("while reading value: ", 0) == 0) message.erase(0, 21);
        else if (message.rfind("while reading ", 0) == 0) message.insert(14, "an ");
    }
    if (message.empty()) return message;
    // The result is appended directly to "malformed JSON", so it brings its own separator: a space
    // before "while reading", a colon before other text.
    return message.rfind("while reading ", 0) == 0 ? " " + message : ": " + message;
}

json ParseText(const std::string& text, const std::string& label) {
    // The parser, the readers and the copies walk nested values recursively: outside input must
    // not choose how deep.
    std::string limit = JsonLimits::Check(text, label);
    if (!limit.empty()) throw LoadError(limit);
    try {
        return json::parse(text);
    } catch (const json::parse_error& error) {
        // Turn the byte offset into a line and column a person can find.
        size_t offset = std::min<size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw LoadError(label + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON" +
                        PlainParserText(WithoutLastRead(error.what())));
    } catch (const json::out_of_range& error) {
        // A number too large for a double is refused by the parser this way, without a position.
        throw LoadError(label + ": malformed JSON" + PlainParserText(error.what()));
    }
}

// Builds every root with one session, so ids are unique across the whole file and a root may refer
// to something in a later one. The roots are returned without being added to a scene.
std::vector<std::shared_ptr<GameObject>> BuildRoots(const json& document, ReadSession& session) {
    LoadContext where{session.File(), "", "", ""};
    if (!document.is_object()) where.Fail("expected {\"objects\": [...]}");
    // Checked before the list itself, so a misspelled "objects" is reported as an unknown field
    // and not as a missing list.
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "objects") {
            LoadContext at = where;
            at.field = it.key();
            at.Fail("unknown field");
        }
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        where.field = "objects";
        where.Fail("expected a list of objects");
    }
    ObjectBuilder builder(session);
    std::vector<std::shared_ptr<GameObject>> roots;
    for (size_t i = 0; i < objects->size(); ++i)
        roots.push_back(builder.Build((*objects)[i], "objects[" + std::to_string(i) + "]"));
    // Has to come after the loop: a reference in the first object may name an id that only the
    // last one registers.
    session.ResolvePending();
    return roots;
}

}  // namespace

// Makes the parser above, which is private to this source file, available to other code with the
// same limits and messages.
json ParseJsonFile(const std::string& text, const std::string& label) { return ParseText(text, label); }

// The text is read from the assets on each call and compared with the kept copy, so a changed file
// is parsed again. Only the parsed document is reused; the objects are built anew each time.
std::vector<std::shared_ptr<GameObject>> SceneLoader::LoadScene(const std::string& name) {
    std::string path = "scenes/" + name + ".json";
    auto text = FileSystem::ReadAsset(path);
    if (!text) throw LoadError(path + ": scene not found");
    // A scene loaded again (a retry, the next level) is usually the same text: its parse is kept.
    struct Parsed {
        std::string text;
        std::shared_ptr<const json> document;
    };
    static std::map<std::string, Parsed> s_Parsed;
    Parsed& parsed = s_Parsed[path];
    if (!parsed.document || parsed.text != *text) {
        // Parsed before the text is stored: if parsing throws, the entry keeps its former text and
        // document as a matching pair, and the next call tries again.
        parsed.document = std::make_shared<const json>(ParseText(*text, path));
        parsed.text = std::move(*text);
    }
    // Holding a share keeps the document alive during the build, even if the entry is given a new
    // one meanwhile; the builder and its readers only point into it.
    std::shared_ptr<const json> document = parsed.document;
    ReadSession session(path);
    return BuildRoots(*document, session);
}

// Keeps no parse for later. The label takes the place of the file path in messages.
std::vector<std::shared_ptr<GameObject>> SceneLoader::LoadSceneText(const std::string& text, const std::string& label) {
    json document = ParseText(text, label);
    ReadSession session(label);
    return BuildRoots(document, session);
}

// Returns a new tree on every call, with references resolved, that belongs to no parent or scene
// yet.
std::shared_ptr<GameObject> SceneLoader::BuildTemplate(const Template& source) {
    ReadSession session(source.GetPath());
    ObjectBuilder builder(session);
    auto root = builder.Build(source.Description(), "root");
    session.ResolvePending();
    // Reached only when the build succeeded; a template that throws keeps its flag.
    source.SetCheckPending(false);
    return root;
}

// Leaves references unresolved: the caller owns the session and must call ResolvePending on it
// once everything that may be referred to has been built.
std::shared_ptr<GameObject> SceneLoader::BuildObject(const json& description, ReadSession& session,
                                                 BuildObserver* observer) {
    ObjectBuilder builder(session, observer);
    return builder.Build(description, "root");
}

namespace {
// A given parent takes precedence over the active scene. Without a parent, an engine or an active
// scene, the object is returned unplaced, and the caller's pointer has to keep it alive.
std::shared_ptr<GameObject> Place(const std::shared_ptr<GameObject>& copy, GameObject* parent) {
    if (parent != nullptr) {
        copy->SetParent(parent, false);
    } else if (Engine* engine = Engine::Current(); engine && engine->Scenes().ActiveScene()) {
        engine->Scenes().ActiveScene()->AddRoot(copy);
    }
    return copy;
}

// Writes a live tree in the file format; references inside the tree become ids of the copy.
json Describe(const GameObject& object, std::unordered_map<const Object*, std::string>& ids,
              const JsonWriter::RefNamer& namer) {
    // Needs AssignIds to have covered the whole tree, since ids.at throws on an object or
    // component without an id. No "template" key is written: an instance of a template is
    // described by its present components and children.
    json node = json::object();
    node["id"] = ids.at(&object);
    node["name"] = object.GetName();
    node["tag"] = object.GetTag();
    node["layer"] = object.GetLayer();
    node["active"] = object.ActiveSelf();
    const Transform& t = object.GetTransform();
    node["position"] = {t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalPosition().z};
    glm::quat r = t.GetLocalRotation();
    // Four numbers with w last, which ReadPlacement takes as a quaternion, so the rotation makes
    // no detour through Euler angles.
    node["rotation"] = {r.x, r.y, r.z, r.w};
    node["scale"] = {t.GetLocalScale().x, t.GetLocalScale().y, t.GetLocalScale().z};
    json components = json::array();
    for (auto& component : object.GetAllComponents()) {
        if (component->IsDestroyed()) continue;
        json entry = json::object();
        JsonWriter writer(entry, namer);
        writer.WriteFrom(*component);
        // These three keys are written after the fields, so they win over a field of the same
        // name.
        entry["type"] = TypeRegistry::Get().NameOf(*component);
        entry["id"] = ids.at(component.get());
        entry["enabled"] = component->IsEnabled();
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (auto& child : object.GetChildren())
        if (!child->IsDestroyed()) children.push_back(Describe(*child, ids, namer));
    node["children"] = std::move(children);
    return node;
}

// Numbers the tree from the top down: an object with two components and one child gets "#0", its
// components "#1" and "#2", the child "#3". The right side is evaluated before the new entry is
// inserted, so the size is the count of ids given so far.
void AssignIds(const GameObject& object, std::unordered_map<const Object*, std::string>& ids) {
    ids[&object] = "#" + std::to_string(ids.size());
    for (auto& component : object.GetAllComponents()) ids[component.get()] = "#" + std::to_string(ids.size());
    for (auto& child : object.GetChildren()) AssignIds(*child, ids);
}
}  // namespace

std::shared_ptr<GameObject> Instantiate(const Template& source, GameObject* parent) {
    return Place(SceneLoader::BuildTemplate(source), parent);
}

// Copies by describing the original as JSON and building from that, so a copy holds what the
// fields and placement express and nothing else.
std::shared_ptr<GameObject> Instantiate(const GameObject& original, GameObject* parent) {
    std::unordered_map<const Object*, std::string> ids;
    AssignIds(original, ids);
    std::vector<std::shared_ptr<Object>> externals;
    // A target inside the tree is named by its temporary id, so the copy refers to its own
    // counterpart. One outside is put in externals and named by its index, "@0" for the first, so
    // the copy refers to the same object as the original.
    JsonWriter::RefNamer namer = [&ids, &externals](const ObjectRefSlot& slot) -> std::optional<std::string> {
        if (auto it = ids.find(slot.current.get()); it != ids.end()) return it->second;
        externals.push_back(slot.current);
        return "@" + std::to_string(externals.size() - 1);
    };
    json description = Describe(original, ids, namer);
    ReadSession session("copy of '" + original.GetName() + "'");
    // Must follow Describe, which fills the list through the namer, and precede ResolvePending,
    // which looks the indexes up.
    session.SetExternals(externals);
    ObjectBuilder builder(session);
    auto copy = builder.Build(description, "root");
    session.ResolvePending();
    // Placed last, so a copy that fails to build or resolve does not reach the parent or the
    // scene.
    return Place(copy, parent);
}

}  // namespace runtime
