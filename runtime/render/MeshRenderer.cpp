/*
 * Reads a renderer's fields and, on Awake, turns them into a mesh and a material.
 */
#include "runtime/render/MeshRenderer.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/Primitives.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("mesh", _primitive);
    v.Visit("material", _material);
    v.Visit("color", _color);
    v.Visit("castShadows", _castShadows);
}

void MeshRenderer::Awake() {
    // A mesh set in code beforehand wins over the named one; an unknown name is logged and leaves
    // the mesh null.
    if (!_mesh && !_primitive.empty()) {
        _mesh = Primitives::ByName(_primitive);
        if (!_mesh) Log::Error("MeshRenderer on '" + GetGameObject().GetName() + "': unknown mesh '" + _primitive + "'");
    }
    if (!_material) _material = std::make_shared<Material>(_color);
}

}  // namespace runtime
