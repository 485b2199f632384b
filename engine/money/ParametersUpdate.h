#pragma once

namespace Engine {

// The direction of a balance change.
enum class OperationType { Add = 0, Minus = 1 };

// What a balance change tells the subscribers.
struct ParametersUpdate {
    // Balance after the change.
    int total = 0;
    // The positive amount that was added or removed.
    int amount = 0;
    // Whether the amount was added or removed.
    OperationType operation = OperationType::Add;
};

}  // namespace Engine
