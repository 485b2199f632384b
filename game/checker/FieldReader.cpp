/*
 * Finds a float by name by letting a component present its fields to this visitor. ReadFloat
 * builds the reader, runs the visit and returns what the float overload caught. The other
 * overloads are empty, so a field with the right name but another type gives nothing, and floats
 * inside nested objects are not looked at.
 */
#include "game/checker/FieldReader.h"

#include "runtime/components/Component.h"

namespace Main::Checker {

std::optional<float> FieldReader::ReadFloat(runtime::Component& component, const std::string& name) {
    FieldReader reader(name);
    component.VisitFields(reader);
    return reader.m_Value;
}

void FieldReader::Visit(const char*, bool&) {}
void FieldReader::Visit(const char*, int&) {}
void FieldReader::Visit(const char*, int64_t&) {}
void FieldReader::Visit(const char* name, float& value) {
    // The value is copied out and never written back; if the name comes twice, the later field
    // wins.
    if (name != nullptr && m_Name == name) m_Value = value;
}
void FieldReader::Visit(const char*, double&) {}
void FieldReader::Visit(const char*, std::string&) {}
void FieldReader::Visit(const char*, glm::vec2&) {}
void FieldReader::Visit(const char*, glm::vec3&) {}
void FieldReader::Visit(const char*, glm::vec4&) {}
void FieldReader::Visit(const char*, glm::quat&) {}
void FieldReader::VisitNested(const char*, runtime::Serializable&) {}
void FieldReader::VisitInline(const char*, runtime::InlineSlot&) {}
void FieldReader::VisitObjectRef(const char*, runtime::ObjectRefSlot&) {}
void FieldReader::VisitAssetRef(const char*, runtime::AssetRefSlot&) {}
// Arrays are skipped whole: the fields read here are plain numbers.
std::optional<size_t> FieldReader::BeginArray(const char*, size_t) { return std::nullopt; }
void FieldReader::EndArray() {}

}  // namespace Main::Checker
