#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace runtime {
class EditorModel;
class GameObject;
}  // namespace runtime

namespace Main::Editor {

// The gameplay objects a level author adds in the editor, made from the gameplay templates, and the
// deletes that take what depends on an object along.
class LevelPalette {
public:
    enum class Item { RopeObstacle, Box, EndPoint, EnemyGroup, WayPoint };

    struct Entry {
        Item item;
        const char* label;
    };
    // Every item, in menu order.
    static const std::vector<Entry>& Entries();

    // Adds an item standing on the ground at a point of the level, as one editor step, and selects
    // it. A rope obstacle comes with the post its rope is tied to; an enemy group with three enemies;
    // a way-point goes into the runner's path after the selected way-point (else at the end).
    // Throws LoadError when the level lacks what the item needs (a way-point needs the runner).
    static std::vector<runtime::GameObject*> Add(runtime::EditorModel& model, Item item, const glm::vec3& at);
    // Copies a node (and what is below it) as one step, moved by an offset in the level's space,
    // with fresh ids that its own references follow; selects the copy. The root is not copied.
    static std::vector<runtime::GameObject*> Duplicate(runtime::EditorModel& model, runtime::GameObject& node,
                                                       const glm::vec3& offset);
    // Deletes a node as one step, with the ropes tied to it or to anything below it.
    static void Delete(runtime::EditorModel& model, runtime::GameObject& node);
};

}  // namespace Main::Editor
