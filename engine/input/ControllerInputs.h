#pragma once

namespace Engine {

// The framework's pointer input queries and the global input switch they obey.
class ControllerInputs {
public:
    // The global input switch: pointer input counts only while it is on. Not saved.
    static bool s_EnableInputs;
};

}  // namespace Engine
