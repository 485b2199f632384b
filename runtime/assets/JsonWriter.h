#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

// Writes an object's fields to a JSON object (copies, saved files, the inspector's raw view, field
// dumps). Json is nlohmann::json (keys sorted) or nlohmann::ordered_json (fields in the order they
// are registered, for files people read).
template <class Json>
class BasicJsonWriter final : public FieldVisitor {
public:
    // Names a referenced scene object: an id of the written tree, or an "@index" of an outside one;
    // nothing when the target cannot be named (written as null, left out of lists).
    using RefNamer = std::function<std::optional<std::string>(const ObjectRefSlot&)>;

    explicit BasicJsonWriter(Json& out, RefNamer namer = nullptr);
    ~BasicJsonWriter() override;

    // Writes every field of the target into the output object.
    void WriteFrom(Serializable& target);

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, int64_t& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, double& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void VisitNested(const char* name, Serializable& value) override;
    void VisitInline(const char* name, InlineSlot& slot) override;
    void VisitObjectRef(const char* name, ObjectRefSlot& slot) override;
    void VisitAssetRef(const char* name, AssetRefSlot& slot) override;
    std::optional<size_t> BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override;
    bool IsReading() const override { return false; }

    using FieldVisitor::Visit;

private:
    Json& Slot(const char* name);
    std::vector<Json*> m_Stack;
    RefNamer m_Namer;
};

extern template class BasicJsonWriter<nlohmann::json>;
extern template class BasicJsonWriter<nlohmann::ordered_json>;

using JsonWriter = BasicJsonWriter<nlohmann::json>;
using OrderedJsonWriter = BasicJsonWriter<nlohmann::ordered_json>;

// The decimal a float is written as: the shortest one that reads back as the same float.
double ShortestDecimal(float value);

}  // namespace runtime
