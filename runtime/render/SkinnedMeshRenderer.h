#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class GameObject;
class Material;
class Mesh;
class Model;

// Draws a model's skinned mesh bent by its joints. The joints are the objects below this one at
// the joints' node paths ("Hips/Torso"); missing ones are made from the model's nodes. Whatever
// moves those objects (an animator, a ragdoll's bodies) moves the skin.
class SkinnedMeshRenderer : public Component {
public:
    // The most joints one skin may have: the renderer passes one matrix a joint as uniforms.
    static constexpr int kMaxJoints = 48;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    // The model drawn; binds its skinned mesh again.
    void SetModel(std::shared_ptr<Model> model, const std::string& meshName = "");
    const std::shared_ptr<Model>& GetModel() const { return _model; }
    // The parts drawn (one mesh and material each); empty until the model is bound.
    size_t PartCount() const { return m_Meshes.size(); }
    const std::shared_ptr<Mesh>& GetMesh(size_t part) const { return m_Meshes[part]; }
    // The material of a part: the one set on the renderer, or the model's own.
    const std::shared_ptr<Material>& GetMaterial(size_t part) const;
    // Swaps the material of every part at run time (null goes back to the model's materials).
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    const std::shared_ptr<Material>& GetMaterialOverride() const { return _material; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    // The joints' skinning matrices for this frame (world space); false when nothing is bound.
    bool JointMatrices(std::vector<glm::mat4>& out) const;
    // The joint objects in the skin's order (null where one is gone).
    std::vector<GameObject*> Joints() const;
    // World-space bounds of the skin as posed now (bent on the CPU: for layout, not every frame);
    // false when nothing is bound.
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const;

private:
    void Bind();

    std::shared_ptr<Model> _model;
    std::string _mesh;
    std::shared_ptr<Material> _material;
    bool _castShadows = true;

    std::vector<std::shared_ptr<Mesh>> m_Meshes;
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<Ref<GameObject>> m_Joints;
    // Per joint: from its object's frame to the skin's bind space.
    std::vector<glm::mat4> m_InverseBind;
    // Takes the joints from this object's space to the model's (the top node's own transform).
    glm::mat4 m_TopNode{1.f};
};

}  // namespace runtime
