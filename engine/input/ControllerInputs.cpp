#include "engine/input/ControllerInputs.h"

namespace Engine {

bool ControllerInputs::s_EnableInputs = false;

}  // namespace Engine
