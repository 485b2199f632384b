#pragma once

namespace Engine {

// Registers the camera view component types with the type registry.
void RegisterCameraLibrary();

}  // namespace Engine
