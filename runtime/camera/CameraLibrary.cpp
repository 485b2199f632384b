/*
 * Registers the two camera components under their type names; CameraBrain is a subsystem and is
 * added through Install instead.
 */
#include "runtime/camera/CameraLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/camera/VirtualCamera.h"

namespace runtime {

void RegisterCameraLibrary() {
    TypeRegistry::Get().Register<VirtualCamera>("VirtualCamera");
    TypeRegistry::Get().Register<CameraBrainSettings>("CameraBrainSettings");
}

}  // namespace runtime
