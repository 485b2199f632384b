#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Subsystem.h"

namespace runtime {

class Renderer;
struct PlatformOptions;

// The SDL window with its OpenGL ES 3.0 context, and the event pump that feeds runtime::Input,
// the screen size, quit and the application's pause and resume.
class Platform : public Subsystem {
public:
    // Opens the window (or the offscreen surface); null with a message on failure.
    static std::shared_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
    ~Platform() override;

    // Events come first and the frame is presented last.
    int Order() const override { return -1000; }
    void PollEvents() override;
    void EndFrame() override;
    void ApplicationPause(bool paused) override;

    // Keeps a copy of every presented frame so that the last one can be saved.
    void SetCaptureFrames(bool capture) { m_Capture = capture; }
    // Reads the current back buffer into the captured frame.
    void CaptureNow();
    // Writes the last presented frame as PNG; false when none was captured or the file fails.
    bool WriteScreenshot(const std::string& path) const;
    // The last captured frame, RGBA8 top row first.
    const std::vector<uint8_t>& CapturedPixels() const { return m_Pixels; }
    int CapturedWidth() const { return m_PixelsWidth; }
    int CapturedHeight() const { return m_PixelsHeight; }
    // The renderer drawing into this window.
    Renderer& GetRenderer() const { return *m_Renderer; }
    const std::shared_ptr<Renderer>& RendererPtr() const { return m_Renderer; }
    // Seconds since the previous call (the engine's frame clock).
    double FrameSeconds();
    // Frames presented so far.
    long PresentedFrames() const { return m_Frames; }
    // Mean real seconds per frame since the first frame was presented.
    double MeanFrameSeconds() const;
    // Tells whether a finger of a touch device is still down (SDL's touch state by default;
    // events pushed by tests leave that state empty).
    using FingerHeld = std::function<bool(int64_t device, int64_t finger)>;
    void SetFingerHeld(FingerHeld query) { m_FingerHeld = std::move(query); }

private:
    Platform() = default;
    void UpdateScreenSize();
    void SetPaused(bool paused);
    void ApplySleepTimeout();
    // Ends the press of the finger or mouse button in progress, unclicked.
    void CancelPress();
    static bool SdlFingerHeld(int64_t device, int64_t finger);

    void* m_Window = nullptr;
    void* m_Context = nullptr;
    std::shared_ptr<Renderer> m_Renderer;
    bool m_Capture = false;
    std::vector<uint8_t> m_Pixels;
    int m_PixelsWidth = 0;
    int m_PixelsHeight = 0;
    int64_t m_TouchFinger = -1;
    int64_t m_TouchDevice = 0;
    bool m_MouseHeld = false;
    FingerHeld m_FingerHeld = SdlFingerHeld;
    bool m_Paused = false;
    int m_AppliedSleepTimeout = std::numeric_limits<int>::min();
    uint64_t m_LastCounter = 0;
    uint64_t m_FirstPresent = 0;
    uint64_t m_LastPresent = 0;
    long m_Frames = 0;
};

}  // namespace runtime
