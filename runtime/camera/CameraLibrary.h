#pragma once

namespace runtime {

// Registers the virtual camera component types with the type registry.
void RegisterCameraLibrary();

}  // namespace runtime
