#pragma once

namespace runtime {

// Registers the animator component and the animator asset under their file names.
void RegisterAnimLibrary();

}  // namespace runtime
