#include "runtime/particles/ParticleSystem.h"

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/particles/ParticleEmitter.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

ParticleSystem& ParticleSystem::Ensure(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<ParticleSystem>()) return *existing;
    auto system = std::make_shared<ParticleSystem>();
    ParticleSystem& ref = *system;
    engine.AddSubsystem(std::move(system));
    return ref;
}

void ParticleSystem::Add(ParticleEmitter* emitter) {
    if (emitter && std::find(m_Emitters.begin(), m_Emitters.end(), emitter) == m_Emitters.end())
        m_Emitters.push_back(emitter);
}

void ParticleSystem::Remove(ParticleEmitter* emitter) { std::erase(m_Emitters, emitter); }

size_t ParticleSystem::ParticleCount() const {
    size_t count = 0;
    for (const ParticleEmitter* emitter : m_Emitters) count += emitter->Particles().size();
    return count;
}

void ParticleSystem::AfterUpdate(float deltaTime) {
    // Destroying an object disables its emitter only at the end of the frame; the copy keeps the
    // walk safe from emitters that leave or join meanwhile.
    const std::vector<ParticleEmitter*> emitters = m_Emitters;
    for (ParticleEmitter* emitter : emitters) {
        if (!emitter->IsActiveAndEnabled()) continue;
        emitter->Simulate(deltaTime);
        if (emitter->IsFinished() && emitter->Settings().destroyWhenDone) Object::Destroy(&emitter->GetGameObject());
    }
}

void ParticleSystem::Render() {
    // Subsystems only join an engine; the renderer is looked for again only when one has.
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    if (engine->Subsystems().size() != m_SubsystemsSeen) {
        m_SubsystemsSeen = engine->Subsystems().size();
        m_Renderer = engine->GetSubsystem<Renderer>();
    }
    Renderer* renderer = m_Renderer;
    if (renderer == nullptr) return;
    for (const ParticleEmitter* emitter : m_Emitters) {
        if (emitter->Particles().empty() || !emitter->IsActiveAndEnabled()) continue;
        m_Quads.clear();
        emitter->AppendQuads(m_Quads);
        renderer->SubmitParticles(m_Quads.data(), m_Quads.size(), emitter->Settings().shape);
    }
}

}  // namespace runtime
