/*
 * Pushes made-up SDL events at an offscreen platform and checks what they do to Input and
 * Application: pointer state, pauses, quit requests, save flushes and the screen saver. A pushed
 * event has no effect until PollEvents runs, and Input::EndFrame ends the down, up and canceled
 * flags of a frame, so the order of push, poll, check and EndFrame matters. The SDL queue, Input
 * and Application are shared by the whole process, which is why the fixture clears them around
 * each test. The tests at the end cover window sizes and the start and finish calls that write a
 * screenshot.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

class PlatformEvents : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.offscreen = true;
        options.width = 300;
        options.height = 600;
        std::string error;
        platform = Platform::Create(options, error);
        if (!platform) GTEST_SKIP() << "no offscreen GL here: " << error;
        // Creating the window can queue events of its own, such as focus or size changes. They are
        // dropped so that a test's first poll sees just what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Application::ClearQuit();
        // The resume is sent only from the paused state, so that a test that never paused causes
        // no extra pause call.
        if (Application::IsPaused()) Application::NotifyPause(false);
    }
    // Takes a copy because SDL_PushEvent wants a pointer to a changeable event. SDL copies it into
    // its queue, so the copy may end here.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Zeroing the event leaves which at 0, an ordinary mouse and not SDL's mark for a mouse event
    // made from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Touch positions are fractions of the window, here 300 by 600: (0.5, 0.25) arrives as the
    // pointer position (150, 150).
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::shared_ptr<Platform> platform;
};

TEST_F(PlatformEvents, ScreenTakesTheWindowSize) {
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 600);
}

TEST_F(PlatformEvents, MouseButtonZeroIsThePrimaryPointer) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10.f, 20.f));
    Input::EndFrame();
    // Another button going down must neither start a new press nor end the one that is held.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    platform->PollEvents();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Push(Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PlatformEvents, OnlyTheFirstTouchDrivesThePointer) {
    // Stands in for SDL's own touch state, which pushed events do not fill. Finger 7 must read as
    // held, or finger 8 would take the pointer over as in the next test.
    platform->SetFingerHeld([](int64_t, int64_t finger) { return finger == 7; });
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
    Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(150.f, 150.f));
    Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The lift carries its own position, and the pointer ends there: 0.5 * 600 = 300.
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(150.f, 300.f));
}

TEST_F(PlatformEvents, LostFingerUpBlocksNothing) {
    // Pushed events leave SDL's own touch state empty: finger 7 reads as no longer down.
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    platform->PollEvents();
    Input::EndFrame();
    // Finger 7 no longer reads as held when finger 8 lands, so one poll both cancels the old press
    // and starts a new one at 0.2 * 300 = 60.
    Push(Finger(SDL_FINGERDOWN, 8, 0.2f, 0.5f));
    platform->PollEvents();
    EXPECT_TRUE(Input::PressCanceled());  // the lost press ends unclicked
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(60.f, 300.f));
    Input::EndFrame();
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));  // the lost lift, late: not the pointer's any more
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Push(Finger(SDL_FINGERUP, 8, 0.2f, 0.5f));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(PlatformEvents, PauseAndFocusLossEndThePress) {
    // Every finger reads as held, so the next touch cannot get the pointer because finger 7 seems
    // lost. The focus loss or the pause itself has to release it.
    platform->SetFingerHeld([](int64_t, int64_t) { return true; });
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event away{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    // Two ways for a press to end: losing focus, and going to the background. The second also
    // comes back, so the app is running again for the touch that follows.
    for (const std::vector<SDL_Event>& ending : {std::vector<SDL_Event>{focus}, std::vector<SDL_Event>{away, back}}) {
        Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
        platform->PollEvents();
        Input::EndFrame();
        for (const SDL_Event& e : ending) Push(e);
        platform->PollEvents();
        EXPECT_TRUE(Input::PressCanceled());
        EXPECT_FALSE(Input::GetMouseButton(0));
        Input::EndFrame();
        // Whatever became of finger 7, the next touch drives the pointer.
        Push(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));
        platform->PollEvents();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        // Finger 9 is lifted so that no press is left over for the next round.
        Push(Finger(SDL_FINGERUP, 9, 0.1f, 0.1f));
        platform->PollEvents();
        Input::EndFrame();
    }
}

TEST_F(PlatformEvents, MouseEventsMadeFromTouchesCountOnce) {
    platform->SetFingerHeld([](int64_t, int64_t) { return true; });
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 150, 300);
    // SDL marks the mouse events that it makes from touches with this id.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Push(synthetic);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 150, 300));  // the system's own imitation carries no mark
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::EndFrame();
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    platform->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::EndFrame();
    // These releases come after the finger's own lift and in a later frame, so nothing is pressed
    // any more that they could end.
    Push(Mouse(SDL_MOUSEBUTTONUP, 150, 300));
    synthetic.type = SDL_MOUSEBUTTONUP;
    Push(synthetic);
    platform->PollEvents();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));  // no second release for the same touch
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(PlatformEvents, BackgroundPausesOnceQuitEnds) {
    std::vector<bool> calls;
    int token = Application::SubscribePause([&](bool paused) { calls.push_back(paused); });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    // Going to the background and being minimised both mean a pause. The second finds the app
    // already paused and must not call the subscriber again.
    Push(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    platform->PollEvents();
    EXPECT_TRUE(Application::IsPaused());
    e = {};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    platform->PollEvents();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // The subscriber refers to the local list, so it has to be removed before that list goes away.
    Application::UnsubscribePause(token);

    e = {};
    e.type = SDL_QUIT;
    Push(e);
    platform->PollEvents();
    EXPECT_TRUE(Application::QuitRequested());
}

// What pauses and what resumes, from the running state: Android's sequences, the desktop's
// minimise, and what must not pause (focus moving to another window, a half-finished resume).
TEST_F(PlatformEvents, PauseFollowsBackgroundEvents) {
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<bool> calls;
    };
    // The full list of calls is compared. Android sends three events on the way out and three on
    // the way back, yet each way gives one call. WILLENTERFOREGROUND alone does not resume.
    const Case cases[] = {
        {"android background",
         {window(SDL_WINDOWEVENT_MINIMIZED), app(SDL_APP_WILLENTERBACKGROUND),
          app(SDL_APP_DIDENTERBACKGROUND)},
         {true}},
        {"android round trip",
         {window(SDL_WINDOWEVENT_MINIMIZED), app(SDL_APP_WILLENTERBACKGROUND),
          app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND), app(SDL_APP_DIDENTERFOREGROUND),
          window(SDL_WINDOWEVENT_RESTORED)},
         {true, false}},
        {"resume not finished", {app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND)}, {true}},
        {"desktop minimise and restore",
         {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
         {true, false}},
        {"focus lost", {window(SDL_WINDOWEVENT_FOCUS_LOST)}, {}},
        {"restored while running", {window(SDL_WINDOWEVENT_RESTORED)}, {}},
    };
    for (const Case& c : cases) {
        std::vector<bool> calls;
        int token = Application::SubscribePause([&](bool paused) { calls.push_back(paused); });
        for (SDL_Event e : c.events) Push(e);
        platform->PollEvents();
        EXPECT_EQ(calls, c.calls) << c.name;
        // The paused state must agree with the last call made, or be false when no call was made.
        EXPECT_EQ(Application::IsPaused(), !c.calls.empty() && c.calls.back()) << c.name;
        Application::UnsubscribePause(token);
        // A case that ends paused is resumed here, so the next one starts from the running state.
        // The subscriber is already gone and does not record this resume.
        if (Application::IsPaused()) {
            Push(app(SDL_APP_DIDENTERFOREGROUND));
            platform->PollEvents();
        }
    }
}

TEST_F(PlatformEvents, TerminatingFlushesSavesAndQuits) {
    int flushes = 0;
    int token = Application::AddSaveFlush([&] { ++flushes; });
    SDL_Event e{};
    e.type = SDL_APP_TERMINATING;
    Push(e);
    platform->PollEvents();
    Application::RemoveSaveFlush(token);
    // The flush has to happen inside the poll, because the system may end the process soon after
    // this event.
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(PlatformEvents, SleepTimeoutKeepsTheScreenOn) {
    Application::SetSleepTimeout(Application::kNeverSleep);
    platform->PollEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::SetSleepTimeout(Application::kSystemSetting);
    platform->PollEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Going back to kNeverSleep shows that a change is followed in both directions at the next
    // poll.
    Application::SetSleepTimeout(Application::kNeverSleep);
    platform->PollEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

// The editor's default window shrinks to a small screen's usable area and keeps its size on a
// large one.
TEST(PlatformOptionsTest, TheEditorsDefaultWindowFitsTheScreen) {
    struct Case {
        int usableWidth, usableHeight;
        bool changed;
        int width, height;
    };
    // The window keeps 16 free in width and 48 in height: 1280 by 720 leaves 1264 by 672. Each
    // side shrinks alone, so a usable height of 1000 leaves 952 and the 900 stays. An area of 0 by
    // 0 changes nothing.
    const Case cases[] = {{1280, 720, true, 1264, 672},
                          {1366, 728, true, 1350, 680},
                          {1920, 1040, false, 1600, 900},
                          {1280, 1000, true, 1264, 900},
                          {0, 0, false, 1600, 900}};
    for (const Case& c : cases) {
        PlatformOptions options;
        options.width = 1600;
        options.height = 900;
        EXPECT_EQ(FitWindowToArea(options, c.usableWidth, c.usableHeight), c.changed) << c.usableWidth;
        EXPECT_EQ(options.width, c.width) << c.usableWidth;
        EXPECT_EQ(options.height, c.height) << c.usableWidth;
    }
}

// Headless runs refuse video options.
TEST(PlatformOptionsTest, WindowSizesAreChecked) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // Refused texts are a missing or extra part, zero, a negative number, a size far too large and
    // plain letters. For these the sizes in the table are not compared.
    const Case cases[] = {{"540x960", true, 540, 960}, {"1080x1920", true, 1080, 1920}, {"540", false, 0, 0},
                          {"0x960", false, 0, 0},     {"-5x10", false, 0, 0},        {"99999999x1", false, 0, 0},
                          {"540x960x2", false, 0, 0}, {"ax b", false, 0, 0}};
    for (const Case& c : cases) {
        PlatformOptions options;
        std::string error;
        EXPECT_EQ(ParseWindowSize(c.text, options, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(options.width, c.width);
            EXPECT_EQ(options.height, c.height);
        } else {
            // The message has to quote the refused text, so the user can see which value was
            // wrong.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
    testing_support::TestEngine engine;
    PlatformOptions options;
    options.screenshot = "out.png";
    std::string error;
    // The third argument asks for a headless run. A screenshot needs a picture, so the start fails
    // and names the option.
    EXPECT_FALSE(StartPlatform(engine.Get(), options, true, error));
    EXPECT_NE(error.find("--screenshot"), std::string::npos);
    options.screenshot.clear();
    EXPECT_TRUE(StartPlatform(engine.Get(), options, true, error));
    EXPECT_EQ(engine.Get().GetSubsystem<Platform>(), nullptr);  // headless: no platform at all
    // With no platform and no screenshot asked for, finishing has nothing to write and still
    // succeeds.
    EXPECT_TRUE(FinishPlatform(engine.Get(), options, error));
}

TEST(PlatformOptionsTest, StartAndFinishWriteFramePng) {
    testing_support::TestEngine engine;
    PlatformOptions options;
    options.offscreen = true;
    options.window = "200x300";
    auto path = std::filesystem::temp_directory_path() / ("rg-shot-" + std::to_string(::getpid()) + ".png");
    options.screenshot = path.string();
    std::string error;
    if (!StartPlatform(engine.Get(), options, false, error)) GTEST_SKIP() << "no offscreen GL here: " << error;
    auto cameraObject = GameObject::Create("Camera");
    // With no meshes in the scene, the picture is the background alone, so the first pixel of the
    // file must be pure red.
    cameraObject->AddComponent<Camera>()->SetBackgroundColor({1.f, 0.f, 0.f, 1.f});
    engine.Load({cameraObject});
    // Frames have to run before FinishPlatform, or there would be no picture of this scene to
    // save.
    engine.Frames(3);
    ASSERT_TRUE(FinishPlatform(engine.Get(), options, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(png[0], 255);
    EXPECT_EQ(png[1], 0);
    stbi_image_free(png);
    std::filesystem::remove(path);

    // Finishing a second time with a folder that does not exist must report failure and name the
    // path.
    options.screenshot = "/nonexistent-folder/x.png";
    EXPECT_FALSE(FinishPlatform(engine.Get(), options, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
