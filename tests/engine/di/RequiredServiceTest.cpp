#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

class IPurse {
public:
    virtual ~IPurse() = default;
};

class Purse : public IPurse {};

// Takes the purse when it wakes, as a coins button takes the money service.
class PurseUser : public runtime::Component {
public:
    void Awake() override { purse = Engine::DI::RequiredService::Get<IPurse>(*this, "IPurse"); }
    std::shared_ptr<IPurse> purse;
};

// A scene without the service: one error line naming the component, its object, the service and
// the scene, however many components need it; with the service, silence and the service.
TEST(RequiredServiceTest, AMissingServiceIsOneErrorLineNamingComponentAndService) {
    testing_support::TestEngine engine;
    std::vector<std::string> errors;
    int token = runtime::Log::Subscribe([&errors](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Error) errors.push_back(text);
    });
    Engine::DI::DIContainer::Clear<IPurse>();
    runtime::TypeRegistry::Get().Register<PurseUser>("PurseUser");
    auto first = runtime::GameObject::Create("BuyButton");
    auto* user = first->AddComponent<PurseUser>().get();
    auto second = runtime::GameObject::Create("SellButton");
    second->AddComponent<PurseUser>();
    engine.Load({first, second}, "Shop");
    engine.Frames(1);
    EXPECT_EQ(user->purse, nullptr);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    for (const char* part : {"PurseUser on 'BuyButton'", "needs the service IPurse", "scene 'Shop'", "MonoInjector"})
        EXPECT_NE(errors.front().find(part), std::string::npos) << part << ": " << errors.front();

    auto purse = std::make_shared<Purse>();
    Engine::DI::DIContainer::RegisterAsSingle<IPurse>(purse);
    auto third = runtime::GameObject::Create("PayButton");
    auto* served = third->AddComponent<PurseUser>().get();
    engine.Load({third}, "Till");
    engine.Frames(1);
    EXPECT_EQ(served->purse, purse);
    EXPECT_EQ(errors.size(), 1u);
    runtime::Log::Unsubscribe(token);
    Engine::DI::DIContainer::Clear<IPurse>();
}

}  // namespace
