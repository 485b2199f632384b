#pragma once

// Registers the store screen's types, the skin product asset and the store buttons' operations.
void RegisterStoreScreensLibrary();
