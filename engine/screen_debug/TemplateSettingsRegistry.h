#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/screen_debug/TemplateSettingsAttribute.h"

namespace Engine {

// The settings types tagged with a TemplateSettingsAttribute, as registration records.
class TemplateSettingsRegistry {
public:
    // One tagged type.
    struct Record {
        std::type_index type;
        TemplateSettingsAttribute attribute;
    };
    // Tags type T; returns true so that it can initialise a static next to the type.
    template <class T>
    static bool Tag(std::string path, std::string name) {
        Records().push_back(Record{std::type_index(typeid(T)), TemplateSettingsAttribute(std::move(path), std::move(name))});
        return true;
    }
    // The tag of a type, or null.
    static const TemplateSettingsAttribute* Find(const std::type_info& type) {
        for (const Record& record : Records())
            if (record.type == std::type_index(type)) return &record.attribute;
        return nullptr;
    }
    // Every tagged type in tagging order.
    static std::vector<Record>& Records() {
        static std::vector<Record> s_Records;
        return s_Records;
    }
};

}  // namespace Engine
