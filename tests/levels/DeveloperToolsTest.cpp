#include <gtest/gtest.h>

#include <string>

#include "game/editor/DeveloperTools.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/DebugInspector.h"
#include "runtime/input/Input.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// In a window F1 opens the inspector whichever scene runs: the samples, a scene of a new game, the
// game's main scene (one inspector, not two), and it outlives scene loads.
TEST(DeveloperTools, F1OpensTheInspectorInEveryScene) {
    testing_support::TempDir data;
    LevelSession session(data.Path());
    std::string error;
    ASSERT_TRUE(Main::Editor::DeveloperTools::Install(session.Get(), {false, -1, -1, true, ""}, error)) << error;
    for (const char* scene : {"Samples", "SampleCoins", "Main"}) {
        session.BeginScene(scene);
        session.Frames(2);
        auto inspectors = session.Get().FindObjectsOfType<runtime::DebugInspector>(true);
        ASSERT_EQ(inspectors.size(), 1u) << scene;
        runtime::DebugInspector& inspector = *inspectors.front();
        const bool before = inspector._visible;
        runtime::Input::Key(inspector._toggleKey, true);
        session.Frames(1);
        runtime::Input::Key(inspector._toggleKey, false);
        session.Frames(1);
        EXPECT_NE(inspector._visible, before) << scene;
    }
}

}  // namespace
}  // namespace levels_test
