#pragma once

namespace apps {

// Registers the integration layer's asset and component types by their file names, its ad
// providers, and the reset of its process-wide state (runtime::ProcessState).
void RegisterAppsLibrary();
// Registers the built-in ad providers by name: "Simulator", "Debug" and "Non" (part of the above).
void RegisterAdProviders();

}  // namespace apps
