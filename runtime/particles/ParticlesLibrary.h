#pragma once

namespace runtime {

// Registers the particle types with the type registry: ParticleEmitter.
void RegisterParticlesLibrary();

}  // namespace runtime
