#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class NavMeshSurface;
}

// Builds the level's navigation mesh at run time on its first frame.
class NavMeshInitializator : public runtime::Component {
public:
    // Asks the surface to build its mesh.
    void Start() override;

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    runtime::Ref<runtime::NavMeshSurface> _surface;
};
