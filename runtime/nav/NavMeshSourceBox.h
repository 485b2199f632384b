#pragma once

#include <glm/vec3.hpp>

#include "runtime/components/Component.h"
#include "runtime/nav/INavGeometrySource.h"

namespace runtime {

// A static box that navigation mesh builds see: floors, walls and blocks of a level.
class NavMeshSourceBox final : public Component, public INavGeometrySource {
public:
    void VisitFields(FieldVisitor& v) override;
    void CollectNavGeometry(NavGeometry& out) const override;

    // The box in the object's local space.
    glm::vec3 _center{0.f};
    glm::vec3 _size{1.f};
    // False: the box only blocks and never becomes floor.
    bool _walkable = true;
};

}  // namespace runtime
