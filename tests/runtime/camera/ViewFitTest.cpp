/*
 * Checks that the fitted camera position shows a set of points inside a given part of the screen,
 * as large as they can be. The first test places a real camera at the computed position, projects
 * the points back to the screen and compares their extent with the area on several screen shapes.
 * The second covers input for which there is no position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "runtime/app/Application.h"
#include "runtime/camera/ViewFit.h"
#include "runtime/render/Camera.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// A field 16 units wide and 25 deep with a few raised points, seen 45 degrees down.
const std::vector<glm::vec3> kField{{-8.f, 0.f, -4.f}, {8.f, 0.f, -4.f}, {-8.f, 0.f, 21.f}, {8.f, 1.8f, 21.f},
                                    {0.f, 1.8f, 8.f},  {3.f, 0.5f, 15.f}};

// The screen pixels the points cover when a camera stands at the fitted place.
struct Extent {
    // The edges start inside out, so the first point replaces all four.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    bool inFront = true;
};

TEST(ViewFit, PointsFillTheAreaOnEveryScreenShape) {
    testing_support::TestEngine engine;
    auto object = GameObject::Create("Main Camera");
    Camera* camera = object->AddComponent<Camera>().get();
    engine.Load({object});
    const glm::quat rotation = glm::quat(glm::radians(glm::vec3(45.f, 0.f, 0.f)));
    const ViewArea area{0.05f, 0.1f, 0.95f, 0.9f};
    struct Case {
        int width, height;
        bool widthBinds;
    };
    // The field is limited by its width on the three tall shapes and by its height on 1000x600.
    for (const Case& screen : std::vector<Case>{{1080, 1920, true}, {1080, 2520, true}, {1536, 2048, true}, {1000, 600, false}}) {
        Screen::SetSize(screen.width, screen.height);
        // The fit gets only the aspect, 0.5625 for 1080x1920, while the projection below goes
        // through the camera, so the 60 degrees here must match the field of view the camera has
        // by default.
        auto position = ViewFit::Position(kField, rotation, 60.f, float(screen.width) / float(screen.height), area);
        ASSERT_TRUE(position);
        camera->GetTransform().SetPosition(*position);
        camera->GetTransform().SetRotation(rotation);
        Extent e;
        for (const glm::vec3& point : kField) {
            glm::vec3 at = camera->WorldToScreenPoint(point);
            // A point behind the camera can still project onto the screen, so depth is checked
            // apart from the edges.
            e.inFront = e.inFront && at.z > 0.f;
            // Dividing by the screen size gives the fractions the area is written in: 0.05 to 0.95
            // of a width of 1080 is pixels 54 to 1026.
            e.left = std::min(e.left, at.x / screen.width);
            e.right = std::max(e.right, at.x / screen.width);
            e.top = std::min(e.top, at.y / screen.height);
            e.bottom = std::max(e.bottom, at.y / screen.height);
        }
        const std::string shape = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        EXPECT_TRUE(e.inFront) << shape;
        EXPECT_GE(e.left, area.left - 1e-3f) << shape;
        EXPECT_LE(e.right, area.right + 1e-3f) << shape;
        EXPECT_GE(e.top, area.top - 1e-3f) << shape;
        EXPECT_LE(e.bottom, area.bottom + 1e-3f) << shape;
        // As close as it fits: the points reach both edges of the binding axis.
        const bool wide = std::abs(e.left - area.left) < 1e-3f && std::abs(e.right - area.right) < 1e-3f;
        const bool deep = std::abs(e.top - area.top) < 1e-3f && std::abs(e.bottom - area.bottom) < 1e-3f;
        // Exactly one axis may touch both its edges; if neither did, the camera would stand
        // farther away than needed.
        EXPECT_EQ(wide, screen.widthBinds) << shape;
        EXPECT_EQ(deep, !screen.widthBinds) << shape;
    }
    // The screen size is static state, so later tests would otherwise inherit 1000x600 from the
    // last row.
    Screen::SetSize(1080, 1920);
}

TEST(ViewFit, NothingToFitGivesNoPlace) {
    const glm::quat rotation(1.f, 0.f, 0.f, 0.f);
    EXPECT_FALSE(ViewFit::Position({}, rotation, 60.f, 0.5f, ViewArea{}));
    // Left and right both lie at 0.5, so the area has no width to fit the points into.
    EXPECT_FALSE(ViewFit::Position(kField, rotation, 60.f, 0.5f, ViewArea{0.5f, 0.f, 0.5f, 1.f}));
}

}  // namespace
