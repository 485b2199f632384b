/*
 * Registers SceneLoaderComponent in the shared TypeRegistry under its own name, which must happen
 * before that name is looked up.
 */
#include "runtime/app/CoreLibrary.h"

#include "runtime/app/SceneLoaderComponent.h"
#include "runtime/assets/TypeRegistry.h"

namespace runtime {

void RegisterCoreLibrary() {
    TypeRegistry& registry = TypeRegistry::Get();
    registry.Register<SceneLoaderComponent>("SceneLoaderComponent");
}

}  // namespace runtime
