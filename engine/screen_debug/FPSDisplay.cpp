/*
 * Averages the unscaled frame time and draws it as a debug label in milliseconds and frames per
 * second.
 */
#include "engine/screen_debug/FPSDisplay.h"

#include <cstdio>

#include "engine/screen_debug/GUIDisplay.h"
#include "runtime/time/Time.h"

namespace Engine {

// Moves a tenth of the way to each new frame time, damping spikes.
void FPSDisplay::Update() { deltaTime += (runtime::Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Text() const {
    char text[64];
    float fps = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.f, fps);
    return text;
}

void FPSDisplay::OnGUI() { GUIDisplay::MakeLabel(Text(), 0); }

}  // namespace Engine
