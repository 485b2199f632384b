/*
 * Registers InputSystem under the name "InputSystem", tying that text to the component type.
 */
#include "engine/input/InputLibrary.h"

#include "engine/input/InputSystem.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterInputLibrary() { runtime::TypeRegistry::Get().Register<InputSystem>("InputSystem"); }

}  // namespace Engine
