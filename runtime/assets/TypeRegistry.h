#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/assets/Serializable.h"

namespace runtime {

// What the registry knows of one type that files may name.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::shared_ptr<Serializable>()> create;
};

// Maps the type names used in files to factories, and back.
class TypeRegistry {
public:
    // The process-wide registry.
    static TypeRegistry& Get();

    // Registers T under a file name; registering the same name again replaces it.
    template <class T>
    void Register(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.create = [] { return std::static_pointer_cast<Serializable>(std::make_shared<T>()); };
        Add(std::move(info));
    }
    // The type registered under a name, or null.
    const TypeInfo* Find(const std::string& name) const;
    // The registration of a C++ type, or null.
    const TypeInfo* Find(const std::type_info& type) const;
    // Every registered type, by file name.
    std::vector<const TypeInfo*> All() const;
    // The file name of an object's dynamic type, or its C++ name when unregistered.
    std::string NameOf(const Serializable& value) const;

private:
    void Add(TypeInfo info);
    std::unordered_map<std::string, TypeInfo> m_ByName;
    std::unordered_map<std::type_index, std::string> m_NameByType;
};

}  // namespace runtime
