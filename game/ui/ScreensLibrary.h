#pragma once

// Registers the game's screen types and the operations their buttons bind to.
void RegisterScreensLibrary();
