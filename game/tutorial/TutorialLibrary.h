#pragma once

namespace Main::Tutorial {

// Registers the tutorial's component types by name.
void RegisterTutorialLibrary();

}  // namespace Main::Tutorial
