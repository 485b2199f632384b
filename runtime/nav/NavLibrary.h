#pragma once

namespace runtime {

// Registers the navigation components under their file names.
void RegisterNavLibrary();

}  // namespace runtime
