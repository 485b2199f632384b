/*
 * Keeps a process-wide table from component type and method name to a callable, and runs the first
 * match found among an object's components.
 */
#include "runtime/ui/UiMethods.h"

#include <map>

#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// A function-local static is built on first use, so registering during static initialisation works
// whatever the order of the source files.
std::map<std::pair<std::type_index, std::string>, std::function<void(Component&)>>& Table() {
    static std::map<std::pair<std::type_index, std::string>, std::function<void(Component&)>> s_Table;
    return s_Table;
}
}  // namespace

void UiMethods::Add(std::type_index type, const std::string& method, std::function<void(Component&)> call) {
    // Registering the same type and name again replaces the earlier callable.
    Table()[{type, method}] = std::move(call);
}

bool UiMethods::Invoke(GameObject& target, const std::string& method) {
    for (const auto& component : target.GetAllComponents()) {
        if (component->IsDestroyed()) continue;
        // The key is the component's exact dynamic type, so a method registered for a base class
        // is not found on a derived one.
        auto it = Table().find({std::type_index(typeid(*component)), method});
        if (it == Table().end()) continue;
        // Calls a copy, which stays valid even if the method registers a replacement for its own
        // entry.
        auto call = it->second;
        Engine::Invoke(*component, method.c_str(), [&] { call(*component); });
        return true;
    }
    return false;
}

}  // namespace runtime
