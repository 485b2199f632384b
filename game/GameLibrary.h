#pragma once

// Registers every component and data asset type of the game under its file name.
void RegisterGameLibrary();
