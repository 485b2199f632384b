#pragma once

namespace apps {

// Registers the integration layer's asset and component types by their file names.
void RegisterAppsLibrary();

}  // namespace apps
