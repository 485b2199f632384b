/*
 * Guards the shipped money, sound and vibration assets against drifting from the code that
 * prepares them. For each path a fresh object takes over the one setting chosen per asset, goes
 * through the matching reset and is compared with the loaded asset as JSON text. A change to a
 * reset or to the saved fields therefore needs the same change in the shipped files.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/data/JsonConverter.h"
#include "engine/money/MoneyExtension.h"
#include "engine/money/MoneyInfo.h"
#include "engine/money/MoneyLibrary.h"
#include "engine/senser/SenserExtension.h"
#include "engine/senser/SenserInfo.h"
#include "engine/senser/SenserLibrary.h"
#include "runtime/assets/Assets.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// Each shipped economy asset carries exactly the saved fields its preparation operation gives.
TEST(ShippedEconomyAssets, SavedFieldsFromPreparation) {
    testing_support::TestEngine engine;
    RegisterMoneyLibrary();
    RegisterSenserLibrary();
    struct Case {
        const char* path;
        std::function<std::string(runtime::Asset&)> prepared;
    };
    const Case cases[] = {
        {"data/money/Money.json",
         [](runtime::Asset& shipped) {
             // The cast is unchecked here and in the entries below, so a path must be paired with
             // the lambda for its own asset type.
             MoneyInfo fresh;
             // Copied from the asset, so the starting balance may be retuned in the data without
             // failing this test.
             fresh.initCoins = static_cast<MoneyInfo&>(shipped).initCoins;
             MoneyExtension::ResetMoneyData(fresh, "money");
             return utility::JsonConverter::ObjectToJson(fresh);
         }},
        {"data/sensers/Sound.json",
         [](runtime::Asset& shipped) {
             SenserInfo fresh;
             fresh.type = static_cast<SenserInfo&>(shipped).type;
             SenserExtension::ResetSenserData(fresh, "sound");
             return utility::JsonConverter::ObjectToJson(fresh);
         }},
        {"data/sensers/Vibration.json",
         [](runtime::Asset& shipped) {
             SenserInfo fresh;
             fresh.type = static_cast<SenserInfo&>(shipped).type;
             SenserExtension::ResetSenserData(fresh, "vibration");
             return utility::JsonConverter::ObjectToJson(fresh);
         }},
    };
    for (const Case& c : cases) {
        auto asset = runtime::Assets::Load(c.path);
        // Fatal, because the next line dereferences the asset.
        ASSERT_NE(asset, nullptr) << c.path;
        EXPECT_EQ(utility::JsonConverter::ObjectToJson(*asset), c.prepared(*asset)) << c.path;
    }
    // The loop copies the type from the asset and so cannot notice a wrong one; these two checks
    // pin it.
    EXPECT_EQ(runtime::Assets::Load<SenserInfo>("data/sensers/Sound.json")->type, SenserType::Audio);
    EXPECT_EQ(runtime::Assets::Load<SenserInfo>("data/sensers/Vibration.json")->type, SenserType::Vibration);
}

}  // namespace
