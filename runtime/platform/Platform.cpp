#include "runtime/platform/Platform.h"

#include <SDL.h>
#include <stb_image_write.h>

#include "runtime/app/Application.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Renderer.h"

namespace runtime {

std::shared_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are handled as touches; SDL's imitation mouse events would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game is laid out for portrait phones.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Android's back key reaches the game as a key (SDLK_AC_BACK) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    PlatformOptions sized = options;
    SDL_Rect usable{};
    if (options.fitToDisplay && !options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        FitWindowToArea(sized, usable.w, usable.h))
        Log::Info("Window " + std::to_string(sized.width) + "x" + std::to_string(sized.height) + " to fit the display's " +
                  std::to_string(usable.w) + "x" + std::to_string(usable.h) + " (--window WxH picks a size)");
    SDL_Window* window = SDL_CreateWindow("Rope Guard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sized.width,
                                          sized.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
    std::shared_ptr<Platform> platform(new Platform());
    platform->m_Window = window;
    platform->m_Context = context;
    platform->UpdateScreenSize();
    platform->m_Renderer = std::make_shared<Renderer>();
    platform->m_LastCounter = SDL_GetPerformanceCounter();
    Log::Info(std::string("Video: ") + SDL_GetCurrentVideoDriver() + ", " + std::to_string(Screen::Width()) + "x" +
              std::to_string(Screen::Height()));
    return platform;
}

Platform::~Platform() {
    m_Renderer.reset();
    if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double Platform::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - m_LastCounter) / double(SDL_GetPerformanceFrequency());
    m_LastCounter = now;
    return seconds;
}

void Platform::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_Window), &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

void Platform::CancelPress() {
    m_TouchFinger = -1;
    m_MouseHeld = false;
    Input::PointerCancel();
}

bool Platform::SdlFingerHeld(int64_t device, int64_t finger) {
    int count = SDL_GetNumTouchFingers(static_cast<SDL_TouchID>(device));
    for (int i = 0; i < count; ++i)
        if (SDL_Finger* each = SDL_GetTouchFinger(static_cast<SDL_TouchID>(device), i); each && each->id == finger)
            return true;
    return false;
}

void Platform::SetPaused(bool paused) {
    if (paused == m_Paused) return;
    m_Paused = paused;
    // Going away or coming back, a press in progress is over.
    CancelPress();
    Application::NotifyPause(paused);
}

void Platform::ApplicationPause(bool paused) {
    m_Paused = paused;
    // The time spent in the background is not a frame.
    if (!paused) m_LastCounter = SDL_GetPerformanceCounter();
}

void Platform::ApplySleepTimeout() {
    int timeout = Application::SleepTimeout();
    if (timeout == m_AppliedSleepTimeout) return;
    m_AppliedSleepTimeout = timeout;
    // SDL keeps the screen on or leaves it to the system; a timeout of N seconds is the system's.
    if (timeout == Application::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Platform::PollEvents() {
    auto* window = static_cast<SDL_Window*>(m_Window);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // Mouse coordinates are in window units; the screen is in drawable pixels.
    auto toPixels = [&](int x, int y) {
        return glm::vec2(float(x) * Screen::Width() / float(ww), float(y) * Screen::Height() / float(wh));
    };
    ApplySleepTimeout();
    // In the background the loop waits for the next event instead of spinning (Android blocks in
    // SDL's own event pump until the activity resumes).
    if (m_Paused) SDL_WaitEventTimeout(nullptr, 50);
    // Typed text only while the GUI asks for it: on phones that is what shows the keyboard.
    if (Input::GuiWantsText() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (Input::GuiWantsText()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            // Android sends the minimise, then both of these; the pause (saves on disk) is over
            // before the next call into SDL's event pump, which blocks in the background.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_APP_TERMINATING:
                Application::FlushSaves();
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                // Lifts that happen while the window is away never reach it.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPress();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
                break;
            // The mouse drives the pointer unless a finger does; mouse events made from touches
            // (by SDL or the system) would count every press twice.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && m_TouchFinger < 0) {
                    m_MouseHeld = true;
                    Input::PointerDown(toPixels(e.button.x, e.button.y));
                }
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) Input::Button(1, true);
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE) Input::Button(2, true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && m_MouseHeld) {
                    m_MouseHeld = false;
                    Input::PointerUp(toPixels(e.button.x, e.button.y));
                }
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) Input::Button(1, false);
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_MIDDLE) Input::Button(2, false);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                Input::Scroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) *
                              (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f));
                break;
            case SDL_TEXTINPUT: Input::Text(e.text.text); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && m_TouchFinger < 0)
                    Input::PointerMove(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // One finger drives the pointer. A held one whose lift never came (the system took
                // the touch away) no longer counts: its press ends unclicked and the new finger leads.
                if (m_TouchFinger >= 0 && !m_FingerHeld(m_TouchDevice, m_TouchFinger)) CancelPress();
                if (m_TouchFinger < 0) {
                    if (m_MouseHeld) CancelPress();
                    m_TouchFinger = e.tfinger.fingerId;
                    m_TouchDevice = e.tfinger.touchId;
                    Input::PointerDown({e.tfinger.x * Screen::Width(), e.tfinger.y * Screen::Height()});
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == m_TouchFinger)
                    Input::PointerMove({e.tfinger.x * Screen::Width(), e.tfinger.y * Screen::Height()});
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == m_TouchFinger) {
                    m_TouchFinger = -1;
                    Input::PointerUp({e.tfinger.x * Screen::Width(), e.tfinger.y * Screen::Height()});
                }
                break;
            case SDL_KEYDOWN: Input::Key(e.key.keysym.sym, true); break;
            case SDL_KEYUP: Input::Key(e.key.keysym.sym, false); break;
            default: break;
        }
    }
}

void Platform::EndFrame() {
    if (m_Capture) CaptureNow();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Window));
    m_LastPresent = SDL_GetPerformanceCounter();
    if (m_Frames++ == 0) m_FirstPresent = m_LastPresent;
}

double Platform::MeanFrameSeconds() const {
    if (m_Frames < 2) return 0.0;
    return double(m_LastPresent - m_FirstPresent) / double(SDL_GetPerformanceFrequency()) / double(m_Frames - 1);
}

void Platform::CaptureNow() { m_Pixels = m_Renderer->ReadPixels(m_PixelsWidth, m_PixelsHeight); }

bool Platform::WriteScreenshot(const std::string& path) const {
    if (m_Pixels.empty()) return false;
    return stbi_write_png(path.c_str(), m_PixelsWidth, m_PixelsHeight, 4, m_Pixels.data(), m_PixelsWidth * 4) != 0;
}

}  // namespace runtime
