#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Main::Checker {

// Plays each level of the shipped group headless as "--level N" would, up to the moment before the
// start button, and checks it.
class LevelsCheck {
public:
    // The problems of one level index: load errors and what LevelChecker finds.
    static std::vector<std::string> CheckLevel(int index);
    // Prints "level <index>: ok" or "level <index>: <problems>" per level; 0 when every level is ok.
    static int Run(std::ostream& out);
};

}  // namespace Main::Checker
