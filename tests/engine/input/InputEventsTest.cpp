/*
 * Drives the pointer event pump frame by frame with simulated input and checks which notifications
 * reach a listener. Input calls set the pointer state, InputEvents::Update turns it into click and
 * drag events subject to the switch and interface checks of ControllerInputs, and Input::EndFrame
 * closes the frame. Switch, raycaster, press and drag state are static, so the fixture sets them
 * up before each test and detaches its own objects afterwards. The last two tests work without the
 * pump: one lets an InputSystem component set up the same statics as its scene loads, the other
 * casts rays at colliders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions/ArgumentNullException.h"
#include "engine/input/ControllerInputs.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RaycastHits.h"
#include "runtime/app/Application.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/GraphicRaycaster.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

using namespace Engine;
using runtime::Input;

namespace {

// Records every notification as "kind initX,initY last lastX,lastY".
class Listener : public IClick, public IBeginDrag, public IDrag, public IEndDrag {
public:
    void OnClick(InputInfo d) override { Write("click", d); }
    void OnBeginDrag(InputInfo d) override { Write("begin", d); }
    void OnDrag(InputInfo d) override {
        Write("drag", d);
        // The movement is worked out from the pointer at the time of the call, so it has to be
        // stored here and cannot be recovered later from the logged positions.
        lastDeltas.push_back(d.lastDaltaDrag().x);
    }
    void OnEndDrag(InputInfo d) override { Write("end", d); }
    void Write(const char* kind, const InputInfo& d) {
        // Only the x values are written, cut to whole numbers: a drag pressed at 200 and last seen
        // at 230 becomes "drag 200 230".
        log.push_back(std::string(kind) + " " + std::to_string(int(d.initPoint.x)) + " " +
                      std::to_string(int(d.lastPosition.x)));
    }
    std::vector<std::string> log;
    std::vector<float> lastDeltas;
};

// A canvas whose only raycast target covers the screen's top 200 pixels (y < 200), and the pump
// initialised with it. Each Frame() runs the pump once and ends the input frame.
class InputPump : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::Screen::SetSize(1080, 1920);
        auto canvas = runtime::GameObject::Create("Canvas");
        canvas->AddComponent<runtime::Canvas>();
        canvas->AddComponent<runtime::RectTransform>();
        // A raw pointer, usable only as long as the canvas object lives.
        raycaster = canvas->AddComponent<runtime::GraphicRaycaster>().get();
        auto bar = runtime::GameObject::Create("Bar");
        auto rect = bar->AddComponent<runtime::RectTransform>();
        // The anchors stretch the bar across the full width at the top edge, so a width delta of 0
        // adds nothing, and the pivot at y 1 makes its 200 units hang down. Anchor y is 1 at the
        // top, while pointer y counts from 0 there.
        rect->anchorMin = {0.f, 1.f};
        rect->anchorMax = {1.f, 1.f};
        rect->pivot = {0.5f, 1.f};
        rect->sizeDelta = {0.f, 200.f};
        bar->AddComponent<runtime::Image>();
        bar->SetParent(canvas.get(), false);
        engine.Load({canvas});
        ControllerInputs::Initialize(raycaster, true);
        // By default the tests let presses through the interface and use a drag threshold of 0, so
        // a movement of any length starts a drag.
        InputEvents::Initialize(raycaster, true, 0.f);
        listener = std::make_shared<Listener>();
        InputEvents::Click.Subscribe(listener);
        InputEvents::BeginDrag.Subscribe(listener);
        InputEvents::Drag.Subscribe(listener);
        InputEvents::EndDrag.Subscribe(listener);
    }
    void TearDown() override {
        // The channels are static and would go on calling this test's listener during the next
        // one.
        InputEvents::Click.UnsubscribeAll();
        InputEvents::BeginDrag.UnsubscribeAll();
        InputEvents::Drag.UnsubscribeAll();
        InputEvents::EndDrag.UnsubscribeAll();
        // Drops the static raycaster pointer while the engine, a member of the fixture, still
        // exists.
        ControllerInputs::Initialize(nullptr, false);
        Input::Reset();
    }
    void Frame() {
        // Update has to come first, as it must read the presses and releases of this frame before
        // EndFrame closes it.
        InputEvents::Update();
        Input::EndFrame();
    }
    // The default y of 1000 lies well below the bar, so a test that gives only x stays clear of
    // the interface.
    void Down(float x, float y = 1000.f) {
        Input::PointerDown({x, y});
        Frame();
    }
    void Move(float x, float y = 1000.f) {
        Input::PointerMove({x, y});
        Frame();
    }
    void Up(float x, float y = 1000.f) {
        Input::PointerUp({x, y});
        Frame();
    }
    std::vector<std::string> Log() const { return listener->log; }

    testing_support::TestEngine engine;
    runtime::GraphicRaycaster* raycaster = nullptr;
    std::shared_ptr<Listener> listener;
};

TEST_F(InputPump, TapClicksDragGivesBeginDragsEnd) {
    Down(100.f);
    Up(100.f);
    EXPECT_TRUE(InputEvents::isClicked);
    Frame();
    EXPECT_FALSE(InputEvents::isClicked);  // only during the frame of the click

    Down(200.f);
    // One movement is enough for both the begin and the first drag, and both still report 200 as
    // the last position. That position moves on only after delivery, so the next drag reports 230
    // and the end 260. The deltas are 230 - 200 and 260 - 230.
    Move(230.f);
    EXPECT_TRUE(InputEvents::isDragging);
    Frame();  // held without moving: no step
    Move(260.f);
    Up(260.f);
    EXPECT_FALSE(InputEvents::isDragging);
    EXPECT_EQ(Log(), (std::vector<std::string>{"click 100 100", "begin 200 200", "drag 200 200", "drag 200 230",
                                               "end 200 260"}));
    // Each drag sees the movement since the previous step, read at delivery time.
    EXPECT_EQ(listener->lastDeltas, (std::vector<float>{30.f, 30.f}));
}

TEST_F(InputPump, SwitchedOffAnswersAndSendsNothing) {
    // With the switch off, the queries below deny a press that is really there. The pump does not
    // even note it, so the later release has nothing to complete.
    ControllerInputs::s_EnableInputs = false;
    Input::PointerDown({100.f, 1000.f});
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Non);
    EXPECT_FALSE(ControllerInputs::OnMouse());
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Down));
    EXPECT_FALSE(ControllerInputs::OnMouse(true));
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Down, true));
    Frame();
    Up(100.f);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(InputEvents::s_IsClickedDown);

    ControllerInputs::s_EnableInputs = true;
    // The same press is reported once the switch is on again, which shows that the refusals above
    // came from the switch.
    Input::PointerDown({100.f, 1000.f});
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Down);
    EXPECT_TRUE(ControllerInputs::OnMouse(MouseStatue::Down, false));
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Up));
}

// A press and release in one frame; the next press starts fresh.
TEST_F(InputPump, OneFramePressIsNoClick) {
    Input::PointerDown({100.f, 1000.f});
    Input::PointerUp({100.f, 1000.f});
    // The pump handles the press in this frame, and the release is gone once the frame ends, so
    // the press flag stays set. The next press overwrites the stale start point, and the click is
    // reported at 300, not at 100.
    Frame();
    EXPECT_TRUE(InputEvents::s_IsClickedDown);  // the press step ran; the release was not seen
    EXPECT_TRUE(Log().empty());
    Down(300.f);
    Up(300.f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"click 300 300"}));
}

// The next press starts over.
TEST_F(InputPump, SwitchOffMidDragLosesEndDrag) {
    Down(100.f);
    Move(150.f);
    ASSERT_TRUE(InputEvents::isDragging);
    ControllerInputs::s_EnableInputs = false;
    // This release passes while the switch is off and is not delivered later, so both flags stay
    // set and no end is sent. The press at 400 clears the drag flag, and its release then counts
    // as a plain click.
    Up(150.f);
    EXPECT_TRUE(InputEvents::isDragging);
    EXPECT_TRUE(InputEvents::s_IsClickedDown);
    ControllerInputs::s_EnableInputs = true;
    Down(400.f);
    EXPECT_FALSE(InputEvents::isDragging);
    Up(400.f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin 100 100", "drag 100 100", "click 400 400"}));
}

// Clicks are always blocked.
TEST_F(InputPump, UiBlocksPressesUnlessPassThrough) {
    InputEvents::Initialize(raycaster, false, 0.f);
    // With pass-through off, the press itself is refused, so the release that follows finds no
    // press to turn into a click.
    Down(100.f, 50.f);  // on the bar
    EXPECT_FALSE(InputEvents::s_IsClickedDown);
    Up(100.f, 50.f);
    EXPECT_TRUE(Log().empty());

    InputEvents::Initialize(raycaster, true, 0.f);
    Down(100.f, 50.f);
    EXPECT_TRUE(InputEvents::s_IsClickedDown);
    Up(100.f, 50.f);  // released over the interface: no click
    EXPECT_TRUE(Log().empty());
    Down(100.f, 50.f);
    Move(140.f, 60.f);
    Up(140.f, 60.f);  // a drag still ends, wherever it is released
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin 100 100", "drag 100 100", "end 100 140"}));

    // No frame is run here: the queries read the pointer directly. With false the interface blocks
    // the press, with true it is ignored.
    Input::PointerDown({10.f, 10.f});
    EXPECT_TRUE(ControllerInputs::IsRaycastedUI());
    EXPECT_FALSE(ControllerInputs::OnMouse(false));
    EXPECT_TRUE(ControllerInputs::OnMouse(true));
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Down, false));
}

TEST_F(InputPump, SmoothDragIsAMinimumStepThatAccumulates) {
    InputEvents::Initialize(raycaster, true, 10.f);
    Down(100.f);
    Move(110.f);  // exactly the threshold: no step
    EXPECT_FALSE(InputEvents::isDragging);
    Move(111.f);  // 11 from the press position
    EXPECT_TRUE(InputEvents::isDragging);
    // A movement that is too short does not shift the reference point. The next one is measured
    // from 111, giving 11, which passes the threshold of 10; measured from 118 it would be 4 and
    // send nothing.
    Move(118.f);  // 7 from the last step: nothing
    Move(122.f);  // 11 from the last step
    Up(122.f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin 100 100", "drag 100 100", "drag 100 111", "end 100 122"}));
}

// The two stored points stay fixed while the pointer moves, and each reading changes with it. At
// (100, 140) the length from the start is 40; at (160, 100) the offset is 60 from the start and 30
// from the last position.
TEST_F(InputPump, InputInfoReadsThePointerWhenAsked) {
    InputInfo info;
    info.initPoint = {100.f, 100.f, 0.f};
    info.lastPosition = {130.f, 100.f, 0.f};
    Input::PointerMove({100.f, 140.f});
    EXPECT_EQ(info.currentPosition(), glm::vec3(100.f, 140.f, 0.f));
    EXPECT_FLOAT_EQ(info.lengthDrag(), 40.f);
    Input::PointerMove({160.f, 100.f});
    EXPECT_EQ(info.daltaDrag(), glm::vec3(60.f, 0.f, 0.f));
    EXPECT_EQ(info.lastDaltaDrag(), glm::vec3(30.f, 0.f, 0.f));
}

TEST_F(InputPump, NoRaycasterThrowsBeforeSwitchRead) {
    // Both the raycaster and the switch are taken away, so the exceptions below show that the
    // raycaster is checked first. Even pass-through does not avoid the check, but handing in a
    // raycaster does, and the call without arguments needs none.
    ControllerInputs::Initialize(nullptr, false);
    EXPECT_THROW(ControllerInputs::IsRaycastedUI(), Exceptions::ArgumentNullException);
    EXPECT_THROW(ControllerInputs::OnMouse(false), Exceptions::ArgumentNullException);
    EXPECT_THROW(ControllerInputs::OnMouse(MouseStatue::Up, true), Exceptions::ArgumentNullException);
    EXPECT_NO_THROW(ControllerInputs::OnMouse(MouseStatue::Up, true, raycaster));
    EXPECT_FALSE(ControllerInputs::OnMouse());
}

TEST(InputSystemTest, WakesStaticsOrRefusesNoRaycaster) {
    testing_support::TestEngine engine;
    std::vector<std::string> errors;
    // Subscribed before loading, because the failing component reports during the load, and its
    // exception reaches the log instead of this test.
    int token = runtime::Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind kind) {
        if (kind == runtime::LogKind::Exception) errors.push_back(text);
    });
    // Starting from off shows that the failed set-up leaves the switch alone, and that the second
    // component is what turns it on.
    ControllerInputs::s_EnableInputs = false;
    auto broken = runtime::GameObject::Create("Input");
    broken->AddComponent<InputSystem>();
    engine.Load({broken});
    runtime::Log::Unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The UI raycaster has a null reference!"), std::string::npos) << errors[0];
    EXPECT_FALSE(ControllerInputs::s_EnableInputs);

    auto canvas = runtime::GameObject::Create("Canvas");
    canvas->AddComponent<runtime::Canvas>();
    auto* raycaster = canvas->AddComponent<runtime::GraphicRaycaster>().get();
    auto input = runtime::GameObject::Create("Input");
    auto system = std::make_shared<InputSystem>();
    // The component is configured before it is attached and loaded, so its values are in place
    // when it copies them to the statics: switch on, pass-through off, threshold 12.
    system->Configure(raycaster, true, false, 12.f);
    input->AttachComponent(system);
    EXPECT_EQ(system->ExecutionOrder(), -200);
    engine.Load({canvas, input});
    EXPECT_TRUE(ControllerInputs::s_EnableInputs);
    EXPECT_FALSE(InputEvents::s_PassThroughUI);
    EXPECT_FLOAT_EQ(InputEvents::s_SmoothDrag, 12.f);
    EXPECT_TRUE(InputEvents::s_IsInited);
    // The statics outlive this test, so they must let go of the raycaster before its scene goes
    // away.
    ControllerInputs::Initialize(nullptr, false);
    InputEvents::Initialize(nullptr, true, 0.f);
}

TEST(RaycastHitsTest, MissesBeyond300UnitsOrOffMask) {
    testing_support::TestEngine engine;
    runtime::Screen::SetSize(1080, 1920);
    auto cameraObject = runtime::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<runtime::Camera>().get();
    auto near = runtime::GameObject::Create("Near");
    near->AddComponent<runtime::BoxCollider>();
    near->GetTransform().SetPosition({0.f, 0.f, 50.f});
    near->SetLayer(9);
    auto far = runtime::GameObject::Create("Far");
    far->AddComponent<runtime::BoxCollider>()->SetSize({20.f, 20.f, 1.f});
    // The box is 1 unit deep, so its front face stands at 300.5, just out of reach. Moved to 299
    // further down, the face is at 298.5 and the ray hits it.
    far->GetTransform().SetPosition({0.f, 0.f, 301.f});
    engine.Load({cameraObject, near, far});
    // The middle of the 1080 by 1920 screen, so the ray runs straight ahead along z, where both
    // boxes stand.
    glm::vec3 centre(540.f, 960.f, 0.f);

    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(*camera, centre, ~0), near.get());
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast<runtime::BoxCollider>(*camera, centre),
              near->GetComponent<runtime::BoxCollider>());
    // The mask has every layer except 9, so the ray passes through the near box and only the far
    // one could be hit.
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(*camera, centre, ~(1 << 9)), nullptr);  // far is too far
    far->GetTransform().SetPosition({0.f, 0.f, 299.f});
    engine.Frames(1);
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(*camera, centre, ~(1 << 9)), far.get());
    // The overload without a position takes the pointer's place on screen, so the pointer is moved
    // to the centre first.
    Input::PointerMove({540.f, 960.f});
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(*camera, 1 << 9), near.get());
}

}  // namespace
