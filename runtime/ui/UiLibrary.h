#pragma once

namespace runtime {

// Registers the user-interface component types with the type registry.
void RegisterUiLibrary();

}  // namespace runtime
