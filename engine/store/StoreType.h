#pragma once

namespace Engine {

// The kind of a store.
enum class StoreType { Skin = 0 };

}  // namespace Engine
