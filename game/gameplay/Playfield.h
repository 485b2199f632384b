#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

// A named object of the level and the world points that stand for it on screen.
struct PlayfieldItem {
    std::string name;
    std::vector<glm::vec3> points;
};

// The parts of the loaded level the player must see to play it, found by what they are (so every
// level, present and future, is covered alike): the runner's path, rope obstacles and the posts
// their ropes hang from, boxes and end points, and every enemy where it stands. Asked before the
// level starts, the enemies stand at their start places (shuffled a little at every play).
class Playfield {
public:
    // Height of a character's head over its feet (the runner and the enemies).
    static constexpr float kCharacterHeight = 1.8f;

    // The objects the player taps (rope obstacles, boxes, end points), each by the centre of its
    // collider.
    static std::vector<PlayfieldItem> TapTargets();
    // Every enemy by the centre of its body.
    static std::vector<PlayfieldItem> EnemyPlaces();
    // Every point the view must hold: the path's way-points at the feet and the head, the corners
    // of the tap targets' colliders, both ends of every rope, every enemy at the feet and the head.
    static std::vector<glm::vec3> Points();
};
