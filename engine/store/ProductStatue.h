#pragma once

namespace Engine {

// The state of a product in its store.
enum class ProductStatue { Non = -1, Selected = 0, Bought = 1, ForBuy = 2 };

}  // namespace Engine
