#pragma once

namespace runtime {

// Registers the core's own component and asset types .
void RegisterCoreLibrary();

}  // namespace runtime
