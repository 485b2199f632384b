#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/assets/Serializable.h"
#include "runtime/assets/Asset.h"
#include "runtime/assets/LoadError.h"
#include "runtime/scene/Object.h"

namespace runtime {


class GameObject;

// How a reference field to a scene object takes and reports its target.
struct ObjectRefSlot {
    // Stores the target; false when the object is not of the field's type.
    std::function<bool(const std::shared_ptr<Object>&)> assign;
    // True when an object is of the field's type (assigns nothing).
    std::function<bool(const Object&)> fits;
    // The current target (live or not), for writers and the inspector.
    std::shared_ptr<Object> current;
    // The field wants a game object rather than a component.
    bool wantsGameObject = false;
    // The field's declared type, for messages.
    std::string typeName;
};

// How a reference field to an asset takes and reports its target.
struct AssetRefSlot {
    std::function<bool(const std::shared_ptr<Asset>&)> assign;
    std::shared_ptr<Asset> current;
    std::string typeName;
};

// How a field holding a plain polymorphic object creates and reports its value.
struct InlineSlot {
    // Takes a freshly created object; false when it is not of the field's type.
    std::function<bool(const std::shared_ptr<Serializable>&)> assign;
    std::shared_ptr<Serializable> current;
    std::string typeName;
};

// Walks the editor fields of one object. Readers fill them from a file, writers copy them out,
// the inspector shows them. A null name means "the next element of the array being visited".
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, int64_t& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, double& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, glm::vec2& value) = 0;
    virtual void Visit(const char* name, glm::vec3& value) = 0;
    virtual void Visit(const char* name, glm::vec4& value) = 0;
    virtual void Visit(const char* name, glm::quat& value) = 0;
    // A nested plain object whose fields are visited in place.
    virtual void VisitNested(const char* name, Serializable& value) = 0;
    // A plain object chosen by its registered type name.
    virtual void VisitInline(const char* name, InlineSlot& slot) = 0;
    // A reference to a game object or component of the same file.
    virtual void VisitObjectRef(const char* name, ObjectRefSlot& slot) = 0;
    // A reference to an asset by its path.
    virtual void VisitAssetRef(const char* name, AssetRefSlot& slot) = 0;
    // Starts an array; returns how many elements to visit, or nothing when the field is absent.
    virtual std::optional<size_t> BeginArray(const char* name, size_t currentSize) = 0;
    // Ends the array started last.
    virtual void EndArray() = 0;
    // True for visitors that write into the fields (readers, copies).
    virtual bool IsReading() const = 0;
    // True for visitors that describe the fields rather than their values: an empty list is
    // shown one fresh element so that its kind is known.
    virtual bool DescribesTypes() const { return false; }
    // Refuses a value just read into the named field of the object being visited; a file reader
    // names the file, object and field path.
    [[noreturn]] virtual void Refuse(const char* field, const std::string& problem) {
        throw LoadError(std::string("field '") + field + "': " + problem);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Visit(const char* name, E& value) {
        int raw = static_cast<int>(value);
        Visit(name, raw);
        value = static_cast<E>(raw);
    }

    template <class T>
        requires std::derived_from<T, Serializable>
    void Visit(const char* name, T& value) {
        VisitNested(name, value);
    }

    template <class T>
    void Visit(const char* name, std::vector<T>& values) {
        std::optional<size_t> count = BeginArray(name, values.size());
        if (!count) return;
        if (IsReading()) values.resize(*count);
        for (size_t i = 0; i < *count && i < values.size(); ++i) VisitElement(values[i]);
        if (DescribesTypes() && values.empty()) {
            T sample{};
            VisitElement(sample);
        }
        EndArray();
    }

    template <class T>
    void Visit(const char* name, Ref<T>& ref) {
        ObjectRefSlot slot;
        slot.assign = [&ref](const std::shared_ptr<Object>& target) {
            if (!target) {
                ref.Reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(target);
            if (!typed) return false;
            ref.Set(typed);
            return true;
        };
        slot.fits = [](const Object& target) {
            if constexpr (std::is_convertible_v<const Object*, const T*>) {
                return true;
            } else {
                return dynamic_cast<const T*>(&target) != nullptr;
            }
        };
        slot.current = ref.LockObject();
        slot.wantsGameObject = std::is_same_v<T, GameObject>;
        slot.typeName = typeid(T).name();
        VisitObjectRef(name, slot);
    }

    template <class T>
    void Visit(const char* name, std::shared_ptr<T>& pointer) {
        if constexpr (std::is_base_of_v<Asset, T>) {
            VisitAsset(name, pointer);
        } else {
            static_assert(std::is_base_of_v<Serializable, T>,
                          "use VisitAsset for assets known by an interface");
            VisitInlineObject(name, pointer);
        }
    }

    // A reference to an asset held by any type the asset implements.
    template <class T>
    void VisitAsset(const char* name, std::shared_ptr<T>& pointer) {
        AssetRefSlot slot;
        slot.assign = [&pointer](const std::shared_ptr<Asset>& asset) {
            if (!asset) {
                pointer.reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (!typed) return false;
            pointer = typed;
            return true;
        };
        slot.current = std::dynamic_pointer_cast<Asset>(pointer);
        slot.typeName = typeid(T).name();
        VisitAssetRef(name, slot);
    }

    // A plain polymorphic object held by any type it implements.
    template <class T>
    void VisitInlineObject(const char* name, std::shared_ptr<T>& pointer) {
        InlineSlot slot;
        slot.assign = [&pointer](const std::shared_ptr<Serializable>& value) {
            if (!value) {
                pointer.reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(value);
            if (!typed) return false;
            pointer = typed;
            return true;
        };
        slot.current = std::dynamic_pointer_cast<Serializable>(pointer);
        slot.typeName = typeid(T).name();
        VisitInline(name, slot);
    }

private:
    template <class T>
    void VisitElement(T& value) {
        Visit(static_cast<const char*>(nullptr), value);
    }
    void VisitElement(std::vector<bool>::reference) = delete;
};

}  // namespace runtime
