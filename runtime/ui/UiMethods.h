#pragma once

#include <functional>
#include <string>
#include <typeindex>

namespace runtime {

class Component;
class GameObject;

// Methods that scene files may bind to button clicks, registered by component type and name.
class UiMethods {
public:
    // Registers a method of component type T under a name.
    template <class T>
    static void Register(const std::string& method, void (T::*function)()) {
        Add(typeid(T), method, [function](Component& c) { (static_cast<T&>(c).*function)(); });
    }
    // Calls the method on the first component of the object that has it; false when none does.
    static bool Invoke(GameObject& target, const std::string& method);

private:
    static void Add(std::type_index type, const std::string& method, std::function<void(Component&)> call);
};

}  // namespace runtime
