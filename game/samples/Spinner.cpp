/*
 * Turns an object by frame time, raises it by a fixed amount per physics step and toggles a marker
 * on tap. The three callbacks share no state: rotation, height and the tap count are changed
 * independently.
 */
#include "game/samples/Spinner.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/time/Time.h"

namespace Main::Samples {

void Spinner::Update() {
    runtime::Transform& transform = GetTransform();
    // Time::DeltaTime() is the frame's share of a second: the same speed at 30 or 120 frames a second.
    const float degrees = _degreesPerSecond * runtime::Time::DeltaTime();
    // The new turn is multiplied on the left, so it goes around the parent's vertical axis even
    // when the object is tilted. At 90 degrees a second, a 0.02 s frame adds 1.8 degrees.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)) *
                               transform.GetLocalRotation());
}

void Spinner::FixedUpdate() {
    runtime::Transform& transform = GetTransform();
    glm::vec3 position = transform.GetLocalPosition();
    // The cap also pulls down an object that starts above _maxHeight, on its first step.
    position.y = std::min(position.y + _risePerStep, _maxHeight);
    transform.SetLocalPosition(position);
}

void Spinner::OnTap() {
    // Counted even when no marker is set.
    ++m_Taps;
    if (runtime::GameObject* marker = _marker.Get()) marker->SetActive(!marker->ActiveSelf());
}

void Spinner::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_degreesPerSecond", _degreesPerSecond);
    v.Visit("_risePerStep", _risePerStep);
    v.Visit("_maxHeight", _maxHeight);
    v.Visit("_marker", _marker);
}

}  // namespace Main::Samples
