#pragma once

namespace runtime {

// Registers the render component and asset types with the type registry.
void RegisterRenderLibrary();

}  // namespace runtime
