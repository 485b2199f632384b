#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "runtime/app/Subsystem.h"

struct ImDrawData;

namespace runtime {

// The immediate-mode GUI pass on Dear ImGui: feeds it the pointer, calls OnGUI on every enabled
// component and keeps the resulting draw lists for the renderer. Runs without a renderer.
class ImGuiLayer : public Subsystem {
public:
    ImGuiLayer();
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Late in the phase, so the GUI sits on top of the scene.
    int Order() const override { return 1000; }
    // Runs the pass.
    void RenderGui() override;

    // The draw lists of the last pass (null before the first).
    ImDrawData* DrawData() const;
    // True when a box, button or window of the last pass lies under the screen point and the
    // component that drew it is still active: a press there is the GUI's. Asked with the position
    // of the press itself, so a pointer that jumps (a touch) is judged where it lands.
    bool WantsPointerAt(glm::vec2 point) const;
    // The pass running now, or null.
    static ImGuiLayer* Current();
    // Sends following draw calls of this pass behind (0) or in front (1).
    void UseChannel(int channel);
    // Adds drawing done in every pass after the components' (engine services: messages, tools);
    // returns its token.
    int AddOverlay(std::function<void()> draw);
    void RemoveOverlay(int token);
    // Marks a screen area of this pass as the GUI's for the pointer, on behalf of the component
    // being drawn (or of an overlay, while the overlay keeps covering it).
    void CoverArea(float x, float y, float width, float height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace runtime
