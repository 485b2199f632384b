#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "tests/hardening/BrokenAssets.h"
#include "tests/hardening/ChildProcess.h"
#include "tests/support/TestEngine.h"

namespace hardening_test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A private copy of the shipped assets whose files the cases break one at a time.
class BadInputTest : public ::testing::Test {
protected:
    BadInputTest() {
        fs::copy(AssetsDir(), m_Copy, fs::copy_options::recursive);
        for (const std::string& file : AssetFiles(m_Copy))
            for (BrokenCase& each : BreakFile(m_Copy, file)) m_Cases.push_back(std::move(each));
    }

    // Writes the case's file into the copy; the original comes back with the returned guard.
    struct Broken {
        Broken(const fs::path& path, const std::string& text) : m_Path(path), m_Original(ReadFile(path)) { WriteFile(path, text); }
        ~Broken() { WriteFile(m_Path, m_Original); }
        fs::path m_Path;
        std::string m_Original;
    };

    testing_support::TempDir m_Temp;
    fs::path m_Copy = m_Temp.Path() / "assets";
    std::vector<BrokenCase> m_Cases;
};

// The message must name the file and the broken field.
std::string CheckMessage(const BrokenCase& each, const std::string& message) {
    if (message.find(each.file) == std::string::npos) return "the message does not name the file: " + message;
    if (!each.field.empty() && message.find("'" + each.field) == std::string::npos &&
        message.find("." + each.field) == std::string::npos)
        return "the message does not name the field: " + message;
    return "";
}

// Loads the file as the game would load it: a scene by name, a data asset or a template by path.
std::string LoadExplicitly(const std::string& file) {
    try {
        if (file.rfind("scenes/", 0) == 0) {
            runtime::SceneLoader::LoadScene(fs::path(file).stem().string());
        } else {
            auto json = nlohmann::json::parse(ReadFile(fs::path(runtime::FileSystem::AssetsRoot()) / file), nullptr, false);
            if (json.is_object() && json.contains("type"))
                runtime::Assets::Load(file);
            else
                runtime::SceneLoader::BuildTemplate(*runtime::Assets::LoadTemplate(file));
        }
    } catch (const runtime::LoadError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("not a load error: ") + error.what();
    }
    return "";
}

// Every shipped file with one field broken; the message names file and field.
TEST_F(BadInputTest, EachBrokenFieldIsRefusedAndNamed) {
    testing_support::TestEngine engine;
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    const std::string assetsRoot = runtime::FileSystem::AssetsRoot();
    runtime::FileSystem::SetAssetsRoot(m_Copy.string());

    // The unbroken copy loads, so that every refusal below comes from the broken field.
    for (const std::string& file : AssetFiles(m_Copy)) {
        runtime::Assets::Clear();
        EXPECT_EQ(LoadExplicitly(file), "") << file;
    }
    std::map<std::string, int> kinds;
    for (const BrokenCase& each : m_Cases) {
        runtime::Assets::Clear();
        Broken broken(m_Copy / each.file, each.text);
        std::string message = LoadExplicitly(each.file);
        ++kinds[each.kind];
        if (message.empty()) {
            ADD_FAILURE() << each.Label() << " was accepted";
            continue;
        }
        EXPECT_EQ(message.find("not a load error"), std::string::npos) << each.Label() << ": " << message;
        EXPECT_EQ(CheckMessage(each, message), "") << each.Label();
    }
    runtime::Assets::Clear();
    runtime::FileSystem::SetAssetsRoot(assetsRoot);
    std::cout << m_Cases.size() << " broken files:";
    for (const auto& [kind, count] : kinds) std::cout << " " << count << " " << kind << ";";
    std::cout << "\n";
    EXPECT_GE(kinds.size(), 4u);
}

// The real executable on every case: refused at start-up with a message naming file and field
// and a non-zero exit, never a crash. A file the game does not load at start-up is only listed
// here; the explicit loads above refuse it.
TEST_F(BadInputTest, GameExitsNonZeroOnEachBrokenFile) {
    // A sample keeps the run short: one case a file, the kind turning from file to file, and every
    // case of the scenes and resources; ROPEGUARD_BAD_INPUT_ALL=1 runs every case.
    const bool all = std::getenv("ROPEGUARD_BAD_INPUT_ALL") != nullptr;
    std::map<std::string, size_t> perFile;
    std::vector<BrokenCase> sample;
    for (const BrokenCase& each : m_Cases) {
        size_t index = perFile[each.file]++;
        bool startUp = each.file.rfind("scenes/", 0) == 0 || each.file.rfind("resources/", 0) == 0;
        if (all || startUp || index == perFile.size() % BreakFile(m_Copy, each.file).size()) sample.push_back(each);
    }
    // Saves and analytics stores flush to disk; a memory-backed folder keeps that from dominating.
    fs::path data = fs::exists("/dev/shm") ? fs::path("/dev/shm") / ("rg-bad-input-" + std::to_string(::getpid()))
                                           : m_Temp.Path() / "data";
    std::set<std::string> notAtStart;
    int refused = 0;
    for (const BrokenCase& each : sample) {
        Broken broken(m_Copy / each.file, each.text);
        ChildResult run = RunChild(RopeguardExe(), {"--headless", "--frames", "5", "--assets", m_Copy.string(),
                                                   "--data-dir", data.string()});
        ASSERT_FALSE(run.signalled) << each.Label() << " crashed the game with signal " << run.signal << "\n" << run.err;
        if (run.exitCode == 0 && run.err.find(each.file) == std::string::npos) {
            notAtStart.insert(each.file);
            continue;
        }
        ++refused;
        EXPECT_NE(run.exitCode, 0) << each.Label() << " was refused but the game reported success\n" << run.err;
        EXPECT_EQ(CheckMessage(each, run.err), "") << each.Label();
    }
    fs::remove_all(data);
    std::cout << refused << " of " << sample.size() << " broken files refused by ropeguard at start-up; never loaded there:";
    for (const std::string& file : notAtStart) std::cout << " " << file;
    std::cout << "\n";
    EXPECT_GT(refused, static_cast<int>(sample.size()) / 2);
}

}  // namespace
}  // namespace hardening_test
