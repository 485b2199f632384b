#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "runtime/app/Engine.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/PlatformOptions.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/EventSystem.h"

namespace offscreen_test {

struct Pixel {
    int r, g, b;
};

// An offscreen window whose frames are captured, with its renderer and an event system, added to
// an engine; null with the reason when this machine has no offscreen GL.
inline std::shared_ptr<runtime::Platform> StartOffscreen(runtime::Engine& engine, std::string& error) {
    runtime::PlatformOptions options;
    options.offscreen = true;
    auto platform = runtime::Platform::Create(options, error);
    if (!platform) return nullptr;
    platform->SetCaptureFrames(true);
    engine.AddSubsystem(platform);
    engine.AddSubsystem(platform->RendererPtr());
    runtime::EventSystem::Install(engine);
    return platform;
}

// A pixel of the last captured frame, origin top left.
inline Pixel At(const runtime::Platform& platform, glm::vec2 p) {
    const auto& px = platform.CapturedPixels();
    size_t i = (size_t(p.y) * platform.CapturedWidth() + size_t(p.x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// The pixel where the camera sees a world point.
inline Pixel AtWorld(const runtime::Platform& platform, const runtime::Camera& camera, glm::vec3 world) {
    glm::vec3 s = camera.WorldToScreenPoint(world);
    return At(platform, {s.x, s.y});
}

}  // namespace offscreen_test
