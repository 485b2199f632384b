// The guide's first 3D component, played headless: a scripted tap on the cube's collider, the
// frame and fixed-step callbacks, the marker it shows.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/samples/Spinner.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/Found.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(SpinnerTest, TurnsRisesAndATapShowsTheMarker) {
    testing_support::TempDir data;
    levels_test::LevelSession session(data.Path());
    session.UseScript("0.5 tap Cube\n", "spinner taps");
    session.BeginScene("SampleSpinner");
    // The marker starts inactive: a search for it fails this test with a message, not the binary.
    EXPECT_THROW(testing_support::Found(session.Get(), "Marker"), testing_support::NotFound);

    session.RunUntil(1.5);  // headless, every frame is exactly 1/60 s
    auto& spinner = testing_support::Found<Main::Samples::Spinner>(session.Get(), "the spinner");
    EXPECT_EQ(spinner.taps(), 1);
    EXPECT_TRUE(testing_support::Found(session.Get(), "Marker").ActiveSelf());
    const float turned = glm::degrees(glm::angle(spinner.GetTransform().GetLocalRotation()));
    EXPECT_NEAR(turned, 135.f, 5.f);  // 90 degrees a second
    EXPECT_FLOAT_EQ(spinner.GetTransform().GetLocalPosition().y, spinner._maxHeight);
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

}  // namespace
