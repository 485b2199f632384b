#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace runtime {
class GameObject;
}

// A named object of the level and the world points that stand for it on screen.
struct PlayfieldItem {
    std::string name;
    std::vector<glm::vec3> points;
};

// The parts of the loaded level the player must see to play it, found by what they are (so every
// level, present and future, is covered alike): the runner's path, rope obstacles and the posts
// their ropes hang from, boxes and end points, and every enemy at every place the start shuffle may
// put it, so that what is asked of a level is the same on every load whatever the shuffle drew.
class Playfield {
public:
    // Height of a character's head over its feet (the runner and the enemies).
    static constexpr float kCharacterHeight = 1.8f;

    // The objects the player taps: rope obstacles, boxes, end points.
    static std::vector<runtime::GameObject*> TapObjects();
    // The world centre of an object's collider (its own place without one).
    static glm::vec3 ColliderCentre(const runtime::GameObject& object);
    // The eight world corners of the box around an object's collider (a unit cube without one).
    static std::vector<glm::vec3> ColliderCorners(const runtime::GameObject& object);
    // The objects the player taps, each by the centre of its collider.
    static std::vector<PlayfieldItem> TapTargets();
    // Every enemy by the centre of its body at each place it may start at.
    static std::vector<PlayfieldItem> EnemyPlaces();
    // Every point the view must hold: the path's way-points at the feet and the head, the corners
    // of the tap targets' colliders, both ends of every rope, every place an enemy may start at, at the feet and the head.
    static std::vector<glm::vec3> Points();
};
