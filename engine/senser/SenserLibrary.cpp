/*
 * Registers the switch asset and its service under the string names by which files refer to them.
 */
#include "engine/senser/SenserLibrary.h"

#include "engine/senser/Senser.h"
#include "engine/senser/SenserInfo.h"
#include "runtime/assets/TypeRegistry.h"

namespace Engine {

void RegisterSenserLibrary() {
    auto& registry = runtime::TypeRegistry::Get();
    registry.Register<SenserInfo>("SenserInfo");
    registry.Register<Senser>("Senser");
}

}  // namespace Engine
