#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/particles/ParticleSettings.h"
#include "runtime/render/ParticleQuad.h"

namespace runtime {

// Emits particles from its object and simulates them on the CPU in world space, with a random
// sequence of its own seeded from the effects' side of the random generator when it starts, so a
// run with one seed replays the same particles. The particle system steps and draws every enabled
// emitter; an emitter that has finished destroys its object unless told otherwise.
class ParticleEmitter : public Component {
public:
    // One live particle.
    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        glm::vec4 color{1.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 0.f;
        float angle = 0.f;
        float spin = 0.f;
        float phase = 0.f;
        // Width at the end of its life, as a fraction of its start.
        float endSize = 1.f;
        // Seconds it has tumbled (it stops on the floor).
        float tumbled = 0.f;
        bool landed = false;
    };

    void VisitFields(FieldVisitor& v) override;
    // Joins the particle system; with playOnAwake the first time, it starts playing at the next step.
    void OnEnable() override;
    // Leaves the particle system (a disabled emitter neither moves nor draws).
    void OnDisable() override;

    // Starts over: no particles, a fresh seed, the flash and the burst at once, emission for the
    // duration.
    void Play();
    // Stops emitting; the particles alive live out their lives.
    void Stop();
    // Emits count particles now (within maxParticles).
    void Emit(int count);
    // True while emitting.
    bool IsEmitting() const { return m_Emitting; }
    // True once it has played and has neither emission nor particles left.
    bool IsFinished() const { return m_Played && !m_Emitting && m_Particles.empty(); }
    // The live particles.
    const std::vector<Particle>& Particles() const { return m_Particles; }

    // Advances emission and particles by seconds of game time (the particle system's step).
    void Simulate(float seconds);
    // Appends the quads that draw the live particles.
    void AppendQuads(std::vector<ParticleQuad>& out) const;

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

private:
    // Emits count particles spread along the way from `from` to the emitter's position.
    void EmitAlong(int count, const glm::vec3& from);
    float Uniform();
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * Uniform(); }
    glm::vec3 StartVelocity();
    glm::vec3 StartPosition();

    ParticleSettings _settings;
    std::vector<Particle> m_Particles;
    uint64_t m_Random = 0;
    float m_Time = 0.f;
    float m_Owed = 0.f;
    glm::vec3 m_LastPosition{0.f};
    float m_FloorY = 0.f;
    bool m_Emitting = false;
    bool m_Played = false;
    bool m_PlayPending = false;
};

}  // namespace runtime
