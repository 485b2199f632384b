/*
 * Binds the ParticleEmitter class to its name in the shared TypeRegistry.
 */
#include "runtime/particles/ParticlesLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/particles/ParticleEmitter.h"

namespace runtime {

void RegisterParticlesLibrary() { TypeRegistry::Get().Register<ParticleEmitter>("ParticleEmitter"); }

}  // namespace runtime
