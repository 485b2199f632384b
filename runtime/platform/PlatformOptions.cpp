/*
 * Carries the presentation options from text to a running engine and closes the run again.
 * StartPlatform checks the options before it touches the engine, registers the types, installs the
 * event system and camera brain, and, unless headless, creates the window and hands the engine its
 * platform, renderer and frame clock. It may rewrite the options on the way: the parsed size, or
 * offscreen when a bounded run has no display. FinishPlatform expects the same engine and options
 * after the run, logs the frame statistics and writes the screenshot.
 */
#include "runtime/platform/PlatformOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/camera/CameraLibrary.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/RenderLibrary.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiLibrary.h"

namespace runtime {

bool ParseWindowSize(const std::string& text, PlatformOptions& options, std::string& error) {
    size_t x = text.find('x');
    auto number = [](const std::string& s, int& out) {
        // Five digits at most keep std::stoi from overflowing, and the digits-only test refuses
        // signs and spaces. The text splits at the first 'x', so "540x960x2" leaves "960x2" as the
        // height and fails here.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 16 && out <= 16384;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        error = "--window: expected WxH with sizes from 16 to 16384, got '" + text + "'";
        return false;
    }
    // Written only once both numbers have passed, so a failed parse leaves the earlier size in
    // place.
    options.width = w;
    options.height = h;
    return true;
}

bool DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as missing.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
#else
    return true;
#endif
}

bool FitWindowToArea(PlatformOptions& options, int usableWidth, int usableHeight) {
    // The title bar and borders lie outside the size SDL is given.
    const int frameWidth = 16;
    const int frameHeight = 48;
    if (usableWidth <= frameWidth || usableHeight <= frameHeight) return false;
    // Each side shrinks by itself, so the aspect ratio can change: 540 x 960 in a usable 1366 x
    // 728 keeps its width and gets height 728 - 48 = 680.
    const int width = std::min(options.width, usableWidth - frameWidth);
    const int height = std::min(options.height, usableHeight - frameHeight);
    if (width == options.width && height == options.height) return false;
    options.width = width;
    options.height = height;
    return true;
}

void RegisterPresentationLibraries() {
    RegisterRenderLibrary();
    RegisterUiLibrary();
    RegisterCameraLibrary();
}

bool StartPlatform(Engine& engine, PlatformOptions& options, bool headless, std::string& error) {
    if (!options.window.empty() && !ParseWindowSize(options.window, options, error)) return false;
    if (headless && (options.offscreen || !options.screenshot.empty())) {
        error = "--offscreen and --screenshot need video; leave out --headless";
        return false;
    }
    RegisterPresentationLibraries();
    EventSystem::Install(engine);
    CameraBrain::Install(engine);
    if (headless) {
        // Without video the screen is 1080 x 1920 unless a size is asked for.
        if (!options.window.empty()) Screen::SetSize(options.width, options.height);
        return true;
    }
    if (!options.offscreen && !DisplayAvailable()) {
        // Without a display SDL would pick its offscreen driver by itself and run with nothing to see.
        if (!options.bounded) {
            error = "no display: pass --frames N or --seconds S to render offscreen, or --headless for no video";
            return false;
        }
        Log::Info("No display here: rendering offscreen");
        options.offscreen = true;
    }
    std::shared_ptr<Platform> platform = Platform::Create(options, error);
    if (!platform) return false;
    engine.AddSubsystem(platform);
    engine.AddSubsystem(platform->RendererPtr());
    Platform* raw = platform.get();
    // The clock holds a plain pointer, so the platform added above must live for as long as the
    // engine calls it.
    engine.SetFrameClock([raw] { return raw->FrameSeconds(); });
    return true;
}

bool FinishPlatform(Engine& engine, const PlatformOptions& options, std::string& error) {
    Platform* platform = engine.GetSubsystem<Platform>();
    // A mean time per frame needs an interval between two presented frames, so a run of one frame
    // logs nothing.
    if (platform && platform->PresentedFrames() > 1) {
        char line[160];
        std::snprintf(line, sizeof line, "Video: %ld frames, %.2f ms a frame on average, %d draw calls in the last frame",
                      platform->PresentedFrames(), platform->MeanFrameSeconds() * 1000.0,
                      platform->GetRenderer().DrawCalls());
        Log::Info(line);
    }
    if (options.screenshot.empty()) return true;
    if (platform) {
        // The final state is drawn once more (no clock advances, no input edges) and read back
        // before any swap, rather than reading back every frame of the run.
        for (auto& subsystem : engine.Subsystems()) subsystem->Render();
        // A second pass over the subsystems, so the interface is drawn after the whole scene and
        // lies on top of it.
        for (auto& subsystem : engine.Subsystems()) subsystem->RenderGui();
        platform->CaptureNow();
    }
    if (!platform || !platform->WriteScreenshot(options.screenshot)) {
        error = "cannot write the screenshot '" + options.screenshot + "'";
        return false;
    }
    return true;
}

}  // namespace runtime
