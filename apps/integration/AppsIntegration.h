#pragma once

#include <memory>
#include <vector>

#include "apps/analytics/IApplicationPause.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
}

namespace apps {

class AppsSettings;

// Sets the whole integration layer up once per process from the "AppsSettings" resource: the ad
// provider, Facebook, the analytics sinks and the helper object that forwards pause and resume.
class AppsIntegration {
public:
    // The resource name of the settings.
    static constexpr const char* s_AppSettingsName = "AppsSettings";

    // Adds AutoInitialize to the engine's start-up hooks; an error it raises is logged.
    static void InstallStartupHook();
    // The start-up hook: loads the settings and starts when autoInitialize is on.
    static void AutoInitialize();
    // Loads the settings and starts (for a start by hand).
    static void Initialize();
    // The start sequence; does nothing once a start has completed.
    static void Initialize(const std::shared_ptr<AppsSettings>& settings);
    // Hands pause (true) or resume (false) to every registered object in order.
    static void ApplicationPause(bool pause);
    // Makes the "Integrations Helper" object, kept across scene loads.
    static void InstintiateObjectHelper();

    // True once a start has completed.
    static bool isInited();
    // The objects told about pause and resume, in order.
    static std::vector<std::shared_ptr<IApplicationPause>>& s_ApplicationsPause();
    // The helper object, or null.
    static runtime::GameObject* objectHelper();
    // Forgets the start (a fresh application in tests); the services' own state is not touched.
    static void Reset();
};

}  // namespace apps
