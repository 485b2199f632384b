/*
 * Checks how tagged camera views are registered, selected and aimed. The manager holds the views
 * and the current one; switching turns the old view's camera object off before the new one goes
 * on. Most tests share a fixture with three loaded cameras and a local manager, while the last
 * test publishes a manager through the container and lets a scene controller supply the views.
 * Missing tags, destroyed cameras and views without a camera are reported by false or null
 * results.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraView.h"
#include "engine/camera/CamerasController.h"
#include "engine/camera/VirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/render/Camera.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// Three virtual cameras, all active at the start as the scene leaves them.
class CameraViews : public ::testing::Test {
protected:
    // The objects are created active and kept in roots, while cams holds plain pointers to their
    // components. Index i therefore means the same camera in both lists.
    void SetUp() override {
        for (const char* name : {"DefaultCam", "WinCam", "OtherCam"}) {
            auto object = runtime::GameObject::Create(name);
            cams.push_back(object->AddComponent<runtime::VirtualCamera>().get());
            roots.push_back(object);
        }
        engine.Load(roots);
    }
    bool Active(int i) const { return cams[i]->GetGameObject().ActiveSelf(); }
    // Creating a view has a side effect: it switches the camera's object off. Tests that call this
    // start with that camera inactive.
    std::shared_ptr<CameraView> View(const char* tag, int i) { return std::make_shared<CameraView>(tag, cams[i]); }

    testing_support::TestEngine engine;
    std::vector<std::shared_ptr<runtime::GameObject>> roots;
    std::vector<runtime::VirtualCamera*> cams;
    VirtualCamerasManager manager;
};

TEST_F(CameraViews, NewViewIsOffAndNeedsACamera) {
    auto view = View("Default", 0);
    EXPECT_FALSE(Active(0));
    // isEnable is true although the object is inactive: it tells whether the view still has a
    // camera, not whether that camera is on.
    EXPECT_TRUE(view->isEnable());
    try {
        CameraView broken("Broken", nullptr);
        FAIL();
    } catch (const Exceptions::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "The virtual camera parameter equals null!");
    }
}

TEST_F(CameraViews, SwitchTurnsOldOffAndNewOn) {
    auto def = View("Default", 0), win = View("Win", 1);
    manager.AddCameraView({def, win});
    // Adding views selects none of them; a current view exists only after a switch.
    EXPECT_EQ(manager.GetCurrentCameraView(), nullptr);
    EXPECT_TRUE(manager.SwitchTo("Default"));
    EXPECT_TRUE(Active(0));
    EXPECT_TRUE(manager.SwitchTo("Win"));
    EXPECT_FALSE(Active(0));
    EXPECT_TRUE(Active(1));
    EXPECT_EQ(manager.GetVirtualCamera(), cams[1]);
    // The current view again: off and on in the same call.
    EXPECT_TRUE(manager.SwitchTo(win));
    EXPECT_TRUE(Active(1));
}

TEST_F(CameraViews, MissingTagLeavesAllOffReturnsFalse) {
    auto def = View("Default", 0);
    manager.AddCameraView(def);
    ASSERT_TRUE(manager.SwitchTo("Default"));
    // The old view is left before the lookup fails, so the manager ends with no current view, and
    // calls that rely on one, such as SetFollow without a tag, return false.
    EXPECT_FALSE(manager.SwitchTo("Win"));
    EXPECT_FALSE(Active(0));
    EXPECT_EQ(manager.GetCurrentCameraView(), nullptr);
    EXPECT_EQ(manager.GetVirtualCamera(), nullptr);
    EXPECT_FALSE(manager.SetFollow(&cams[2]->GetTransform()));
    EXPECT_FALSE(manager.SwitchTo(std::shared_ptr<CameraView>()));
}

// Destroyed cameras count as missing.
TEST_F(CameraViews, DuplicateTagsFindTheFirst) {
    auto first = View("Same", 0), second = View("Same", 1);
    manager.AddCameraView(first);
    manager.AddCameraView(second);
    EXPECT_EQ(manager.FindCameraView("Same"), first);
    // Tags are compared with case, so "same" does not match "Same".
    EXPECT_EQ(manager.FindCameraView("same"), nullptr);

    ASSERT_TRUE(manager.SwitchTo(first));
    runtime::Object::DestroyImmediate(&cams[0]->GetGameObject());
    EXPECT_FALSE(first->isEnable());
    // The view object outlives its camera: it stays current, but the camera it yields is null.
    EXPECT_EQ(manager.GetVirtualCamera(), nullptr);
    EXPECT_FALSE(manager.SwitchTo(first));  // the current view is still the one asked for
    EXPECT_EQ(manager.GetCurrentCameraView(), first);
    // The lookup stops at the first "Same" and does not go on to the second view, whose camera is
    // still alive.
    EXPECT_FALSE(manager.SetLookAt(&cams[2]->GetTransform(), "Same"));
}

TEST_F(CameraViews, CameralessViewSwitchesOldOneOff) {
    auto def = View("Default", 0);
    manager.AddCameraViewAndSwitch(def);
    EXPECT_TRUE(Active(0));
    // A view made without arguments has no camera and does not throw, unlike one given a null
    // camera. It can be added and become current, which turns the old camera off.
    auto empty = std::make_shared<CameraView>();
    manager.AddCameraViewAndSwitch(empty);
    EXPECT_FALSE(Active(0));
    EXPECT_EQ(manager.GetCurrentCameraView(), empty);
    EXPECT_EQ(manager.GetVirtualCamera(), nullptr);
    EXPECT_EQ(manager.Views().size(), 2u);
}

TEST_F(CameraViews, FollowAndLookAtTargetTheViewsCamera) {
    auto def = View("Default", 0), win = View("Win", 1);
    manager.AddCameraView({def, win});
    manager.SwitchTo(def);
    runtime::Transform& target = cams[2]->GetTransform();
    // Without a tag the current view's camera gets the target. With a tag the named view gets it,
    // even when it is not current, as with "Win" in the next call.
    EXPECT_TRUE(manager.SetFollow(&target));
    EXPECT_TRUE(manager.SetLookAt(&target, "Win"));
    EXPECT_EQ(cams[0]->GetFollow(), &target);
    EXPECT_EQ(cams[1]->GetLookAt(), &target);
    EXPECT_EQ(cams[1]->GetFollow(), nullptr);
}

TEST(CamerasControllerTest, HandsViewsOverDefaultThenWin) {
    testing_support::TestEngine engine;
    auto shared = std::make_shared<VirtualCamerasManager>();
    // The shared manager must be in the container before the load, since the controller finds it
    // there rather than being given it.
    shared->Inject();
    auto defaultCam = runtime::GameObject::Create("DefaultCam");
    auto* defaultVirtual = defaultCam->AddComponent<runtime::VirtualCamera>().get();
    auto winCam = runtime::GameObject::Create("WinCam");
    auto* winVirtual = winCam->AddComponent<runtime::VirtualCamera>().get();
    winCam->SetActive(false);
    auto cameraObject = runtime::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<runtime::Camera>().get();
    auto controllerObject = runtime::GameObject::Create("Cameras");
    auto controller = std::make_shared<CamerasController>();
    controller->SetInitCamera(camera);
    controller->AddView(CameraView("Default", defaultVirtual));
    controller->AddView(CameraView("Win", winVirtual));
    controllerObject->AttachComponent(controller);
    engine.Load({defaultCam, winCam, cameraObject, controllerObject});
    controller->Inject();
    EXPECT_TRUE(defaultCam->ActiveSelf());
    EXPECT_FALSE(winCam->ActiveSelf());
    EXPECT_EQ(shared->GetCurrentCameraView()->tag(), "Default");
    // The container now yields the controller itself and the camera passed to SetInitCamera, as
    // the same objects and not as copies.
    EXPECT_EQ(DI::DIContainer::AsSingle<CamerasController>().get(), controller.get());
    EXPECT_EQ(DI::DIContainer::AsSingle<runtime::Camera>().get(), camera);
    controller->OnWin();
    EXPECT_FALSE(defaultCam->ActiveSelf());
    EXPECT_TRUE(winCam->ActiveSelf());
    // Container entries are static, so they are removed here to keep this test's objects from
    // reaching later ones.
    DI::DIContainer::Clear<IVirtualCamerasManager>();
    DI::DIContainer::Clear<CamerasController>();
    DI::DIContainer::Clear<runtime::Camera>();
}

}  // namespace
