/*
 * Covers the debug overlay's label layout, its frame-time display, the angle helper and the
 * registry of tagged settings types. Layout and timing depend on the global screen size and time
 * scale, so the tests that change these put them back before they end.
 */
#include <gtest/gtest.h>

#include "engine/screen_debug/FPSDisplay.h"
#include "engine/screen_debug/GUIDisplay.h"
#include "engine/screen_debug/Math.h"
#include "engine/screen_debug/TemplateSettingsRegistry.h"
#include "runtime/app/Application.h"
#include "runtime/time/Time.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

TEST(GUIDisplayTest, LabelsStepTwoPercentOfHeight) {
    runtime::Screen::SetSize(1080, 1920);
    GUIDisplay::GUIInfo info = GUIDisplay::GetGUIInfo(10, {1.f, 0.f, 0.f, 1.f}, GUISide::Right, 2);
    // 2 percent of 1920 is 38.4, cut to 38. Row 10 then starts at 10 * 38 = 380 and spans the full
    // screen width.
    EXPECT_EQ(info.guiStyle.fontSize, 38);
    EXPECT_EQ(info.rect, (runtime::ScreenRect{0.f, 380.f, 1080.f, 38.f}));
    EXPECT_EQ(info.guiStyle.alignment, runtime::TextAnchor::UpperRight);
    EXPECT_EQ(info.guiStyle.textColor, glm::vec4(1.f, 0.f, 0.f, 1.f));
    runtime::Screen::SetSize(540, 960);
    info = GUIDisplay::GetGUIInfo(1, {0.f, 0.f, 1.f, 1.f}, GUISide::Left, 2);
    // 2 percent of 960 is 19.2, cut to 19, so row 1 starts at 19.
    EXPECT_EQ(info.guiStyle.fontSize, 19);
    EXPECT_FLOAT_EQ(info.rect.y, 19.f);
    EXPECT_FLOAT_EQ(info.rect.height, 19.f);
    EXPECT_EQ(info.guiStyle.alignment, runtime::TextAnchor::UpperLeft);
    // The screen size outlives the test, so it is set back for whatever runs next.
    runtime::Screen::SetSize(1080, 1920);
}

TEST(FPSDisplayTest, SettlesAtTheUnscaledFrameTime) {
    testing_support::TestEngine engine;
    auto object = runtime::GameObject::Create("FPS");
    auto* fps = object->AddComponent<FPSDisplay>().get();
    engine.Load({object});
    runtime::Time::SetTimeScale(0.25f);  // the overlay ignores the game's time scale
    // The display approaches the real frame time gradually; 200 frames bring it within the
    // tolerance below.
    engine.Frames(200);
    runtime::Time::SetTimeScale(1.f);
    EXPECT_NEAR(fps->deltaTime, 1.f / 60.f, 1e-5f);
    // 1000 / 60 = 16.67 ms, shown with one decimal.
    EXPECT_EQ(fps->Text(), "16.7 ms (60 fps)");
}

TEST(MathTest, ResetAngleMapsToTheSignedRange) {
    struct Case {
        float in, out;
    };
    // The result lies in [-180, 180): 180 itself flips to -180, 270 becomes 270 - 360 = -90, and
    // angles already in range are unchanged.
    for (Case c : {Case{180.f, -180.f}, Case{179.9f, 179.9f}, Case{270.f, -90.f}, Case{-30.f, -30.f}, Case{0.f, 0.f}})
        EXPECT_FLOAT_EQ(Math::ResetAngle(c.in), c.out) << c.in;
}

struct LevelsSettings {};

TEST(TemplateSettingsAttributeTest, TagsFolderAndName) {
    // A local static, so the type is tagged once even if the test is repeated within one process.
    static const bool tagged = TemplateSettingsRegistry::Tag<LevelsSettings>("Assets/Data", "Levels Data");
    EXPECT_TRUE(tagged);
    const TemplateSettingsAttribute* found = TemplateSettingsRegistry::Find(typeid(LevelsSettings));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path, "Assets/Data");
    EXPECT_EQ(found->name, "Levels Data");
    EXPECT_EQ(TemplateSettingsRegistry::Find(typeid(int)), nullptr);
}

}  // namespace
