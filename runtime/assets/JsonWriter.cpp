/*
 * Turns the fields that an object reports through VisitFields into JSON values. A stack of
 * pointers marks the container being filled: scalar visits ask Slot for a place in the top one,
 * while nested objects, inline objects and arrays push their own slot, let their content be
 * visited and pop it again. Pushes and pops must therefore pair up, or later fields land in the
 * wrong container. Object references are turned into text by the namer given to the constructor.
 */
#include "runtime/assets/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "runtime/assets/TypeRegistry.h"

namespace runtime {

// Widening 0.1f directly gives 0.10000000149011612. Going through the shortest text "0.1" gives
// the double 0.1, which prints as a person would write it.
double ShortestDecimal(float value) {
    // Infinities and NaN have no decimal form to shorten and pass through as they are.
    if (!std::isfinite(value)) return value;
    char text[32];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, value);
    if (error != std::errc()) return value;
    *end = '\0';
    double decimal = std::strtod(text, nullptr);
    // Read back as a double and then narrowed, the decimal must still give the same float.
    return static_cast<float>(decimal) == value ? decimal : static_cast<double>(value);
}

template <class Json>
BasicJsonWriter<Json>::BasicJsonWriter(Json& out, RefNamer namer) : m_Namer(std::move(namer)) {
    // An object passed in keeps its existing keys, and only fields of the same name are
    // overwritten; anything else is replaced by an empty object.
    if (!out.is_object()) out = Json::object();
    // The writer keeps this pointer, so the output must outlive it.
    m_Stack.push_back(&out);
}

template <class Json>
BasicJsonWriter<Json>::~BasicJsonWriter() = default;

template <class Json>
void BasicJsonWriter<Json>::WriteFrom(Serializable& target) {
    target.VisitFields(*this);
}

// A null name means a list element, which is appended to the array on top of the stack. The
// returned reference holds only until the next sibling is added, since growing the container may
// move its elements.
template <class Json>
Json& BasicJsonWriter<Json>::Slot(const char* name) {
    Json& top = *m_Stack.back();
    if (name == nullptr) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[name];
}

template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, bool& value) {
    Slot(name) = value;
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, int& value) {
    Slot(name) = value;
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, int64_t& value) {
    Slot(name) = value;
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, float& value) {
    Slot(name) = ShortestDecimal(value);
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, double& value) {
    Slot(name) = value;
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, std::string& value) {
    Slot(name) = value;
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, glm::vec2& value) {
    Slot(name) = Json::array({ShortestDecimal(value.x), ShortestDecimal(value.y)});
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, glm::vec3& value) {
    Slot(name) = Json::array({ShortestDecimal(value.x), ShortestDecimal(value.y), ShortestDecimal(value.z)});
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, glm::vec4& value) {
    Slot(name) = Json::array(
        {ShortestDecimal(value.x), ShortestDecimal(value.y), ShortestDecimal(value.z), ShortestDecimal(value.w)});
}
template <class Json>
void BasicJsonWriter<Json>::Visit(const char* name, glm::quat& value) {
    Slot(name) = Json::array(
        {ShortestDecimal(value.x), ShortestDecimal(value.y), ShortestDecimal(value.z), ShortestDecimal(value.w)});
}

template <class Json>
void BasicJsonWriter<Json>::VisitNested(const char* name, Serializable& value) {
    Json& slot = Slot(name);
    slot = Json::object();
    // The pointer stays good while the nested fields are written, because nothing is added to the
    // parent until the pop.
    m_Stack.push_back(&slot);
    value.VisitFields(*this);
    m_Stack.pop_back();
}

template <class Json>
void BasicJsonWriter<Json>::VisitInline(const char* name, InlineSlot& slot) {
    Json& out = Slot(name);
    // An empty slot becomes null, with no "type" key.
    if (!slot.current) {
        out = nullptr;
        return;
    }
    out = Json::object();
    out["type"] = TypeRegistry::Get().NameOf(*slot.current);
    m_Stack.push_back(&out);
    slot.current->VisitFields(*this);
    m_Stack.pop_back();
}

template <class Json>
void BasicJsonWriter<Json>::VisitObjectRef(const char* name, ObjectRefSlot& slot) {
    std::optional<std::string> id;
    // Without a namer the id stays empty, so every reference is written as null, in lists too. An
    // empty list entry is also kept as null.
    if (slot.current && m_Namer) id = m_Namer(slot);
    // A list keeps only the targets that can be named; a single field says null instead.
    if (name == nullptr && slot.current && m_Namer && !id) return;
    Json& out = Slot(name);
    if (id) {
        out = *id;
    } else {
        out = nullptr;
    }
}

template <class Json>
void BasicJsonWriter<Json>::VisitAssetRef(const char* name, AssetRefSlot& slot) {
    Json& out = Slot(name);
    // An asset without a path has nothing a file could refer to, so it is written like an empty
    // reference.
    if (!slot.current || slot.current->GetPath().empty()) {
        out = nullptr;
        return;
    }
    out = slot.current->GetPath();
}

// The size comes back unchanged, as a writer has no other length to impose. The array stays on the
// stack until EndArray.
template <class Json>
std::optional<size_t> BasicJsonWriter<Json>::BeginArray(const char* name, size_t currentSize) {
    Json& slot = Slot(name);
    slot = Json::array();
    m_Stack.push_back(&slot);
    return currentSize;
}

template <class Json>
void BasicJsonWriter<Json>::EndArray() {
    m_Stack.pop_back();
}

// The member templates are defined only in this source file, so a further Json type needs its own
// line here.
template class BasicJsonWriter<nlohmann::json>;
template class BasicJsonWriter<nlohmann::ordered_json>;

}  // namespace runtime
