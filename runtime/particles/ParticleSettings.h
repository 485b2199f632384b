#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "runtime/assets/Serializable.h"
#include "runtime/render/ParticleQuad.h"

namespace runtime {

// Where an emitter's particles are born, around its position.
enum class EmitVolume {
    Point = 0,
    // Inside a sphere of radius volumeSize.x.
    Sphere = 1,
    // Inside a box of extents volumeSize, turned with the emitter.
    Box = 2,
};

// What an emitter makes: how many particles, where, how they move, grow, turn and fade. Ranges
// are (min, max) pairs drawn per particle.
struct ParticleSettings : Serializable {
    void VisitFields(FieldVisitor& v) override;

    // Seconds the emitter emits its rates after it starts playing.
    float duration = 0.5f;
    // Emits again from the start once the duration is over (never finishes by itself).
    bool looping = false;
    // Most particles alive at once.
    int maxParticles = 64;
    // Particles emitted at once when it starts playing.
    int burst = 0;
    // Width of one bright particle that flashes at the emitter's position when it starts playing
    // and swells as it fades (a hit); 0: none. It counts towards maxParticles.
    float flashSize = 0.f;
    float flashSeconds = 0.15f;
    glm::vec4 flashColor{1.f, 1.f, 1.f, 0.9f};
    // Particles a second while emitting.
    float rate = 0.f;
    // Particles for each world unit the emitter moves while emitting (trails).
    float ratePerUnit = 0.f;
    // Seconds a particle lives.
    glm::vec2 lifetime{0.6f, 0.9f};
    // Starting speed in world units a second.
    glm::vec2 speed{2.f, 4.f};
    // Starting width in world units.
    glm::vec2 size{0.15f, 0.25f};
    // Width at the end of a particle's life, as a fraction of its start.
    float endSize = 0.3f;
    ParticleShape shape = ParticleShape::Disc;
    EmitVolume volume = EmitVolume::Point;
    glm::vec3 volumeSize{0.f};
    // Main direction of the starting velocity (turned with the emitter), and the half-angle in
    // degrees around it (180: any direction).
    glm::vec3 direction{0.f, 1.f, 0.f};
    float spread = 180.f;
    // Acceleration in world units a second squared.
    glm::vec3 gravity{0.f, -9.8f, 0.f};
    // Fraction of velocity lost each second (exponential).
    float drag = 1.f;
    // Starting colours; each particle takes one of them at random (white when empty).
    std::vector<glm::vec4> colors;
    // Multiplies the colour at the end of a particle's life (its alpha fades to endColor.a).
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    // Fraction of a particle's life, at its end, over which the alpha fades (1: the whole life).
    float fadeOut = 1.f;
    // Turning speed in degrees a second.
    glm::vec2 spin{0.f, 0.f};
    // Flips a second: the quad's height swings with the cosine, like confetti tumbling (0: none).
    float flutter = 0.f;
    // Particles come to rest on a level floor at floorHeight from the emitter's height when it
    // started playing (negative: below), instead of falling through the ground.
    bool floor = false;
    float floorHeight = 0.f;
    // Starts when the emitter is first enabled.
    bool playOnAwake = true;
    // Destroys the emitter's object once it has finished (no emission left, no particle alive).
    bool destroyWhenDone = true;
};

}  // namespace runtime
