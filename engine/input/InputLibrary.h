#pragma once

namespace Engine {

// Registers the pointer input component types with the type registry.
void RegisterInputLibrary();

}  // namespace Engine
