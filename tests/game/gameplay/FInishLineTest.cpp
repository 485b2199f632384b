/*
 * Moves a body into the finish line and checks whether the level completes and the camera view
 * changes. The scene is loaded once per layer, with the body waiting off to the side, so that the
 * entry happens while frames are running. The flow manager holds the completed state, and the
 * views are judged by which view object is active. The level is never started here; the entry
 * alone has to complete it.
 */
#include "engine/camera/CamerasController.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class FInishLineTest : public GameplayTest {
protected:
    // The finish line with a kinematic body of a layer inside it, and the two camera views.
    void LoadWithBodyOnLayer(int layer) {
        // The visitor starts 8 units to the side of the line, and the test moves it in later. The
        // controller's id goes in as an extra dependency of the composition root.
        Load(R"({"template": "templates/gameplay/FinishLine.json", "id": "finish", "position": [0, 0, 5]},
            {"id": "visitor", "name": "Visitor", "layer": )" + std::to_string(layer) + R"(, "position": [8, 1, 5],
             "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                            {"type": "SphereCollider", "radius": 0.3}]},
            {"id": "cameras", "name": "Cameras", "components": [{"type": "CamerasController", "id": "controller",
                "m_InitCamera": "camera", "m_DefaultSwitch": "Default",
                "m_Views": [{"m_Tag": "Default", "m_VirtualCamera": "defaultView"}, {"m_Tag": "Win", "m_VirtualCamera": "winView"}]}],
             "children": [
                {"id": "cameraObject", "components": [{"type": "Camera", "id": "camera"}]},
                {"id": "defaultObject", "name": "DefaultView", "components": [{"type": "VirtualCamera", "id": "defaultView"}]},
                {"id": "winObject", "name": "WinView", "active": false, "components": [{"type": "VirtualCamera", "id": "winView"}]}]})",
             R"(, "controller")");
        engine.Frames(2);
    }
    // The lookup by name finds active objects only, so a null result means the view is switched
    // off.
    bool Active(const std::string& name) { return engine.Get().FindGameObject(name) != nullptr; }
};

// Any layer 9 collider completes the level and shows the win view.
TEST_F(FInishLineTest, LayerNineColliderWinsTheLevel) {
    // Layer 9 comes first on purpose or not, the later loads then also show that its completed
    // state does not carry over into a new scene.
    for (int layer : {9, 0, 10}) {
        LoadWithBodyOnLayer(layer);
        ASSERT_TRUE(Active("DefaultView")) << (errors.empty() ? "" : errors.front());
        EXPECT_FALSE(GameManager::isCompleted()) << layer;
        engine.Get().FindGameObject("Visitor")->GetTransform().SetPosition({0.f, 1.f, 5.f});
        engine.Frames(3);
        bool completes = layer == 9;
        // For layers 0 and 10 all three expectations flip: not completed, win view hidden, default
        // view still shown.
        EXPECT_EQ(GameManager::isCompleted(), completes) << layer;
        EXPECT_EQ(Active("WinView"), completes) << layer;
        EXPECT_EQ(Active("DefaultView"), !completes) << layer;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace gameplay_test
