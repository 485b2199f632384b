#pragma once

namespace Main::Samples {

// Registers the sample components and the operations their buttons bind to.
void RegisterSamplesLibrary();

}  // namespace Main::Samples
