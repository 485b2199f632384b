#pragma once

#include <cstddef>
#include <vector>

#include "runtime/app/Subsystem.h"
#include "runtime/render/ParticleQuad.h"

namespace runtime {

class Engine;
class ParticleEmitter;
class Renderer;

// Steps every enabled emitter on game time after the per-frame callbacks (a paused game freezes
// them), removes the objects of emitters that have finished, and hands each emitter's particles to
// the renderer as one batch. Without a renderer (headless) nothing is drawn; the simulation is the
// same, so headless runs see the same particles.
class ParticleSystem final : public Subsystem {
public:
    // The engine's particle system, added to it when missing.
    static ParticleSystem& Ensure(Engine& engine);

    // Before the renderer, so that the batches are in when it draws.
    int Order() const override { return 1000; }
    void AfterUpdate(float deltaTime) override;
    void Render() override;

    // Emitters join while enabled.
    void Add(ParticleEmitter* emitter);
    void Remove(ParticleEmitter* emitter);
    // Enabled emitters, and their live particles.
    size_t EmitterCount() const { return m_Emitters.size(); }
    size_t ParticleCount() const;

private:
    std::vector<ParticleEmitter*> m_Emitters;
    std::vector<ParticleQuad> m_Quads;
    Renderer* m_Renderer = nullptr;
    size_t m_SubsystemsSeen = 0;
};

}  // namespace runtime
