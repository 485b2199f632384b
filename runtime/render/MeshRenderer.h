#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "runtime/components/Component.h"

namespace runtime {

class Material;
class Mesh;
class Model;

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    // The mesh drawn (a primitive or a model's mesh named in the file, or one set in code).
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    // The material drawn with; one is made from the colour field when the file names none.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // Swaps the material at run time.
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

private:
    std::string _primitive;
    // A model whose mesh is drawn (the one named by _modelMesh, or its first), with the model's
    // material unless the file names one.
    std::shared_ptr<Model> _model;
    std::string _modelMesh;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    glm::vec4 _color{1.f};
    bool _castShadows = true;
};

}  // namespace runtime
