/*
 * Loads a small scene from JSON text and checks that components refer to each other and to global
 * state correctly. The libraries and the camera manager are set up first, then the scene is parsed
 * and started. Loading fills the static input settings and hands the camera views to the manager,
 * which the test then drives by tag.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraLibrary.h"
#include "engine/camera/CamerasController.h"
#include "engine/camera/VirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/input/ControllerInputs.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputLibrary.h"
#include "engine/screen_debug/FPSDisplay.h"
#include "engine/screen_debug/ScreenDebugLibrary.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/camera/CameraLibrary.h"
#include "runtime/render/RenderLibrary.h"
#include "runtime/ui/UiLibrary.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// The input system, cameras and overlay load with their references.
TEST(FrameworkSceneFileTest, InputCamerasAndOverlayLoad) {
    testing_support::TestEngine engine;
    // Component types are named by strings in the scene text, so their libraries are registered
    // before it is parsed.
    runtime::RegisterRenderLibrary();
    runtime::RegisterUiLibrary();
    runtime::RegisterCameraLibrary();
    RegisterInputLibrary();
    RegisterCameraLibrary();
    RegisterScreenDebugLibrary();
    auto manager = std::make_shared<VirtualCamerasManager>();
    // The manager is put into the container before loading, because the scene's controller
    // delivers its views to it during the load.
    manager->Inject();
    auto roots = runtime::SceneLoader::LoadSceneText(R"({"objects": [
        {"id": "canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster", "id": "raycaster"}]},
        {"id": "input", "components": [{"type": "InputSystem", "_mainUIRaycaster": "raycaster",
                                        "_initEnableInput": true, "_smoothDrag": 4}]},
        {"id": "camera", "components": [{"type": "Camera", "id": "mainCamera"}]},
        {"id": "vDefault", "components": [{"type": "VirtualCamera", "id": "cDefault"}]},
        {"id": "vWin", "active": false, "components": [{"type": "VirtualCamera", "id": "cWin"}]},
        {"id": "cameras", "components": [{"type": "CamerasController", "m_InitCamera": "mainCamera",
            "m_Views": [{"m_Tag": "Default", "m_VirtualCamera": "cDefault"}, {"m_Tag": "Win", "m_VirtualCamera": "cWin"}]}]},
        {"id": "fps", "components": [{"type": "FPSDisplay"}]}
    ]})", "scenes/Framework.json");
    // Cleared first, so that the true seen after loading comes from the scene's _initEnableInput.
    ControllerInputs::s_EnableInputs = false;
    engine.Load(roots);
    EXPECT_TRUE(ControllerInputs::s_EnableInputs);
    EXPECT_FLOAT_EQ(InputEvents::s_SmoothDrag, 4.f);
    EXPECT_NE(ControllerInputs::s_UIRaycaster.Get(), nullptr);
    ASSERT_NE(manager->GetCurrentCameraView(), nullptr);
    EXPECT_EQ(manager->GetCurrentCameraView()->tag(), "Default");
    EXPECT_TRUE(manager->SwitchTo("Win"));
    // Roots keep the order of the text: index 3 is vDefault and index 4 is vWin, which starts
    // inactive and is found all the same.
    EXPECT_EQ(manager->GetVirtualCamera(), roots[4]->GetComponent<runtime::VirtualCamera>());
    EXPECT_FALSE(roots[3]->ActiveSelf());
    // The container entry and the input settings are static and outlive this test, so they are
    // reset for the tests that follow.
    DI::DIContainer::Clear<IVirtualCamerasManager>();
    ControllerInputs::Initialize(nullptr, false);
    InputEvents::Initialize(nullptr, true, 0.f);
}

}  // namespace
