#pragma once

#include <memory>

#include "runtime/app/Subsystem.h"
#include "runtime/camera/CameraShake.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class Engine;

// Blend settings of the main camera; without one, switches blend over two seconds.
class CameraBrainSettings : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    // Seconds a switch between virtual cameras takes (0: cut).
    float DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds; }

private:
    float _defaultBlend = 2.f;
};

// After the late callbacks, places the main camera at the live virtual camera activated last,
// blending from the previous one with an ease in and out.
class CameraBrain : public Subsystem {
public:
    // Adds a brain to an engine (once) and returns it.
    static CameraBrain& Install(Engine& engine);

    void AfterLateUpdate(float deltaTime) override;
    // Forgets the shown camera and its state: a new scene starts on its own view, with no blend
    // from where the old scene's camera was.
    void SceneUnloading(Scene& scene) override;

    // The virtual camera shown, or null.
    VirtualCamera* ActiveCamera() const { return m_Active.Get(); }
    // True while a blend is running.
    bool IsBlending() const { return m_BlendDuration > 0.f && m_BlendElapsed < m_BlendDuration; }
    // Shakes the main camera about where the virtual cameras place it: amplitude world units,
    // falling to nothing over seconds; seeded from the effects' side of the random generator.
    void Shake(float amplitude, float seconds, float frequency = 18.f);
    // The shake running, for callers that ask how far it has come.
    const CameraShake& GetShake() const { return m_Shake; }

private:
    Ref<VirtualCamera> m_Active;
    CameraState m_Last;
    bool m_HasLast = false;
    CameraState m_BlendFrom;
    float m_BlendElapsed = 0.f;
    float m_BlendDuration = 0.f;
    CameraShake m_Shake;
};

}  // namespace runtime
