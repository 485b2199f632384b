#include "engine/di/RequiredService.h"

#include <set>
#include <tuple>

#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"

namespace Engine::DI {

void RequiredService::ReportMissing(const runtime::Component& who, const std::string& service) {
    const runtime::Scene* scene = who.GetGameObject().GetScene();
    const std::string sceneName = scene != nullptr ? scene->GetName() : std::string();
    const std::string type = runtime::TypeRegistry::Get().NameOf(who);
    // A scene full of buttons needing the same service says so once.
    static std::set<std::tuple<std::string, std::string, std::string>> s_Said;
    if (!s_Said.emplace(type, service, sceneName).second) return;
    runtime::Log::Error(type + " on '" + who.GetGameObject().GetName() + "' needs the service " + service +
                        ", which the scene '" + sceneName +
                        "' does not register: list it in the scene's MonoInjector");
}

}  // namespace Engine::DI
