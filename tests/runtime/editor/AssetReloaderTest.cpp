/*
 * Feeds an asset reloader queued change lists, and separately runs two file watchers over real
 * files in a temporary folder. The reloader fixture points the assets root at its own folder and
 * writes one template and one data asset there. A test rewrites a file, queues its path and calls
 * Poll(); the outcome comes back through the restart and reload callbacks, the reloader's error
 * list and the captured error log lines. The new contents must be on disk before Poll(), since
 * that is when they are taken or refused.
 */
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/editor/AssetReloader.h"
#include "runtime/editor/InotifyFileWatcher.h"
#include "runtime/editor/PollingFileWatcher.h"
#include "runtime/log/Log.h"
#include "tests/support/TestEngine.h"

namespace {

// The default speed of 1 differs from the 2 and 5 written to disk, so an asset whose field was
// never read would show.
class Tuning : public runtime::Asset {
public:
    void VisitFields(runtime::FieldVisitor& v) override { v.Visit("speed", speed); }
    float speed = 1.f;
};

// Hands out the changes a test queues.
class QueuedWatcher : public runtime::IFileWatcher {
public:
    explicit QueuedWatcher(std::deque<std::vector<std::string>>& queue) : m_Queue(queue) {}
    // Each call hands over one queued batch, so one push_back feeds one Changes() call; an empty
    // queue reads as no change.
    std::vector<std::string> Changes() override {
        if (m_Queue.empty()) return {};
        auto next = m_Queue.front();
        m_Queue.pop_front();
        return next;
    }

private:
    std::deque<std::vector<std::string>>& m_Queue;
};

class AssetReloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::TypeRegistry::Get().Register<Tuning>("Tuning");
        // The assets root is shared by the whole process, so the old one is kept for TearDown to
        // put back.
        previousRoot = runtime::FileSystem::AssetsRoot();
        runtime::FileSystem::SetAssetsRoot(dir.Path().string());
        dir.Write("templates/Box.json", R"({"name": "Box"})");
        dir.Write("data/Tuning.json", R"({"type": "Tuning", "speed": 2})");
        reloader = std::make_unique<runtime::AssetReloader>(std::make_unique<QueuedWatcher>(changes));
        reloader->SetRestart([this](const std::vector<std::string>& paths) { restarts.push_back(paths); });
        reloader->OnAssetsReloaded([this] { ++assetHooks; });
        token = runtime::Log::Subscribe([this](const std::string& text, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) errorLines.push_back(text);
        });
    }
    void TearDown() override {
        // The subscriber captures this fixture and must be gone before the fixture is destroyed.
        runtime::Log::Unsubscribe(token);
        runtime::FileSystem::SetAssetsRoot(previousRoot);
    }

    testing_support::TestEngine engine;
    testing_support::TempDir dir;
    std::string previousRoot;
    // Declared before the reloader, so it is destroyed after it: the watcher inside the reloader
    // holds a reference to this queue.
    std::deque<std::vector<std::string>> changes;
    std::unique_ptr<runtime::AssetReloader> reloader;
    std::vector<std::vector<std::string>> restarts;
    std::vector<std::string> errorLines;
    int assetHooks = 0;
    int token = 0;
};

}  // namespace

TEST_F(AssetReloaderTest, AChangedTemplateIsTakenInPlace) {
    auto box = runtime::Assets::LoadTemplate("templates/Box.json");
    dir.Write("templates/Box.json", R"({"name": "Crate"})");
    // Of these three paths just the template reaches the restart list; the font and the ".writing"
    // file are left out.
    changes.push_back({"templates/Box.json", "fonts/Font.ttf", "templates/Box.json.writing"});
    reloader->Poll();
    EXPECT_EQ(box->Description()["name"], "Crate");
    // The same pointer comes back, so whoever already holds the template sees its new contents.
    EXPECT_EQ(runtime::Assets::LoadTemplate("templates/Box.json"), box);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0], std::vector<std::string>{"templates/Box.json"});
    EXPECT_EQ(assetHooks, 1);
    EXPECT_TRUE(reloader->Errors().empty());
}

TEST_F(AssetReloaderTest, NothingTakenWhileAFileIsRefused) {
    auto box = runtime::Assets::LoadTemplate("templates/Box.json");
    auto tuning = runtime::Assets::Load<Tuning>("data/Tuning.json");
    dir.Write("data/Tuning.json", R"({"type": "Tuning", "speed": 5})");
    dir.Write("templates/Box.json", R"({"name": "Box", "components": [{"type": "Nothing"}]})");
    // The data file is valid but shares a batch with a refused template, so it has to wait too.
    changes.push_back({"data/Tuning.json", "templates/Box.json"});
    reloader->Poll();
    EXPECT_TRUE(restarts.empty());
    EXPECT_EQ(runtime::Assets::Load<Tuning>("data/Tuning.json"), tuning);
    EXPECT_EQ(box->Description()["name"], "Box");
    EXPECT_FALSE(box->Description().contains("components"));
    ASSERT_EQ(reloader->Errors().size(), 1u);
    EXPECT_NE(reloader->Errors()[0].find("templates/Box.json: object 'Box', component 'Nothing'"), std::string::npos)
        << reloader->Errors()[0];
    ASSERT_EQ(errorLines.size(), 1u);

    // The same refusal again is not logged again; once mended, every pending file comes in.
    changes.push_back({"templates/Box.json"});
    reloader->Poll();
    EXPECT_EQ(errorLines.size(), 1u);
    dir.Write("templates/Box.json", R"({"name": "Box2"})");
    changes.push_back({"templates/Box.json"});
    reloader->Poll();
    ASSERT_EQ(restarts.size(), 1u);
    // The data file was queued just once, in the first batch, so it is here because the reloader
    // kept it pending. The outer parentheses stop the macro from splitting its arguments at the
    // comma.
    EXPECT_EQ(restarts[0], (std::vector<std::string>{"data/Tuning.json", "templates/Box.json"}));
    EXPECT_TRUE(reloader->Errors().empty());
    // A data asset change reads every asset afresh.
    auto fresh = runtime::Assets::Load<Tuning>("data/Tuning.json");
    EXPECT_NE(fresh, tuning);
    EXPECT_FLOAT_EQ(fresh->speed, 5.f);
    EXPECT_EQ(runtime::Assets::LoadTemplate("templates/Box.json")->Description()["name"], "Box2");
}

TEST(FileWatcher, SeesWrittenMovedAndNewFolderFiles) {
    testing_support::TempDir dir;
    dir.Write("templates/A.json", "{}");
    dir.Write("data/B.json", "{}");
    // Both watchers share one folder, so in the second round A.json is rewritten with the text it
    // already has and must still be reported.
    for (const char* name : {"inotify", "polling"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<runtime::IFileWatcher> watcher;
        if (std::string(name) == "inotify") {
            watcher = runtime::InotifyFileWatcher::Create(dir.Path().string());
            ASSERT_TRUE(watcher) << "inotify is not available";
        } else {
            watcher = std::make_unique<runtime::PollingFileWatcher>(dir.Path().string());
        }
        // Files that were there before the watcher are not changes.
        EXPECT_TRUE(watcher->Changes().empty());
        dir.Write("templates/A.json", R"({"name": "A"})");
        dir.Write("data/B.json.tmp", "{ }");
        // Writing aside and renaming must show up as the final name alone, without the ".tmp"
        // file.
        std::filesystem::rename(dir.Path() / "data/B.json.tmp", dir.Path() / "data/B.json");
        // The watcher's name is in the path so that the folder is new in both rounds.
        dir.Write(std::string("new/") + name + "/C.json", "{}");
        std::vector<std::string> seen = watcher->Changes();
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::string>{"data/B.json", std::string("new/") + name + "/C.json", "templates/A.json"}));
        EXPECT_TRUE(watcher->Changes().empty());
    }
}
