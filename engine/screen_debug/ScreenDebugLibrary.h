#pragma once

namespace Engine {

// Registers the debug overlay component types with the type registry.
void RegisterScreenDebugLibrary();

}  // namespace Engine
