#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "runtime/components/Component.h"

namespace runtime {

// A directional light shining along its object's +Z; the first enabled one lights the scene and
// casts the shadow.
class Light : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    // The light used for drawing, or null.
    static Light* Main();

    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    // 0 (no darkening) to 1 (shadowed surfaces get ambient only).
    float ShadowStrength() const { return _shadowStrength; }
    // World direction the light travels.
    glm::vec3 Direction() const;

private:
    glm::vec4 _color{1.f, 0.96f, 0.9f, 1.f};
    float _intensity = 1.f;
    bool _shadows = true;
    float _shadowStrength = 0.8f;
};

// Scene-wide lighting values.
class RenderSettings {
public:
    // Light added to every lit surface.
    static glm::vec3 Ambient();
    static void SetAmbient(const glm::vec3& color);
};

// Sets the scene's ambient light while enabled.
class AmbientLight : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    glm::vec4 _color{0.4f, 0.4f, 0.45f, 1.f};
};

}  // namespace runtime
