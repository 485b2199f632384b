#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

// Writes an object's fields to a JSON object (copies, the inspector's raw view, field dumps).
class JsonWriter final : public FieldVisitor {
public:
    // Names a referenced scene object: an id of the written tree, or an "@index" of an outside one.
    using RefNamer = std::function<std::string(const std::shared_ptr<Object>&)>;

    explicit JsonWriter(nlohmann::json& out, RefNamer namer = nullptr);
    ~JsonWriter() override;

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
    nlohmann::json& Slot(const char* name);
    std::vector<nlohmann::json*> m_Stack;
    RefNamer m_Namer;
};

}  // namespace runtime
