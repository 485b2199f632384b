/*
 * Turns a rope's particles into a tube mesh that the base MeshRenderer holds. Awake installs an
 * empty mesh and fills it at once; LateUpdate then refills that same mesh from the current
 * particle positions.
 */
#include "runtime/render/RopeRenderer.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Primitives.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void RopeRenderer::VisitFields(FieldVisitor& v) {
    MeshRenderer::VisitFields(v);
    v.Visit("radius", _radius);
    v.Visit("sides", _sides);
}

void RopeRenderer::Awake() {
    MeshRenderer::Awake();
    // Each component gets its own mesh because LateUpdate overwrites the geometry in place.
    SetMesh(std::make_shared<Mesh>());
    LateUpdate();
}

void RopeRenderer::LateUpdate() {
    Rope* rope = GetGameObject().GetComponent<Rope>();
    if (!rope || !GetMesh()) return;
    // The particles are in world space; the mesh is drawn with this object's transform.
    thread_local std::vector<glm::vec3> points;
    points.clear();
    const glm::mat4& toLocal = GetTransform().WorldToLocalMatrix();
    // The w of 1 makes the matrix's translation apply to the point.
    for (const glm::vec3& p : rope->GetParticlePositions()) points.push_back(glm::vec3(toLocal * glm::vec4(p, 1.f)));
    float radius = _radius > 0.f ? _radius : rope->GetParticleRadius();
    Primitives::UpdateTube(*GetMesh(), points, radius, _sides);
}

}  // namespace runtime
