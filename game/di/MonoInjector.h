#pragma once

#include <memory>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class MoneyManager;
class Senser;
class Store;
class UpgradeObject;
}  // namespace Engine

namespace Main::Level {
class LevelsData;
class LevelGroupsManager;
}  // namespace Main::Level

namespace Main::DI {

// The scene's composition root: on creation it gathers the scene's services and self-registering
// components, lets each register itself in the container, then wakes those that ask for it.
class MonoInjector : public runtime::Component {
public:
    // After the status managers (-200) and before the single-instance components (-80) and every
    // ordinary component, so that services exist before anything looks them up.
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Injects every dependency of the scene, then wakes them.
    void Awake() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    std::vector<std::shared_ptr<Engine::Store>> m_Stores;
    std::vector<std::shared_ptr<Engine::Senser>> m_Sensers;
    std::vector<std::shared_ptr<Engine::MoneyManager>> m_MoneyManager;
    std::vector<std::shared_ptr<Main::Level::LevelsData>> m_LevelsData;
    std::vector<std::shared_ptr<Main::Level::LevelGroupsManager>> m_LevelGroupsManager;
    std::vector<std::shared_ptr<Engine::UpgradeObject>> m_UpgradesObject;
    // "Other Dependencies": scene components that register themselves; others are ignored.
    std::vector<runtime::Ref<runtime::Object>> m_Dependencies;
};

}  // namespace Main::DI
