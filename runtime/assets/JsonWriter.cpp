#include "runtime/assets/JsonWriter.h"

#include <nlohmann/json.hpp>

#include "runtime/assets/TypeRegistry.h"

namespace runtime {

using nlohmann::json;

JsonWriter::JsonWriter(json& out, RefNamer namer) : m_Namer(std::move(namer)) {
    if (!out.is_object()) out = json::object();
    m_Stack.push_back(&out);
}

JsonWriter::~JsonWriter() = default;

void JsonWriter::WriteFrom(Serializable& target) { target.VisitFields(*this); }

json& JsonWriter::Slot(const char* name) {
    json& top = *m_Stack.back();
    if (name == nullptr) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[name];
}

void JsonWriter::Visit(const char* name, bool& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, int& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, int64_t& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, float& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, double& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, std::string& value) { Slot(name) = value; }
void JsonWriter::Visit(const char* name, glm::vec2& value) { Slot(name) = json::array({value.x, value.y}); }
void JsonWriter::Visit(const char* name, glm::vec3& value) {
    Slot(name) = json::array({value.x, value.y, value.z});
}
void JsonWriter::Visit(const char* name, glm::vec4& value) {
    Slot(name) = json::array({value.x, value.y, value.z, value.w});
}
void JsonWriter::Visit(const char* name, glm::quat& value) {
    Slot(name) = json::array({value.x, value.y, value.z, value.w});
}

void JsonWriter::VisitNested(const char* name, Serializable& value) {
    json& slot = Slot(name);
    slot = json::object();
    m_Stack.push_back(&slot);
    value.VisitFields(*this);
    m_Stack.pop_back();
}

void JsonWriter::VisitInline(const char* name, InlineSlot& slot) {
    json& out = Slot(name);
    if (!slot.current) {
        out = nullptr;
        return;
    }
    out = json::object();
    out["type"] = TypeRegistry::Get().NameOf(*slot.current);
    m_Stack.push_back(&out);
    slot.current->VisitFields(*this);
    m_Stack.pop_back();
}

void JsonWriter::VisitObjectRef(const char* name, ObjectRefSlot& slot) {
    json& out = Slot(name);
    if (!slot.current || !m_Namer) {
        out = nullptr;
        return;
    }
    out = m_Namer(slot.current);
}

void JsonWriter::VisitAssetRef(const char* name, AssetRefSlot& slot) {
    json& out = Slot(name);
    if (!slot.current || slot.current->GetPath().empty()) {
        out = nullptr;
        return;
    }
    out = slot.current->GetPath();
}

std::optional<size_t> JsonWriter::BeginArray(const char* name, size_t currentSize) {
    json& slot = Slot(name);
    slot = json::array();
    m_Stack.push_back(&slot);
    return currentSize;
}

void JsonWriter::EndArray() { m_Stack.pop_back(); }

}  // namespace runtime
