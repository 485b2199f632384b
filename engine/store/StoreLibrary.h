#pragma once

namespace Engine {

// Registers the store types that files may name (StoreInfo, Store).
void RegisterStoreLibrary();

}  // namespace Engine
