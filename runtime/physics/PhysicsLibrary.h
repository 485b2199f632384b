#pragma once

namespace runtime {

// Registers the physics component and asset types by their file names.
void RegisterPhysicsLibrary();

}  // namespace runtime
