#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/IClipSource.h"
#include "runtime/assets/Asset.h"

namespace runtime {

class Material;
class Mesh;

// A model file (glTF 2.0): a node tree, meshes made of parts with their materials, skins and
// animation clips. Read through the asset source like any other asset ("models/Runner.glb").
class Model final : public Asset, public IClipSource {
public:
    // One node of the tree with its local transform.
    struct Node {
        std::string name;
        int parent = -1;
        glm::vec3 translation{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        // Index into meshes and skins; -1 for none.
        int mesh = -1;
        int skin = -1;
    };
    // A piece of a mesh drawn with one material.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    struct MeshEntry {
        std::string name;
        std::vector<Part> parts;
    };
    // The joints (node indices) a skinned mesh's vertices name, with the inverse bind matrices.
    struct Skin {
        std::string name;
        std::vector<int> joints;
        std::vector<glm::mat4> inverseBind;
    };

    std::vector<Node> nodes;
    std::vector<MeshEntry> meshes;
    std::vector<Skin> skins;
    std::vector<AnimationClip> clips;

    const std::vector<AnimationClip>& Clips() const override { return clips; }
    // The node's path below its top-level node ("Hips/Torso"); "" for a top-level node. Animator
    // bones and skin joints are found by these paths below the object the model is put on.
    std::string NodePath(int node) const;
    // The mesh of that name, or the first mesh when the name is empty; null when there is none.
    const MeshEntry* FindMesh(const std::string& name) const;
    // The first node drawing that mesh; -1 when none does.
    int NodeOfMesh(int mesh) const;
    // The node's transform relative to its top-level node's parent (the model's space).
    glm::mat4 ModelSpaceMatrix(int node) const;
};

}  // namespace runtime
