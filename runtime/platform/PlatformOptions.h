#pragma once

#include <string>

namespace runtime {

class Engine;

// How the game is shown: a window, the offscreen driver, or nothing (headless).
struct PlatformOptions {
    // SDL's offscreen video driver (EGL, no display needed).
    bool offscreen = false;
    // Window size in pixels ("--window WxH"); portrait by default.
    int width = 540;
    int height = 960;
    // A PNG of the last frame is written here at the end of the run.
    std::string screenshot;
    // Raw "--window" text, parsed by ParseWindowSize.
    std::string window;
    // The run ends by itself (a frame or time limit), so it may render offscreen when no display exists.
    bool bounded = false;
    // A size nobody asked for (the editor's default): shrunk to the display's usable area so that
    // no panel falls off a small screen.
    bool fitToDisplay = false;
};

// Parses "WxH" into the options; false with a message for a malformed or out-of-range size.
bool ParseWindowSize(const std::string& text, PlatformOptions& options, std::string& error);
// Shrinks the window size to a usable display area (taskbars left out), keeping room for the
// window's frame; true when it changed.
bool FitWindowToArea(PlatformOptions& options, int usableWidth, int usableHeight);
// Whether a window can be shown: a display server is named, or SDL is told which video driver to use.
bool DisplayAvailable();
// Registers every presentation type (render, interface, virtual cameras) with the type registry.
void RegisterPresentationLibraries();
// Sets the engine up for showing and touching the game: the event system and the camera brain in
// every mode, and unless headless the window, the GL context and the renderer (headless runs take
// the window size as their screen size when one is given, and keep theirs otherwise). Without a
// display a bounded run renders offscreen. False with a message when the options are wrong, no
// display exists for an unbounded run, or no window or GL ES 3.0 context can be made.
bool StartPlatform(Engine& engine, PlatformOptions& options, bool headless, std::string& error);
// Ends the run: writes the screenshot if one was asked for. False with a message on failure.
bool FinishPlatform(Engine& engine, const PlatformOptions& options, std::string& error);

}  // namespace runtime
