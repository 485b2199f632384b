/*
 * Ties a model's skinned mesh to scene objects that act as its joints, and computes the matrices
 * that bend the mesh to wherever those objects are now. Bind picks the skinned node, finds or
 * creates the joint objects and stores a corrected inverse bind matrix for each. JointMatrices
 * combines these with the objects' live transforms, and WorldBounds skins vertices with the
 * result. A bind that gives up leaves the lists empty, so both return false.
 */
#include "runtime/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Model.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("model", _model);
    v.Visit("mesh", _mesh);
    v.Visit("material", _material);
    v.Visit("castShadows", _castShadows);
}

void SkinnedMeshRenderer::Awake() { Bind(); }

// A null model just unbinds. Joint objects created for an earlier model stay in the hierarchy,
// since Bind drops only its references to them.
void SkinnedMeshRenderer::SetModel(std::shared_ptr<Model> model, const std::string& meshName) {
    _model = std::move(model);
    _mesh = meshName;
    Bind();
}

const std::shared_ptr<Material>& SkinnedMeshRenderer::GetMaterial(size_t part) const {
    return _material ? _material : m_Materials[part];
}

void SkinnedMeshRenderer::Bind() {
    m_Meshes.clear();
    m_Materials.clear();
    m_Joints.clear();
    m_InverseBind.clear();
    if (!_model) return;
    const std::string who = "SkinnedMeshRenderer on '" + GetGameObject().GetName() + "'";
    // The node drawing the named mesh (or the first skinned one) with its skin.
    int node = -1;
    for (size_t n = 0; n < _model->nodes.size() && node < 0; ++n) {
        const Model::Node& at = _model->nodes[n];
        if (at.mesh < 0 || at.skin < 0) continue;
        if (_mesh.empty() || _model->meshes[size_t(at.mesh)].name == _mesh) node = int(n);
    }
    if (node < 0) {
        Log::Error(who + ": '" + _model->GetPath() + "' has no skinned mesh '" + _mesh + "'");
        return;
    }
    const Model::Skin& skin = _model->skins[size_t(_model->nodes[size_t(node)].skin)];
    // Checked before any list is filled, so a refused skin (49 joints or more) stays wholly
    // unbound.
    if (skin.joints.size() > size_t(kMaxJoints)) {
        Log::Error(who + ": '" + _model->GetPath() + "' has " + std::to_string(skin.joints.size()) + " joints, more than " +
                   std::to_string(kMaxJoints));
        return;
    }
    // Climbs to the parentless node, which this object itself stands for: with Armature over Hips
    // over Torso, m_TopNode holds Armature's matrix and the objects sit at Hips/Torso. One matrix
    // serves every joint, so they must share that top node.
    int top = skin.joints.front();
    while (_model->nodes[size_t(top)].parent >= 0) top = _model->nodes[size_t(top)].parent;
    m_TopNode = _model->ModelSpaceMatrix(top);
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        // Walks the joint's path from this object, making the objects that are not there yet.
        std::vector<int> chain;
        for (int n = skin.joints[j]; _model->nodes[size_t(n)].parent >= 0; n = _model->nodes[size_t(n)].parent) chain.push_back(n);
        GameObject* at = &GetGameObject();
        // The chain was gathered from the joint upwards, so it is walked in reverse. Torso thus
        // finds the Hips object an earlier joint made.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Model::Node& step = _model->nodes[size_t(*it)];
            GameObject* child = nullptr;
            for (const auto& c : at->GetChildren())
                if (c->GetName() == step.name) child = c.get();
            if (child == nullptr) {
                auto made = GameObject::Create(step.name);
                made->SetParent(at, false);
                made->GetTransform().SetLocalPosition(step.translation);
                made->GetTransform().SetLocalRotation(step.rotation);
                made->GetTransform().SetLocalScale(step.scale);
                child = made.get();
            }
            at = child;
        }
        m_Joints.push_back(Ref<GameObject>::FromRaw(at));
        // A joint object whose rest frame differs from its node's (other axes, rounding) carries
        // the difference, so that the skin keeps its bind shape on the object's frame.
        const glm::mat4 objectRest = m_TopNode * GetTransform().WorldToLocalMatrix() * at->GetTransform().LocalToWorldMatrix();
        // Where both rest frames agree, the first two factors cancel and leave
        // skin.inverseBind[j]. The objects' transforms at this moment count as the rest pose, so
        // binding while they are posed bakes that pose in.
        m_InverseBind.push_back(glm::inverse(objectRest) * _model->ModelSpaceMatrix(skin.joints[j]) * skin.inverseBind[j]);
    }
    for (const Model::Part& part : _model->meshes[size_t(_model->nodes[size_t(node)].mesh)].parts) {
        m_Meshes.push_back(part.mesh);
        m_Materials.push_back(part.material);
    }
}

bool SkinnedMeshRenderer::JointMatrices(std::vector<glm::mat4>& out) const {
    if (m_Joints.empty()) return false;
    const glm::mat4& root = GetTransform().LocalToWorldMatrix();
    // A joint's model-space matrix is the top node's transform times its place below this object.
    const glm::mat4 toWorld = root * m_TopNode * GetTransform().WorldToLocalMatrix();
    out.resize(m_Joints.size());
    for (size_t j = 0; j < m_Joints.size(); ++j) {
        GameObject* joint = m_Joints[j].Get();
        // With its object gone, a joint uses root, which the world-to-local factor in toWorld
        // cancels; its vertices then follow this object rigidly.
        const glm::mat4 world = joint ? joint->GetTransform().LocalToWorldMatrix() : root;
        out[j] = toWorld * world * m_InverseBind[j];
    }
    return true;
}

std::vector<GameObject*> SkinnedMeshRenderer::Joints() const {
    std::vector<GameObject*> joints;
    for (const auto& joint : m_Joints) joints.push_back(joint.Get());
    return joints;
}

bool SkinnedMeshRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    std::vector<glm::mat4> bones;
    if (!JointMatrices(bones)) return false;
    bool any = false;
    for (const auto& mesh : m_Meshes) {
        if (!mesh->IsSkinned()) continue;
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const glm::u16vec4& j = mesh->joints[i];
            const glm::vec4& w = mesh->weights[i];
            // Slots with zero weight are still read, so all four joint indices must lie within
            // bones.
            const glm::mat4 skin = w.x * bones[j.x] + w.y * bones[j.y] + w.z * bones[j.z] + w.w * bones[j.w];
            const glm::vec3 p = glm::vec3(skin * glm::vec4(mesh->positions[i], 1.f));
            // The first point replaces whatever the caller passed in, so min and max need no
            // starting values.
            min = any ? glm::min(min, p) : p;
            max = any ? glm::max(max, p) : p;
            any = true;
        }
    }
    return any;
}

}  // namespace runtime
