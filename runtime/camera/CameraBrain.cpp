/*
 * Shows the live virtual camera with the highest activation stamp by copying its state to the main
 * camera, easing over when the choice changes. AfterLateUpdate keeps the steady state it showed in
 * m_Last, so a switch in the middle of a blend starts from the blended view and does not jump.
 * Unloading a scene drops that memory.
 */
#include "runtime/camera/CameraBrain.h"

#include <glm/common.hpp>

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"

namespace runtime {

void CameraBrainSettings::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("defaultBlend", _defaultBlend);
}

CameraBrain& CameraBrain::Install(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<CameraBrain>()) return *existing;
    auto brain = std::make_shared<CameraBrain>();
    engine.AddSubsystem(brain);
    return *brain;
}

void CameraBrain::SceneUnloading(Scene&) {
    m_Active.Reset();
    m_HasLast = false;
    m_BlendElapsed = 0.f;
    m_BlendDuration = 0.f;
    m_Shake.Stop();
}

void CameraBrain::Shake(float amplitude, float seconds, float frequency) {
    m_Shake.Start(amplitude, seconds, frequency, Random::EffectSeed());
}

void CameraBrain::AfterLateUpdate(float deltaTime) {
    // The shake moves only the engine camera: blends and later frames start from the steady view.
    const glm::vec3 shake = m_Shake.Advance(deltaTime);
    Camera* camera = Camera::Main();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : FindObjectsOfType<VirtualCamera>())
        if (candidate->IsActiveAndEnabled() && (!best || candidate->ActivationStamp() > best->ActivationStamp()))
            best = candidate;
    // With no live camera the main camera stays where it is. m_Last is kept, so a camera activated
    // later blends from that view, and the shake has already moved on.
    if (!best) {
        m_Active.Reset();
        return;
    }
    if (best != m_Active.Get()) {
        float blend = 2.f;
        if (camera)
            if (auto* settings = camera->GetGameObject().GetComponent<CameraBrainSettings>())
                blend = settings->DefaultBlend();
        m_Active = Ref<VirtualCamera>::FromRaw(best);
        m_BlendFrom = m_Last;
        m_BlendElapsed = 0.f;
        // Without an earlier view the duration is 0, which makes IsBlending false: the camera
        // cuts, and the division by the duration is not reached.
        m_BlendDuration = m_HasLast ? blend : 0.f;
    }
    // Updated during a blend too, so the blend heads for where the camera is now, not where it was
    // at the switch.
    CameraState target = best->UpdateState(deltaTime);
    CameraState state = target;
    if (IsBlending()) {
        m_BlendElapsed += deltaTime;
        float t = glm::clamp(m_BlendElapsed / m_BlendDuration, 0.f, 1.f);
        // Smoothstep, with zero slope at both ends: t = 0.25 gives about 0.16, and 0.5 gives 0.5.
        float eased = t * t * (3.f - 2.f * t);
        state.position = glm::mix(m_BlendFrom.position, target.position, eased);
        state.rotation = glm::slerp(m_BlendFrom.rotation, target.rotation, eased);
        state.fieldOfView = glm::mix(m_BlendFrom.fieldOfView, target.fieldOfView, eased);
    }
    m_Last = state;
    m_HasLast = true;
    if (!camera) return;
    // The shake is in camera axes, so the rotation turns it into world space before it is added.
    camera->GetTransform().SetPosition(state.position + state.rotation * shake);
    camera->GetTransform().SetRotation(state.rotation);
    camera->SetFieldOfView(state.fieldOfView);
}

}  // namespace runtime
