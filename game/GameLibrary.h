#pragma once

// Registers every component and data asset type of the game under its file name, with the
// framework and runtime types its files use.
void RegisterGameLibrary();
