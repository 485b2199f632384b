/*
 * Holds the directional light that the renderer picks through Main and the ambient colour it reads
 * from RenderSettings.
 */
#include "runtime/render/Light.h"

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// One value for the whole process; it keeps this default until SetAmbient runs.
glm::vec3 s_Ambient{0.4f, 0.4f, 0.45f};
}

void Light::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("color", _color);
    v.Visit("intensity", _intensity);
    v.Visit("shadows", _shadows);
    v.Visit("shadowStrength", _shadowStrength);
}

Light* Light::Main() {
    for (Light* light : FindObjectsOfType<Light>())
        if (light->IsActiveAndEnabled()) return light;
    return nullptr;
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

glm::vec3 RenderSettings::Ambient() { return s_Ambient; }
void RenderSettings::SetAmbient(const glm::vec3& color) { s_Ambient = color; }

void AmbientLight::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("color", _color);
}

// The colour is copied at this moment, so the last component enabled decides the ambient light.
void AmbientLight::OnEnable() { RenderSettings::SetAmbient(glm::vec3(_color)); }

}  // namespace runtime
