/*
 * Settles which mesh and material an object is drawn with. VisitFields hands the saved fields to a
 * visitor, and Awake reads them afterwards to fill in whatever is still unset. A mesh or material
 * already set in code is kept, and a model is tried before a named primitive.
 */
#include "runtime/render/MeshRenderer.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/render/Material.h"
#include "runtime/render/Model.h"
#include "runtime/render/Primitives.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("mesh", _primitive);
    v.Visit("model", _model);
    v.Visit("modelMesh", _modelMesh);
    v.Visit("material", _material);
    v.Visit("color", _color);
    v.Visit("castShadows", _castShadows);
}

void MeshRenderer::Awake() {
    if (!_mesh && _model) {
        const Model::MeshEntry* entry = _model->FindMesh(_modelMesh);
        if (!entry || entry->parts.empty()) {
            Log::Error("MeshRenderer on '" + GetGameObject().GetName() + "': '" + _model->GetPath() + "' has no mesh '" + _modelMesh + "'");
        } else {
            if (entry->parts.size() > 1)
                Log::Warning("MeshRenderer on '" + GetGameObject().GetName() + "': mesh '" + entry->name + "' of '" + _model->GetPath() +
                             "' has several materials; the first part alone is drawn");
            _mesh = entry->parts[0].mesh;
            if (!_material) _material = entry->parts[0].material;
        }
    }
    // Also reached when the model lookup failed, so a primitive named beside the model serves as a
    // fallback.
    if (!_mesh && !_primitive.empty()) {
        _mesh = Primitives::ByName(_primitive);
        if (!_mesh) Log::Error("MeshRenderer on '" + GetGameObject().GetName() + "': unknown mesh '" + _primitive + "'");
    }
    // Comes last so that a material from the fields or the model wins over the plain colour.
    if (!_material) _material = std::make_shared<Material>(_color);
}

}  // namespace runtime
