#pragma once

namespace Main::Level {

// What a level gives the player to move: rope obstacles, boxes, both, or nothing.
enum class LevelKind { None = 0, Ropes = 1, Boxes = 2, RopesAndBoxes = 3 };

}  // namespace Main::Level
