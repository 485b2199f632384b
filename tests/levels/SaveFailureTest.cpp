#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/senser/Senser.h"
#include "engine/store/IStore.h"
#include "engine/store/ProductStatue.h"
#include "game/level/ILevelsData.h"
#include "runtime/app/Engine.h"
#include "runtime/save/SaveFiles.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

namespace fs = std::filesystem;
using Call = testing_support::FaultyStorage::Call;

// Win the first level, go on to the next, take a random skin, wear the first skin again and
// switch the sound off: every flow that saves, each through its own buttons.
std::string EveryFlow() {
    return SourceText("tests/levels/level_0.win") +
           "10.0 tap-ui NextButton\n"  // the win panel shows 2 s after the finish line
           "11.0 tap-ui StoreButton\n"
           "11.5 tap-ui RandomBuyButton\n"  // eight highlights half a second apart, then the grant
           "17.0 tap-ui ProductCard0\n"
           "17.5 tap-ui StoreCloseButton\n"
           "18.0 tap-ui SettingsButton\n"
           "18.5 tap-ui AudioOnButton\n"
           "19.0 tap-ui SettingsCloseButton\n";
}

nlohmann::json OnDisk(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto document = nlohmann::json::parse(text.str(), nullptr, false);
    return document.is_object() ? document["values"] : nlohmann::json();
}

bool SoundOn() {
    for (const auto& senser : Engine::DI::DIContainer::ToArray<Engine::ISenser>())
        if (auto* each = dynamic_cast<Engine::Senser*>(senser.Get()); each && each->type() == Engine::SenserType::Audio)
            return each->isEnable();
    ADD_FAILURE() << "no sound switch";
    return true;
}

// With every write failing, each flow still finishes with memory and screen in step; nothing
// reaches the disk, and all of it does, together, once the storage works again.
TEST(SaveFailure, EveryFlowFinishesWhileWritesFail) {
    struct Case {
        const char* storage;
        testing_support::FaultyStorage::Fault fault;
        // A reason of the whole folder is one line; others are one line per file.
        size_t lines;
    };
    const std::vector<Case> cases{
        {"read-only", {Call::Open, EROFS, ".tmp-"}, 1},
        {"full", {Call::Write, ENOSPC, ".tmp-"}, 1},
        {"failing to rename", {Call::Rename, EIO, ".tmp-"}, 4},
    };
    for (const Case& c : cases) {
        testing_support::TempDir data;
        testing_support::FaultScope faults;
        faults->Fail(c.fault);
        LevelSession session(data.Path());
        session.UseScript(EveryFlow(), "every-flow");
        session.Begin();
        session.RunUntil(18.8);
        // The settings show the switch as it now is in memory.
        EXPECT_NE(session.Get().FindGameObject("AudioOffButton"), nullptr) << c.storage;
        EXPECT_EQ(session.Get().FindGameObject("AudioOnButton"), nullptr) << c.storage;
        session.RunUntil(20.0);

        // Every button was there when tapped: the win panel, the menu, the store, the settings.
        EXPECT_EQ(session.ScriptError(), "") << c.storage;
        EXPECT_TRUE(session.Logged("Level 'Level1' is loaded")) << c.storage;
        auto levels = Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>();
        EXPECT_EQ(levels->playerLevel(), 2) << c.storage;
        EXPECT_EQ(levels->idLevel(), 1) << c.storage;
        auto store = Engine::DI::DIContainer::AsSingle<Engine::IStore>();
        EXPECT_EQ(store->GetIDSelectedProduct(), 0) << c.storage;
        int granted = -1;
        for (int id = 1; id < store->GetTotalProducts(); ++id)
            if (store->GetProductState(id) == Engine::ProductStatue::Bought) granted = id;
        EXPECT_GT(granted, 0) << c.storage << ": the random skin was not granted";
        EXPECT_FALSE(SoundOn()) << c.storage;
        // No exception anywhere; the failure is logged once, not once per write.
        EXPECT_EQ(session.Errors().size(), c.lines) << c.storage << ": " << session.Errors().back();
        for (const std::string& line : session.Errors())
            EXPECT_NE(line.find("the game goes on"), std::string::npos) << line;
        EXPECT_FALSE(fs::exists(data.Path() / "data" / "LevelsData.json")) << c.storage;

        faults->Heal();
        EXPECT_TRUE(runtime::SaveFiles::WritePending()) << c.storage;
        EXPECT_EQ(OnDisk(data.Path() / "data" / "LevelsData.json"), (nlohmann::json{{"id", 1}, {"player", 2}}))
            << c.storage;
        nlohmann::json skins = OnDisk(data.Path() / "data" / "skins.json");
        EXPECT_EQ(skins["Selected"], 0) << c.storage;
        EXPECT_EQ(skins["Bought" + std::to_string(granted)], 1) << c.storage;
        EXPECT_EQ(OnDisk(data.Path() / "data" / "sound.json")["isEnable"], 0) << c.storage;
    }
}

}  // namespace
}  // namespace levels_test
