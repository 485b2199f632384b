/*
 * Registers the tutorial hint under the string name by which the type registry finds it.
 */
#include "game/tutorial/TutorialLibrary.h"

#include "game/tutorial/TutorialHint.h"
#include "runtime/assets/TypeRegistry.h"

namespace Main::Tutorial {

void RegisterTutorialLibrary() { runtime::TypeRegistry::Get().Register<TutorialHint>("TutorialHint"); }

}  // namespace Main::Tutorial
