#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "runtime/components/Component.h"
#include "runtime/physics/Ray.h"

namespace runtime {

// A perspective view of the scene. The view looks along the object's +Z with +Y up and the
// object's +X to the right of the screen. Screen conversions use runtime::Screen's size, so they
// work in headless runs too.
class Camera : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    // The camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    // Vertical field of view in degrees.
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    const glm::vec4& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& color) { _backgroundColor = color; }

    // World to view space (view space looks down -Z, screen-right is +X).
    glm::mat4 ViewMatrix() const;
    // View to clip space for the current screen's aspect.
    glm::mat4 ProjectionMatrix() const;
    // The ray from the camera through a screen pixel (origin top left); z is ignored.
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    // Screen pixel (origin top left) of a world point; z is its depth in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    float _fieldOfView = 60.f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.f;
    glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
};

}  // namespace runtime
