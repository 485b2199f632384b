/*
 * Fills the fields of objects from parsed JSON and refuses input that does not fit, naming the
 * path of the field. A target's VisitFields calls back into the reader with field names; the
 * reader looks the name up in the node on top of a stack of frames, pushes the value found as a
 * new frame, converts it and pops it again. Nested objects and list elements use the same stack,
 * so at the moment of an error the stack spells out the field path. References to objects of the
 * file are only collected in the shared ReadSession, and ResolvePending has to run once all
 * objects are registered.
 */
#include "runtime/assets/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldList.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace runtime {

using nlohmann::json;

// Objects and components share one map, so a component cannot reuse the id of an object either. An
// empty id means the entry has none and is simply not registered.
void ReadSession::AddId(const std::string& id, const std::shared_ptr<Object>& object, const LoadContext& where) {
    if (id.empty()) return;
    if (!m_Ids.emplace(id, object).second) where.Fail("duplicate id '" + id + "'");
}

// "@0" means the first external object, "@1" the second. An index that is no number or lies past
// the end gives null, just as an unregistered id does, and ResolvePending turns that null into an
// error.
std::shared_ptr<Object> ReadSession::FindId(const std::string& id) const {
    if (id.size() > 1 && id[0] == '@') {
        size_t index = 0;
        try {
            index = std::stoul(id.substr(1));
        } catch (...) {
            return nullptr;
        }
        return index < m_Externals.size() ? m_Externals[index] : nullptr;
    }
    auto it = m_Ids.find(id);
    return it == m_Ids.end() ? nullptr : it->second;
}

// The slot is kept by value because it is used after the JsonReader that handed it over is gone.
// The object that holds the field must still exist when ResolvePending runs.
void ReadSession::AddPending(ObjectRefSlot slot, std::string id, LoadContext where) {
    m_Pending.push_back(Pending{std::move(slot), std::move(id), std::move(where)});
}

void ReadSession::ResolvePending() {
    for (auto& pending : m_Pending) {
        std::shared_ptr<Object> target = FindId(pending.id);
        if (!target) pending.where.Fail("reference to unknown id '" + pending.id + "'");
        // A field that wants an object may be given the id of a component; the object owning that
        // component is then meant.
        if (pending.slot.wantsGameObject) {
            if (auto* component = dynamic_cast<Component*>(target.get()))
                target = component->GetGameObject().shared_from_this();
        }
        if (pending.slot.assign(target)) continue;
        // An object id given for a component field: the object's first component that fits.
        bool assigned = false;
        if (auto* object = dynamic_cast<GameObject*>(target.get())) {
            for (auto& component : object->GetAllComponents()) {
                if (pending.slot.assign(component)) {
                    assigned = true;
                    break;
                }
            }
        }
        if (!assigned) pending.where.Fail("'" + pending.id + "' is not of the field's type");
    }
    // Reached only when every reference was resolved, so a second call does not assign them again.
    m_Pending.clear();
}

// One level of the walk: a JSON value and what has been read of it so far. The node is borrowed,
// so the document must outlive the reader.
struct JsonReader::Frame {
    const json* node = nullptr;
    std::string name;
    bool isArray = false;
    // Index of the next list element to hand out; it matters only when isArray is set.
    size_t cursor = 0;
    // Keys that were asked for; CheckAllUsed refuses what is left over.
    std::unordered_set<std::string> used;
    // The object whose fields this node holds (null for values and lists).
    Serializable* target = nullptr;
};

// The bottom frame has an empty name and stays for the reader's whole life, which is how the
// checks below recognise the top-level object.
JsonReader::JsonReader(const json& node, ReadSession& session, LoadContext where, std::vector<std::string> reserved)
    : m_Session(session), m_Where(std::move(where)), m_Reserved(std::move(reserved)) {
    m_Stack.push_back(Frame{&node, "", false, 0, {}});
}

// Defined here because the header only declares Frame, and destroying the stack needs its full
// definition.
JsonReader::~JsonReader() = default;

// The type check comes first because Take finds nothing in a node that is no object: without it, a
// list in this place would leave the fields at their defaults instead of being refused for its
// type.
void JsonReader::ReadInto(Serializable& target) {
    if (!m_Stack.back().node->is_object()) Fail("expected an object");
    m_Stack.back().target = &target;
    target.VisitFields(*this);
    CheckAllUsed(m_Stack.back());
}

// Joins the frame names above the root. Frames "waves", "[2]" and "count" give "waves[2].count":
// an index is appended without a dot.
std::string JsonReader::FieldPath() const {
    std::string path;
    for (size_t i = 1; i < m_Stack.size(); ++i) {
        const Frame& frame = m_Stack[i];
        if (!path.empty() && !frame.name.empty() && frame.name[0] != '[') path += ".";
        path += frame.name;
    }
    return path;
}

// Must be called while the frame of the faulty value is still on the stack, since the path is read
// from there. The guard in RG_TAKE pops only when the exception unwinds, after the message is
// complete.
void JsonReader::Fail(const std::string& problem) const {
    LoadContext where = m_Where;
    where.field = FieldPath();
    where.Fail(problem);
}

void JsonReader::Refuse(const char* field, const std::string& problem) {
    // A misspelled field leaves its default behind, which may be what is refused: the unknown
    // key is the real fault.
    RefuseUnknownKeys(m_Stack.back());
    LoadContext where = m_Where;
    std::string path = FieldPath();
    where.field = path.empty() ? field : path + "." + field;
    where.Fail(problem);
}

void JsonReader::CheckAllUsed(const Frame& frame) const {
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        const std::string& key = it.key();
        if (frame.used.count(key)) continue;
        // Reserved keys count only at the top level, recognised by address, so the frame passed in
        // must be the stack's own element and not a copy.
        if (&frame == &m_Stack.front() &&
            std::find(m_Reserved.begin(), m_Reserved.end(), key) != m_Reserved.end())
            continue;
        RefuseUnknownKeys(frame);
        // A field the object registers but did not read this time is refused all the same.
        LoadContext where = m_Where;
        std::string path = FieldPath();
        where.field = path.empty() ? key : path + "." + key;
        where.Fail("unknown field");
    }
}

// Returns quietly when the remaining keys are all known, which lets Refuse go on to its own
// message and CheckAllUsed to its stricter check.
void JsonReader::RefuseUnknownKeys(const Frame& frame) const {
    if (frame.target == nullptr || !frame.node->is_object()) return;
    std::vector<std::string> names = FieldList::NamesOf(*frame.target);
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        const std::string& key = it.key();
        if (frame.used.count(key) || std::find(names.begin(), names.end(), key) != names.end()) continue;
        if (&frame == &m_Stack.front() && std::find(m_Reserved.begin(), m_Reserved.end(), key) != m_Reserved.end())
            continue;
        // Below the top level "type" selects the class of an inline object, so it is not reported
        // as a misspelling here. CheckAllUsed still refuses it where VisitInline did not consume
        // it.
        if (key == "type" && &frame != &m_Stack.front()) continue;
        LoadContext where = m_Where;
        std::string path = FieldPath();
        where.field = path.empty() ? key : path + "." + key;
        std::string close = FieldList::Closest(names, key);
        where.Fail(close.empty() ? "unknown field" : "unknown field (did you mean '" + close + "'?)");
    }
}

// Finds the value for a name, or the next list element when the name is null, and pushes its
// frame. Null means absent and pushes nothing, so a caller may pop only after a non-null result.
const json* JsonReader::Take(const char* name) {
    Frame& frame = m_Stack.back();
    if (name == nullptr) {
        if (!frame.isArray || frame.cursor >= frame.node->size()) return nullptr;
        const json* element = &(*frame.node)[frame.cursor];
        // The element's own name in messages is its index.
        m_Stack.push_back(Frame{element, "[" + std::to_string(frame.cursor) + "]", false, 0, {}});
        // The push may have moved the stack's storage, so the reference taken above can no longer
        // be used; the list's frame is now second from the top.
        ++m_Stack[m_Stack.size() - 2].cursor;
        return element;
    }
    if (!frame.node->is_object()) return nullptr;
    auto it = frame.node->find(name);
    if (it == frame.node->end()) return nullptr;
    frame.used.insert(name);
    m_Stack.push_back(Frame{&*it, name, false, 0, {}});
    return &*it;
}

namespace {
// Pops the frame pushed by Take when the scope ends.
template <class Stack>
struct PopGuard {
    // Refers to the vector and not to a frame, so it stays valid when nested reads make the vector
    // grow.
    Stack& stack;
    ~PopGuard() { stack.pop_back(); }
};
}  // namespace

// A macro because an absent key has to return from the calling method, which leaves the field at
// its default. It relies on that method's parameter being called name.
#define RG_TAKE(node)                          \
    const json* node = Take(name);             \
    if (node == nullptr) return;               \
    PopGuard<std::vector<Frame>> popGuard{m_Stack}

void JsonReader::Visit(const char* name, bool& value) {
    RG_TAKE(node);
    if (!node->is_boolean()) Fail("expected true or false");
    value = node->get<bool>();
}

// Accepts 3 and 3.0 but not 2.5. 3000000000 is stored as unsigned and refused against 2147483647,
// while -3000000000 is stored as signed and caught by the last check.
void JsonReader::Visit(const char* name, int& value) {
    RG_TAKE(node);
    int64_t wide = value;
    if (node->is_number_unsigned()) {
        // Read as unsigned first: the signed read of a number above INT64_MAX wraps around.
        if (node->get<uint64_t>() > uint64_t(INT32_MAX)) Fail("number out of range");
        wide = node->get<int64_t>();
    } else if (node->is_number_integer()) {
        wide = node->get<int64_t>();
    } else if (node->is_number_float() && std::floor(node->get<double>()) == node->get<double>()) {
        // Range-checked as a double: converting one beyond the integer range is undefined.
        double whole = node->get<double>();
        if (whole < double(INT32_MIN) || whole > double(INT32_MAX)) Fail("number out of range");
        wide = static_cast<int64_t>(whole);
    } else {
        Fail("expected a whole number");
    }
    if (wide < INT32_MIN || wide > INT32_MAX) Fail("number out of range");
    value = static_cast<int>(wide);
}

// Stricter than the int version: a number written as 3.0 is refused here.
void JsonReader::Visit(const char* name, int64_t& value) {
    RG_TAKE(node);
    if (!node->is_number_integer()) Fail("expected a whole number");
    if (node->is_number_unsigned() && node->get<uint64_t>() > uint64_t(INT64_MAX)) Fail("number out of range");
    value = node->get<int64_t>();
}

void JsonReader::Visit(const char* name, float& value) {
    RG_TAKE(node);
    if (!node->is_number()) Fail("expected a number");
    // 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so it is refused
    // before it is narrowed.
    if (std::fabs(node->get<double>()) > std::numeric_limits<float>::max()) Fail("number out of range");
    value = node->get<float>();
}

void JsonReader::Visit(const char* name, double& value) {
    RG_TAKE(node);
    if (!node->is_number()) Fail("expected a number");
    value = node->get<double>();
}

void JsonReader::Visit(const char* name, std::string& value) {
    RG_TAKE(node);
    if (!node->is_string()) Fail("expected text");
    value = node->get<std::string>();
}

// The length is checked before anything is written, but a bad element stops the loop halfway: [1,
// 2, "x"] leaves 1 and 2 in out and returns false. The caller must treat out as unusable then.
bool ReadFloats(const json& node, float* out, size_t count) {
    if (!node.is_array() || node.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        // Beyond the float range a value would turn into an infinity.
        if (!node[i].is_number() || std::fabs(node[i].get<double>()) > std::numeric_limits<float>::max()) return false;
        out[i] = node[i].get<float>();
    }
    return true;
}

// The vector versions write through the address of x, relying on glm storing the components one
// after another.
void JsonReader::Visit(const char* name, glm::vec2& value) {
    RG_TAKE(node);
    if (!ReadFloats(*node, &value.x, 2)) Fail("expected [x, y]");
}

void JsonReader::Visit(const char* name, glm::vec3& value) {
    RG_TAKE(node);
    if (!ReadFloats(*node, &value.x, 3)) Fail("expected [x, y, z]");
}

void JsonReader::Visit(const char* name, glm::vec4& value) {
    RG_TAKE(node);
    if (!ReadFloats(*node, &value.x, 4)) Fail("expected [x, y, z, w]");
}

void JsonReader::Visit(const char* name, glm::quat& value) {
    RG_TAKE(node);
    float v[4];
    if (ReadFloats(*node, v, 3)) {
        value = EulerToQuat({v[0], v[1], v[2]});
    } else if (ReadFloats(*node, v, 4)) {
        // The file puts w last while the glm constructor takes it first: [0, 0, 0, 1] becomes
        // quat(1, 0, 0, 0), the identity.
        value = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    } else {
        Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }
}

void JsonReader::VisitNested(const char* name, Serializable& value) {
    RG_TAKE(node);
    if (!node->is_object()) Fail("expected an object");
    // Set before the fields are visited, because Refuse may need the target's field names in the
    // middle of the visit.
    m_Stack.back().target = &value;
    value.VisitFields(*this);
    CheckAllUsed(m_Stack.back());
}

// Creates a new object of the named type, so fields absent from the JSON have that type's defaults
// and not the values of the object held before. The slot is assigned only after the new object has
// been read and checked.
void JsonReader::VisitInline(const char* name, InlineSlot& slot) {
    RG_TAKE(node);
    // An explicit null clears the slot, whereas an absent key leaves it as it was.
    if (node->is_null()) {
        slot.assign(nullptr);
        return;
    }
    if (!node->is_object()) Fail("expected an object with a \"type\"");
    auto type = node->find("type");
    if (type == node->end() || !type->is_string()) Fail("missing \"type\"");
    const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
    if (info == nullptr) Fail("unknown type '" + type->get<std::string>() + "'");
    std::shared_ptr<Serializable> value = info->create();
    // Marked as used by hand because it was read without Take; CheckAllUsed would refuse it
    // otherwise.
    m_Stack.back().used.insert("type");
    m_Stack.back().target = value.get();
    value->VisitFields(*this);
    CheckAllUsed(m_Stack.back());
    if (!slot.assign(value)) Fail("type '" + info->name + "' does not fit the field");
}

void JsonReader::VisitObjectRef(const char* name, ObjectRefSlot& slot) {
    RG_TAKE(node);
    if (node->is_null()) {
        slot.assign(nullptr);
        return;
    }
    if (!node->is_string()) Fail("expected the id of an object of this file");
    // The path is captured now, since the stack that spells it will be gone when the reference is
    // resolved.
    LoadContext where = m_Where;
    where.field = FieldPath();
    m_Session.AddPending(slot, node->get<std::string>(), where);
}

void JsonReader::VisitAssetRef(const char* name, AssetRefSlot& slot) {
    RG_TAKE(node);
    if (node->is_null()) {
        slot.assign(nullptr);
        return;
    }
    if (!node->is_string()) Fail("expected an asset path");
    std::string path = node->get<std::string>();
    std::shared_ptr<Asset> asset;
    // The asset's own error is wrapped, so that the message names both the field that refers to
    // the asset and what is wrong inside it.
    try {
        LoadContext where = m_Where;
        where.field = FieldPath();
        asset = Assets::LoadReferenced(path, where);
    } catch (const LoadError& error) {
        Fail(std::string("asset '") + path + "' was refused: " + error.what());
    }
    if (!slot.assign(asset)) Fail("asset '" + path + "' does not fit the field");
}

// Unlike the Visit methods this leaves its frame on the stack, so that calls with a null name step
// through the elements. EndArray must follow when a size is returned, even 0, and must not follow
// an empty result.
std::optional<size_t> JsonReader::BeginArray(const char* name, size_t currentSize) {
    const json* node = Take(name);
    if (node == nullptr) return std::nullopt;
    if (!node->is_array()) Fail("expected a list");
    m_Stack.back().isArray = true;
    return node->size();
}

void JsonReader::EndArray() { m_Stack.pop_back(); }

}  // namespace runtime
