#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/clients/SqliteEventQueue.h"
#include "runtime/log/Log.h"
#include "tests/apps/clients/FaultyVfs.h"
#include "tests/support/TestEngine.h"

namespace apps_test {
namespace {

using apps::clients::QueuedEvent;
using apps::clients::SqliteEventQueue;

QueuedEvent Call(const std::string& name) {
    QueuedEvent event;
    event.call = name;
    event.session = "s";
    event.payload = "{}";
    return event;
}

std::vector<std::string> Stored(const std::string& path) {
    std::string error;
    std::vector<std::string> calls;
    for (const QueuedEvent& event : SqliteEventQueue::ReadFile(path, error)) calls.push_back(event.call);
    EXPECT_EQ(error, "");
    return calls;
}

// A queue made while the game starts (a new file, or one from an earlier run) takes its calls
// without a single flush to disk until the first frame of the loaded scene is out; then they
// are written, after the calls the file already had.
TEST(StartupWrite, FirstFrameNeverWaitsForTheDisk) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing file" : "new file");
        testing_support::TempDir dir;
        std::string path = (dir.Path() / "analytics" / "Tenjin.sqlite").string();
        if (existing) SqliteEventQueue(path, {}).Push(Call("earlier"));
        std::vector<std::string> before = existing ? std::vector<std::string>{"earlier"} : std::vector<std::string>{};

        testing_support::TestEngine engine;
        int syncs = FaultyVfs::Syncs();
        SqliteEventQueue queue(path, {}, FaultyVfs::Name());
        queue.Push(Call("start"));
        engine.Load({});  // the start-up hooks run with the first scene
        queue.Push(Call("activate"));
        EXPECT_EQ(queue.Count(), before.size() + 2);
        engine.Frames(1);  // the first frame of the scene
        EXPECT_EQ(FaultyVfs::Syncs(), syncs);
        EXPECT_EQ(Stored(path), before);

        engine.Frames(1);
        std::vector<std::string> after = before;
        after.insert(after.end(), {"start", "activate"});
        EXPECT_EQ(Stored(path), after);
        queue.Push(Call("later"));
        after.push_back("later");
        EXPECT_EQ(Stored(path), after);
    }
}

// A run that ends (or drops its queue) before its start-up is over still writes what it was given.
TEST(StartupWrite, EarlyEndStillWritesTheCalls) {
    testing_support::TempDir dir;
    std::string dropped = (dir.Path() / "dropped.sqlite").string();
    std::string ended = (dir.Path() / "ended.sqlite").string();
    auto engine = std::make_unique<testing_support::TestEngine>();
    {
        SqliteEventQueue queue(dropped, {});
        queue.Push(Call("a"));
    }
    EXPECT_EQ(Stored(dropped), std::vector<std::string>{"a"});
    SqliteEventQueue queue(ended, {});
    queue.Push(Call("b"));
    engine->Load({});
    engine->Frames(1);
    EXPECT_EQ(Stored(ended), std::vector<std::string>{});
    engine.reset();  // the run ends one frame early
    EXPECT_EQ(Stored(ended), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace apps_test
