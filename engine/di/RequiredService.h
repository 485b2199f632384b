#pragma once

#include <memory>
#include <string>

#include "engine/di/DIContainer.h"

namespace runtime {
class Component;
}

namespace Engine::DI {

// A service a component cannot work without: taken from the container, and when the scene does
// not register it, one error line says which component needs which service.
class RequiredService {
public:
    // The newest live T, or null after logging the missing service (once per component type,
    // service and scene in a run).
    template <class T>
    static std::shared_ptr<T> Get(const runtime::Component& who, const std::string& service) {
        std::shared_ptr<T> found = DIContainer::AsSingle<T>();
        if (!found) ReportMissing(who, service);
        return found;
    }
    // Logs that who's scene does not register service.
    static void ReportMissing(const runtime::Component& who, const std::string& service);
};

}  // namespace Engine::DI
