#pragma once

#include <string>

namespace runtime {
class Engine;
}

namespace Main::Editor {

// What the command line asks of the developer tools.
struct DeveloperOptions {
    // Live reload of the assets folder (--watch).
    bool watch = false;
    // Level index to open in the editor (--edit N); -1 for none.
    int edit = -1;
    // Level index played in testing mode (--level N), kept through live reloads; -1 for none.
    int level = -1;
    // A window or an offscreen surface: the editor's key works.
    bool windowed = false;
    // The running game's executable: the editor replays winning scripts in child runs of it.
    std::string executable;
};

// Installs live reload and the level editor as the command line asks.
class DeveloperTools {
public:
    // False with a message when an option cannot be honoured (a level index outside the group).
    static bool Install(runtime::Engine& engine, const DeveloperOptions& options, std::string& error);
};

}  // namespace Main::Editor
