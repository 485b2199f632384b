#pragma once

#include <optional>
#include <string>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {
class Component;
}

namespace Main::Checker {

// Reads one number field of a component through its editor fields, without touching it.
class FieldReader final : public runtime::FieldVisitor {
public:
    // The value of the named float field of a component, or nothing when it has none.
    static std::optional<float> ReadFloat(runtime::Component& component, const std::string& name);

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
    void VisitNested(const char* name, runtime::Serializable& value) override;
    void VisitInline(const char* name, runtime::InlineSlot& slot) override;
    void VisitObjectRef(const char* name, runtime::ObjectRefSlot& slot) override;
    void VisitAssetRef(const char* name, runtime::AssetRefSlot& slot) override;
    std::optional<size_t> BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override;
    bool IsReading() const override { return false; }

private:
    explicit FieldReader(std::string name) : m_Name(std::move(name)) {}

    std::string m_Name;
    std::optional<float> m_Value;
};

}  // namespace Main::Checker
