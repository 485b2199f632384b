/*
 * Answers lookups over a model's nodes and meshes by linear search and by climbing parent indices,
 * where a negative parent marks a top-level node.
 */
#include "runtime/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace runtime {

std::string Model::NodePath(int node) const {
    std::string path;
    // Stops before the top-level node, leaving its name out: for Torso under Hips under Root the
    // path grows from "Torso" to "Hips/Torso".
    for (int n = node; n >= 0 && nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
        path = path.empty() ? nodes[size_t(n)].name : nodes[size_t(n)].name + "/" + path;
    return path;
}

const Model::MeshEntry* Model::FindMesh(const std::string& name) const {
    if (meshes.empty()) return nullptr;
    if (name.empty()) return &meshes.front();
    for (const MeshEntry& mesh : meshes)
        if (mesh.name == name) return &mesh;
    return nullptr;
}

int Model::NodeOfMesh(int mesh) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].mesh == mesh) return int(i);
    return -1;
}

glm::mat4 Model::ModelSpaceMatrix(int node) const {
    glm::mat4 m(1.f);
    for (int n = node; n >= 0; n = nodes[size_t(n)].parent) {
        const Node& at = nodes[size_t(n)];
        glm::mat4 local = glm::translate(glm::mat4(1.f), at.translation) * glm::mat4_cast(at.rotation) *
                          glm::scale(glm::mat4(1.f), at.scale);
        // Parents multiply on the left, so a point goes through the node's own transform first.
        m = local * m;
    }
    return m;
}

}  // namespace runtime
