/*
 * Simulates particles on the CPU and turns them into quads. Play resets the state and emits the
 * burst; Simulate then emits what is due for time and distance, moves and ages the particles and
 * removes expired ones, and AppendQuads derives the look from age without changing anything.
 * m_LastPosition links the steps, so that particles of a moving emitter are spread along its way.
 * Random values come from m_Random, which Play seeds anew.
 */
#include "runtime/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

namespace runtime {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDegrees = kTwoPi / 360.f;
}  // namespace

void ParticleEmitter::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    _settings.VisitFields(v);
}

void ParticleEmitter::OnEnable() {
    if (Engine* engine = Engine::Current()) ParticleSystem::Ensure(*engine).Add(this);
    // Played at the next step rather than now: whoever made the object places it first.
    if (_settings.playOnAwake && !m_Played) m_PlayPending = true;
}

// Looks the system up without creating it. Particles and timers stay, so enabling again carries on
// from the same state.
void ParticleEmitter::OnDisable() {
    if (Engine* engine = Engine::Current())
        if (auto* system = engine->GetSubsystem<ParticleSystem>()) system->Remove(this);
}

// Restarts from nothing, dropping live particles. Clearing m_PlayPending first keeps the next
// Simulate from playing a second time. The floor height is fixed here and does not follow the
// emitter later.
void ParticleEmitter::Play() {
    m_PlayPending = false;
    m_Particles.clear();
    m_Random = Random::EffectSeed();
    m_Time = 0.f;
    m_Owed = 0.f;
    m_Played = true;
    m_Emitting = true;
    m_LastPosition = GetTransform().GetPosition();
    m_FloorY = m_LastPosition.y + _settings.floorHeight;
    // The flash ignores maxParticles but takes up a place: with a limit of 20, a burst of 20 then
    // makes 19.
    if (_settings.flashSize > 0.f) {
        Particle flash;
        flash.position = m_LastPosition;
        flash.lifetime = _settings.flashSeconds;
        flash.size = _settings.flashSize;
        flash.color = _settings.flashColor;
        flash.endSize = 1.6f;
        m_Particles.push_back(flash);
    }
    Emit(_settings.burst);
    // A burst alone has nothing more to emit.
    if (!_settings.looping && !(_settings.duration > 0.f)) m_Emitting = false;
}

// Live particles still finish their lives.
void ParticleEmitter::Stop() { m_Emitting = false; }

void ParticleEmitter::Emit(int count) { EmitAlong(count, GetTransform().GetPosition()); }

float ParticleEmitter::Uniform() { return Random::NextUnit(m_Random); }

glm::vec3 ParticleEmitter::StartPosition() {
    switch (_settings.volume) {
        case EmitVolume::Sphere: {
            // Rejection keeps the points uniform inside the ball.
            for (int tries = 0; tries < 8; ++tries) {
                // About half of the cube's points fall in the ball, so eight misses in a row are
                // rare (about 1 in 380); the centre is used then.
                glm::vec3 p(Uniform() * 2.f - 1.f, Uniform() * 2.f - 1.f, Uniform() * 2.f - 1.f);
                if (glm::dot(p, p) <= 1.f) return p * _settings.volumeSize.x;
            }
            return glm::vec3(0.f);
        }
        case EmitVolume::Box:
            // Sizes are full side lengths: 4 gives offsets from -2 to 2, turned with the object.
            return GetTransform().GetRotation() *
                   (glm::vec3(Uniform() - 0.5f, Uniform() - 0.5f, Uniform() - 0.5f) * _settings.volumeSize);
        case EmitVolume::Point: break;
    }
    return glm::vec3(0.f);
}

glm::vec3 ParticleEmitter::StartVelocity() {
    glm::vec3 axis = _settings.direction;
    axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(GetTransform().GetRotation() * axis) : glm::vec3(0.f, 1.f, 0.f);
    // A direction inside the cone: cosines uniform between cos(spread) and 1, any turn about the axis.
    const float cosSpread = std::cos(_settings.spread * kDegrees);
    // Spread is the angle from the axis to the cone's edge. At 60 degrees cosSpread is 0.5, and a
    // draw of 0.5 gives z = 0.75 and r = 0.66.
    const float z = cosSpread + (1.f - cosSpread) * Uniform();
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    const float turn = kTwoPi * Uniform();
    // The helper must not be nearly parallel to the axis, or the cross product would be close to
    // zero and could not be normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 w = glm::cross(axis, u);
    const glm::vec3 direction = axis * z + (u * std::cos(turn) + w * std::sin(turn)) * r;
    return direction * Between(_settings.speed);
}

void ParticleEmitter::EmitAlong(int count, const glm::vec3& from) {
    const glm::vec3 to = GetTransform().GetPosition();
    const size_t most = static_cast<size_t>(std::max(0, _settings.maxParticles));
    const size_t room = m_Particles.size() < most ? most - m_Particles.size() : 0;
    // Particles beyond the limit are dropped, not owed to a later step.
    const size_t made = std::min(room, static_cast<size_t>(std::max(0, count)));
    for (size_t i = 0; i < made; ++i) {
        Particle particle;
        // Four particles land at 0.25, 0.5, 0.75 and 1 of the way. The start is left out because
        // the step before ended there.
        const float along = made > 1 ? static_cast<float>(i + 1) / static_cast<float>(made) : 1.f;
        particle.position = from + (to - from) * along + StartPosition();
        particle.velocity = StartVelocity();
        particle.lifetime = Between(_settings.lifetime);
        particle.size = Between(_settings.size);
        particle.angle = kTwoPi * Uniform();
        particle.spin = Between(_settings.spin) * kDegrees;
        particle.phase = kTwoPi * Uniform();
        particle.endSize = _settings.endSize;
        const std::vector<glm::vec4>& colors = _settings.colors;
        if (!colors.empty())
            particle.color = colors[std::min(colors.size() - 1, static_cast<size_t>(Uniform() * static_cast<float>(colors.size())))];
        m_Particles.push_back(particle);
    }
}

void ParticleEmitter::Simulate(float seconds) {
    if (!(seconds > 0.f)) return;
    if (m_PlayPending) Play();
    const glm::vec3 position = GetTransform().GetPosition();
    if (m_Emitting) {
        m_Time += seconds;
        const float moved = glm::length(position - m_LastPosition);
        // The fraction carries over, so low rates work at any frame rate: 30 per second at 0.016 s
        // adds 0.48, and the third step reaches 1.44, emits one and keeps 0.44.
        m_Owed += _settings.rate * seconds + _settings.ratePerUnit * moved;
        const int due = static_cast<int>(m_Owed);
        m_Owed -= static_cast<float>(due);
        if (due > 0) EmitAlong(due, m_LastPosition);
        if (m_Time >= _settings.duration) {
            if (_settings.looping && _settings.duration > 0.f) {
                // Keeps the overshoot so loops do not drift: 2.03 s of a 2 s duration restarts at
                // 0.03.
                m_Time = std::fmod(m_Time, _settings.duration);
                Emit(_settings.burst);
            } else {
                m_Emitting = false;
            }
        }
    }
    // Has to follow the emission above, which still needs the old position.
    m_LastPosition = position;
    // The exponential makes drag independent of step length: two steps of 0.01 s damp as much as
    // one of 0.02 s.
    const float keep = std::exp(-_settings.drag * seconds);
    for (Particle& particle : m_Particles) {
        particle.age += seconds;
        // A landed particle keeps ageing but no longer moves, spins or flutters.
        if (particle.landed) continue;
        particle.tumbled += seconds;
        particle.velocity = (particle.velocity + _settings.gravity * seconds) * keep;
        particle.position += particle.velocity * seconds;
        particle.angle += particle.spin * seconds;
        // A quad facing the camera reaches half its width below its centre: it rests on its edge.
        const float rest = m_FloorY + 0.5f * particle.size;
        if (_settings.floor && particle.position.y < rest) {
            particle.position.y = rest;
            particle.landed = true;
        }
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleEmitter::AppendQuads(std::vector<ParticleQuad>& out) const {
    for (const Particle& particle : m_Particles) {
        const float t = std::clamp(particle.age / particle.lifetime, 0.f, 1.f);
        ParticleQuad quad;
        quad.position = particle.position;
        // Size 2 with endSize 0.5 is 1.5 halfway through life.
        quad.size = particle.size * (1.f + (particle.endSize - 1.f) * t);
        const glm::vec4 end = particle.color * _settings.endColor;
        quad.color = particle.color + (end - particle.color) * t;
        // Alpha holds until the last fadeOut share of life: with 0.25 it starts to change at t =
        // 0.75 and is halfway at 0.875. This replaces the alpha blended above.
        const float fade = std::clamp((t - (1.f - _settings.fadeOut)) / _settings.fadeOut, 0.f, 1.f);
        quad.color.a = particle.color.a + (end.a - particle.color.a) * fade;
        quad.angle = particle.angle;
        quad.aspect = 1.f;
        // The quad narrows and widens as if tumbling, from its own phase; the minimum of 0.15
        // keeps it from vanishing edge-on.
        if (_settings.flutter > 0.f)
            quad.aspect = std::max(0.15f, std::abs(std::cos(kTwoPi * _settings.flutter * particle.tumbled + particle.phase)));
        out.push_back(quad);
    }
}

}  // namespace runtime
