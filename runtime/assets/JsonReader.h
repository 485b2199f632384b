#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/LoadError.h"

namespace runtime {

// What a file's readers share: ids of its objects and components, and references waiting for them.
class ReadSession {
public:
    explicit ReadSession(std::string file) : m_File(std::move(file)) {}

    const std::string& File() const { return m_File; }
    // Registers an id of the file; a second use of the same id is refused.
    void AddId(const std::string& id, const std::shared_ptr<Object>& object, const LoadContext& where);
    // The object registered under an id, or null.
    std::shared_ptr<Object> FindId(const std::string& id) const;
    // Objects outside the file that copies refer to as "@<index>".
    void SetExternals(std::vector<std::shared_ptr<Object>> externals) { m_Externals = std::move(externals); }
    // Keeps a reference to resolve once every object of the file exists.
    void AddPending(ObjectRefSlot slot, std::string id, LoadContext where);
    // Resolves every kept reference; throws on a missing or mistyped target.
    void ResolvePending();

private:
    struct Pending {
        ObjectRefSlot slot;
        std::string id;
        LoadContext where;
    };
    std::string m_File;
    std::unordered_map<std::string, std::shared_ptr<Object>> m_Ids;
    std::vector<std::shared_ptr<Object>> m_Externals;
    std::vector<Pending> m_Pending;
};

// Fills an object's fields from a JSON object. Absent fields keep their defaults; unknown fields,
// wrong value types and bad references are refused with the field named.
class JsonReader final : public FieldVisitor {
public:
    // Reads from node; keys in reserved are allowed without being fields.
    JsonReader(const nlohmann::json& node, ReadSession& session, LoadContext where,
               std::vector<std::string> reserved = {});
    ~JsonReader() override;

    // Visits the target's fields and refuses keys that are no field.
    void ReadInto(Serializable& target);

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
    bool IsReading() const override { return true; }
    [[noreturn]] void Refuse(const char* field, const std::string& problem) override;

    using FieldVisitor::Visit;

private:
    struct Frame;
    const nlohmann::json* Take(const char* name);
    [[noreturn]] void Fail(const std::string& problem) const;
    std::string FieldPath() const;
    void CheckAllUsed(const Frame& frame) const;
    // Refuses the first key of the frame that is no field of its object, naming a close field.
    void RefuseUnknownKeys(const Frame& frame) const;

    ReadSession& m_Session;
    LoadContext m_Where;
    std::vector<Frame> m_Stack;
    std::vector<std::string> m_Reserved;
};

// Reads a vector of numbers of the given size from a JSON array, or nothing.
bool ReadFloats(const nlohmann::json& node, float* out, size_t count);

}  // namespace runtime
