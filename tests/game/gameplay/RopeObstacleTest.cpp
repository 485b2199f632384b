/*
 * Taps rope obstacles, control boxes and an end point, and checks what is selected, what is sent
 * and where it arrives. Taps are made by calling OnTap directly on the pieces that LoadPieces puts
 * in the scene. Selection lives partly in each piece and partly in one static flag shared through
 * ActivatedHandler, so both are checked. A rope is sent by tapping another rope, while boxes are
 * sent together by tapping the end point. A piece that has arrived has its tap collider disabled.
 */
#include <glm/geometric.hpp>

#include "game/gameplay/ActivatedHandler.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/RopeObstacle.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class RopeObstacleTest : public GameplayTest {
protected:
    // The flag is static and outlives a scene and a test, so each test starts by clearing it.
    RopeObstacleTest() { ActivatedHandler::isSometgingActivated = false; }

    void LoadPieces() {
        Load(R"({"template": "templates/gameplay/RopeObstacle.json", "id": "a", "name": "RopeA", "position": [0, 0.9, 0]},
            {"template": "templates/gameplay/RopeObstacle.json", "id": "b", "name": "RopeB", "position": [4, 0.9, 0]},
            {"template": "templates/gameplay/ControllBox.json", "id": "boxA", "name": "BoxA", "position": [-3, 0.5, 0]},
            {"template": "templates/gameplay/ControllBox.json", "id": "boxB", "name": "BoxB", "position": [3, 0.5, 3]},
            {"template": "templates/gameplay/ControllBox.json", "id": "boxC", "name": "BoxC", "position": [0, 0.5, -3]},
            {"template": "templates/gameplay/EndPoint.json", "id": "end", "name": "End", "position": [0, 0.5, 6]})");
        engine.Frames(1);
    }
    template <class T>
    T* Piece(const std::string& name) {
        // The named object must exist in the scene, as the lookup's result is used without a
        // check.
        return engine.Get().FindGameObject(name)->GetComponent<T>();
    }
    glm::vec3 At(const std::string& name) { return engine.Get().FindGameObject(name)->GetTransform().GetPosition(); }
    bool MarkShown(const std::string& name) {
        return engine.Get().FindGameObject(name)->FindChild("SelectionMark")->ActiveSelf();
    }
};

// One rope obstacle is selected at a time; tapping another sends it.
TEST_F(RopeObstacleTest, OneSelectedTappingAnotherSends) {
    LoadPieces();
    auto* a = Piece<RopeObstacle>("RopeA");
    auto* b = Piece<RopeObstacle>("RopeB");
    a->OnTap();
    engine.Frames(1);
    EXPECT_TRUE(a->isActivated);
    EXPECT_TRUE(ActivatedHandler::isSometgingActivated);
    EXPECT_TRUE(MarkShown("RopeA"));

    a->OnTap();  // the selected obstacle cannot be deselected by a tap
    // Boxes and ropes are selected independently: tapping a box leaves the rope selected.
    Piece<ControllBox>("BoxA")->OnTap();
    EXPECT_TRUE(a->isActivated);
    EXPECT_TRUE(Piece<ControllBox>("BoxA")->isActivated);
    Piece<EndPoint>("End")->OnTap();  // moves the box, leaves the rope selection alone
    EXPECT_TRUE(a->isActivated);
    EXPECT_TRUE(ActivatedHandler::isSometgingActivated);

    // The second tap uses up the selection: RopeA is sent to RopeB's position, and RopeB does not
    // become selected itself.
    b->OnTap();
    EXPECT_FALSE(a->isActivated);
    EXPECT_FALSE(b->isActivated);
    EXPECT_FALSE(ActivatedHandler::isSometgingActivated);
    EXPECT_EQ(a->destinationPoint(), At("RopeB"));
    // The ropes are 4 units apart, so coming within 0.23 in half a second takes an average of more
    // than 7.5 units per second.
    Seconds(0.5f);
    EXPECT_LT(glm::distance(At("RopeA"), At("RopeB")), 0.23f);
    EXPECT_FALSE(a->tapCollider()->IsEnabled());  // arrived: no longer tappable
    // Only the rope that travelled is closed to taps; the one it was sent to stays open.
    EXPECT_TRUE(b->tapCollider()->IsEnabled());
    EXPECT_FALSE(MarkShown("RopeA"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RopeObstacleTest, OldSceneSelectionClearedOnLoad) {
    LoadPieces();
    Piece<RopeObstacle>("RopeA")->OnTap();
    ASSERT_TRUE(ActivatedHandler::isSometgingActivated);
    // The second load happens inside one test, where the fixture's constructor does not run again,
    // so the clearing must come from loading the scene.
    LoadPieces();
    EXPECT_FALSE(ActivatedHandler::isSometgingActivated);
    Piece<RopeObstacle>("RopeA")->OnTap();  // the first tap of the new scene selects
    EXPECT_TRUE(Piece<RopeObstacle>("RopeA")->isActivated);
}

TEST_F(RopeObstacleTest, EndPointSendsOnlySelectedBoxes) {
    LoadPieces();
    Piece<EndPoint>("End")->OnTap();  // nothing selected: nothing moves
    // Unlike ropes, several boxes can be selected at the same time.
    Piece<ControllBox>("BoxA")->OnTap();
    Piece<ControllBox>("BoxB")->OnTap();
    Piece<ControllBox>("BoxC")->OnTap();
    // BoxC ends up unselected, which makes it the control: it must keep its place and stay
    // tappable.
    Piece<ControllBox>("BoxC")->OnTap();  // toggled back off
    engine.Frames(1);
    EXPECT_TRUE(MarkShown("BoxA"));
    EXPECT_FALSE(MarkShown("BoxC"));
    // Both positions are read before the tap sends the box away. From the end point to BoxA is
    // (-3, 0, -6), which is the direction its forward must take below, scaled to length one.
    glm::vec3 end = At("End");
    glm::vec3 fromA = At("BoxA");
    Piece<EndPoint>("End")->OnTap();
    EXPECT_FALSE(ActivatedHandler::isSometgingActivated);
    for (const char* name : {"BoxA", "BoxB"}) {
        auto* box = Piece<ControllBox>(name);
        EXPECT_FALSE(box->isActivated) << name;
        // Both boxes get the same destination, the end point's own position, with no spacing
        // between them.
        EXPECT_EQ(box->destinationPoint(), end) << name;
    }
    // It backs towards its destination: its forward points away from it.
    EXPECT_GT(glm::dot(Piece<ControllBox>("BoxA")->GetTransform().Forward(), glm::normalize(fromA - end)), 0.999f);
    // BoxA has about 6.7 units to go and BoxB about 4.2; two seconds must be enough for both.
    Seconds(2.f);
    for (const char* name : {"BoxA", "BoxB"}) {
        EXPECT_LT(glm::distance(At(name), end), 0.23f) << name;
        EXPECT_FALSE(Piece<ControllBox>(name)->tapCollider()->IsEnabled()) << name;
    }
    // Exact equality is meant: a box that was not sent must not shift at all.
    EXPECT_EQ(At("BoxC"), glm::vec3(0.f, 0.5f, -3.f));
    EXPECT_TRUE(Piece<ControllBox>("BoxC")->tapCollider()->IsEnabled());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace gameplay_test
