#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

// Shows an object's editor fields as Dear ImGui widgets inside the current GUI pass; edits go
// straight into the fields. It walks the same field registration the loader uses.
class FieldInspector final : public FieldVisitor {
public:
    // Draws every field of the target; call inside an ImGui window of the current pass.
    void Inspect(Serializable& target);
    // The paths of the fields drawn by the last Inspect, in order.
    const std::vector<std::string>& Drawn() const { return m_Drawn; }
    // The help a field's tooltip shows: its name in words and what it takes
    // ("_rigidbodyes" "list of ..." -> "rigidbodyes: list of ...").
    static std::string Help(const std::string& field, const std::string& kind);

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
    // Edits write into the fields.
    bool IsReading() const override { return true; }

    using FieldVisitor::Visit;

private:
    // The label of a field or of the next array element; records its path.
    std::string Label(const char* name);
    // Shows the help of a top-level field while the widget drawn last is hovered.
    void Hint(const char* name);

    struct Array {
        bool open = false;
        size_t next = 0;
    };
    std::vector<std::string> m_Path;
    std::vector<Array> m_Arrays;
    std::vector<std::string> m_Drawn;
    // What each top-level field of the inspected object takes.
    std::map<std::string, std::string> m_Kinds;
    // Depth of closed tree nodes: their fields are walked and recorded but not drawn.
    int m_Hidden = 0;
    bool Shown() const { return m_Hidden == 0; }
};

}  // namespace runtime
