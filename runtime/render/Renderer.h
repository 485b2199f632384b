#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/render/ParticleQuad.h"

namespace runtime {

// Draws the scene (lit meshes with one directional shadow), then the submitted screen-space lists
// (the user interface), then the immediate-mode GUI, with OpenGL ES 3.0. Needs a current GL context;
// headless runs have no renderer at all.
class Renderer : public Subsystem {
public:
    Renderer();
    ~Renderer() override;

    // Runs after the other subsystems in every phase, so the interface and the GUI pass are ready.
    int Order() const override { return 1100; }
    void Render() override;
    void RenderGui() override;

    // Adds a screen-space list to draw over the scene this frame (the list is copied).
    void Submit(const DrawList2D& list);
    // Adds particles to draw this frame after the scene's meshes, blended and without writing depth,
    // in one instanced draw call (the quads are copied).
    void SubmitParticles(const ParticleQuad* quads, size_t count, ParticleShape shape);
    // Draw calls issued in the last finished frame (scene, shadow, interface and GUI).
    int DrawCalls() const { return m_LastDrawCalls; }
    // Triangles drawn in the last finished frame.
    int64_t Triangles() const { return m_LastTriangles; }
    // Shadow map side in texels.
    void SetShadowMapSize(int size);
    // Waits until the GPU has finished every command issued (measurements).
    void Finish() const;
    // The current back buffer as RGBA8 rows, top row first.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    int m_DrawCalls = 0;
    int m_LastDrawCalls = 0;
    int64_t m_Triangles = 0;
    int64_t m_LastTriangles = 0;
};

}  // namespace runtime
