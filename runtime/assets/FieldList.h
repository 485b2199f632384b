#pragma once

#include <string>
#include <vector>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

// Lists the fields one object registers, with the kind of value each takes, without changing
// them: the readers' "did you mean" and the generated field reference use it.
class FieldList final : public FieldVisitor {
public:
    // One registered field.
    struct Field {
        std::string name;
        std::string kind;
    };

    // The fields of an object, in registration order.
    static std::vector<Field> Of(Serializable& object);
    // The names of an object's fields.
    static std::vector<std::string> NamesOf(Serializable& object);
    // The name closest to a misspelled one (a few letters off, case and a leading '_' aside), or empty.
    static std::string Closest(const std::vector<std::string>& names, const std::string& wrong);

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
    bool DescribesTypes() const override { return true; }

    using FieldVisitor::Visit;

private:
    void Add(const char* name, std::string kind);

    std::vector<Field> m_Fields;
    // The list whose elements are being visited: their kind completes its entry.
    std::string m_ListName;
};

}  // namespace runtime
