/*
 * Makes the camera controller known to the type registry under the string "CamerasController".
 */
#include "engine/camera/CameraLibrary.h"

#include "engine/camera/CamerasController.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterCameraLibrary() { runtime::TypeRegistry::Get().Register<CamerasController>("CamerasController"); }

}  // namespace Engine
