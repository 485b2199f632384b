/*
 * Registrations live in a map keyed by file name, and a second map leads from C++ type to that
 * name, so a lookup by type takes two steps to the same TypeInfo.
 */
#include "runtime/assets/TypeRegistry.h"

#include <algorithm>

namespace runtime {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry s_Registry;
    return s_Registry;
}

void TypeRegistry::Add(TypeInfo info) {
    // A type registered under two names is found by either, but the type lookup gives the later
    // one.
    m_NameByType[info.type] = info.name;
    std::string name = info.name;
    m_ByName[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    auto it = m_NameByType.find(std::type_index(type));
    return it == m_NameByType.end() ? nullptr : Find(it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : m_ByName) all.push_back(&info);
    // Hash map order is unspecified, so sorting by name keeps the list stable.
    std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return all;
}

std::string TypeRegistry::NameOf(const Serializable& value) const {
    auto it = m_NameByType.find(std::type_index(typeid(value)));
    return it == m_NameByType.end() ? typeid(value).name() : it->second;
}

}  // namespace runtime
