/*
 * Loads a scene from JSON text and checks that the presentation components come out of it with the
 * values written there. The component type and its click method are registered by name before the
 * load, because the scene refers to both only by those names. After the load the test presses and
 * releases the button through the input layer, counts the calls and the logged errors, then reads
 * back camera, box and label.
 */
#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/Primitives.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiMethods.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

class StartCommand : public Component {
public:
    void Begin() { ++s_Calls; }
    // Static, so the test can read the count without finding the component the scene created.
    static inline int s_Calls = 0;
};

// Clicks call the bound methods.
TEST(SceneFileTest, PresentationComponentsLoad) {
    testing_support::TestEngine engine;
    RegisterPresentationLibraries();
    TypeRegistry::Get().Register<StartCommand>("StartCommand");
    // Only Begin is bound here; the scene's second click entry, Nope, has no registration and so
    // gives the error checked below.
    UiMethods::Register<StartCommand>("Begin", &StartCommand::Begin);
    EventSystem& events = EventSystem::Install(engine.Get());
    Screen::SetSize(1080, 1920);
    auto roots = SceneLoader::LoadSceneText(R"({"objects": [
        {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -6],
         "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0, 0, 0, 1]}]},
        {"id": "box", "name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [1, 0, 0, 1]}]},
        {"id": "game", "name": "Game", "components": [{"type": "StartCommand"}]},
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1080, 1920]}, {"type": "RectTransform"},
            {"type": "GraphicRaycaster"}],
         "children": [
            {"id": "start", "name": "StartButton", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 150],
                 "anchoredPosition": [0, 300]},
                {"type": "Image", "color": [0, 1, 0, 1]},
                {"type": "Button", "onClick": [{"target": "game", "method": "Begin"}, {"target": "game", "method": "Nope"}]}],
             "children": [{"id": "label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "PLAY", "fontSize": 60, "alignment": 4, "raycastTarget": false}]}]}]}
    ]})", "scenes/Ui.json");
    engine.Load(roots);
    while (events.UiPressesHeldOff()) engine.Frames(1);
    // Collected from here on, so errors logged during the load don't count towards the one
    // expected below.
    std::vector<std::string> errors;
    int token = Log::Subscribe([&](const std::string& text, const std::string&, LogKind kind) {
        if (kind == LogKind::Error) errors.push_back(text);
    });
    StartCommand::s_Calls = 0;
    glm::vec2 at = *events.ButtonScreenPoint("StartButton");
    // The button sits 300 above the bottom edge while screen points count down from the top, which
    // gives 1620.
    EXPECT_FLOAT_EQ(at.y, 1920.f - 300.f);
    Input::PointerDown(at);
    engine.Frames(1);
    Input::PointerUp(at);
    engine.Frames(1);
    // Comes before the ASSERT lines, which may leave the test early, because the callback holds a
    // reference to the local errors.
    Log::Unsubscribe(token);
    EXPECT_EQ(StartCommand::s_Calls, 1);
    ASSERT_EQ(errors.size(), 1u);  // the unknown method is reported, the rest of the list still runs
    EXPECT_NE(errors[0].find("'Nope'"), std::string::npos) << errors[0];

    auto* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.f);
    auto* box = engine.Get().FindGameObject("Box")->GetComponent<MeshRenderer>();
    EXPECT_EQ(box->GetMesh(), Primitives::ByName("Box"));
    auto* label = engine.Get().FindObjectOfType<Text>();
    EXPECT_EQ(label->GetText(), "PLAY");
    // The number 4 in the scene text has to arrive as this enumerator.
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
}

}  // namespace
