#pragma once

#include <string>
#include <vector>

namespace Main::Checker {

// Checks the level loaded in the current engine (created, not started, navigation mesh built)
// against the rules every playable level keeps.
class LevelChecker {
public:
    // Length of path at the runner's start that must be free of colliders and ropes.
    static constexpr float kStartClearance = 2.f;
    // Path the runner still has to run after crossing the finish line.
    static constexpr float kRunOut = 0.5f;

    // The problems found, in a stable order; empty when the level is sound.
    static std::vector<std::string> Check();

    // One screen size the level is looked at on.
    struct Screen {
        int width;
        int height;
    };
    // Phone shapes from 9:16 to 21:9 and a 4:3 tablet.
    static const std::vector<Screen>& Screens();
    // What the player could not reach on the current screen, as the main camera shows the level
    // before it starts: a tap target (by its collider's centre) or an enemy's start place (its
    // body's centre) off screen or under the top bar or the banner. Appended to findings, one entry
    // per object and problem, each naming the screen.
    static void CheckVisibility(std::vector<std::pair<std::string, std::string>>& findings);
    // What a finger could not tap on the current screen: a tap target whose area shows less than
    // the minimum size across (cut by the screen's edges, the top bar or the banner), or whose
    // centre another target's area takes. Appended to findings like CheckVisibility's.
    static void CheckTaps(std::vector<std::pair<std::string, std::string>>& findings);
    // What the menu gets wrong on the current screen: no level number on its card, or its card or
    // START over the runner. Appended to findings like CheckVisibility's.
    static void CheckMenu(std::vector<std::pair<std::string, std::string>>& findings);
    // The smallest tap area on the current screen, in pixels across (its shorter side), as the
    // main camera shows the level; 0 without targets.
    static float SmallestTapArea();
    // Joins visibility findings gathered over several screens into one problem per object and kind
    // ("BoxB is off screen at 1080x2400 and 1080x2520"), in the order first found.
    static std::vector<std::string> JoinByScreen(const std::vector<std::pair<std::string, std::string>>& findings);
};

}  // namespace Main::Checker
