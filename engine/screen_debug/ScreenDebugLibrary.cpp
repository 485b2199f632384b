/*
 * Registers the frame rate overlay component under the name that creates it from files.
 */
#include "engine/screen_debug/ScreenDebugLibrary.h"

#include "engine/screen_debug/FPSDisplay.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterScreenDebugLibrary() { runtime::TypeRegistry::Get().Register<FPSDisplay>("FPSDisplay"); }

}  // namespace Engine
