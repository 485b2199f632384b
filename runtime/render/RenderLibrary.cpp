/*
 * Puts the render components and the material type into the type registry under string names, then
 * lets the glTF importer register its file types. It holds no state of its own and runs only when
 * the start-up code calls it.
 */
#include "runtime/render/RenderLibrary.h"

#include "runtime/assets/TypeRegistry.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GltfImport.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RopeRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"

namespace runtime {

void RegisterRenderLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<AmbientLight>("AmbientLight");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<RopeRenderer>("RopeRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<Material>("Material");
    GltfImport::RegisterFileTypes();
}

}  // namespace runtime
