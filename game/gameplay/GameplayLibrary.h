#pragma once

// Registers the gameplay component types (runner, enemies, ropes and boxes) by their file names.
void RegisterGameplayLibrary();
