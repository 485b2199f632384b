#pragma once

namespace runtime {

// Registers the rope component types by their file names.
void RegisterRopeLibrary();

}  // namespace runtime
