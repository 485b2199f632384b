/*
 * Turns pointer events into the movement of one held object over a horizontal plane. The begin of
 * a drag stores the object, its height and its offset from the ground point; each step adds that
 * offset to the new ground point, and the end restores the height. The held reference links these
 * handlers: while it is empty, steps and releases do nothing. The ray is built on enabling, before
 * the channels are joined, so the handlers find it ready.
 */
#include "game/samples/GroundDragger.h"

#include <algorithm>
#include <string>

#include "engine/input/InputEvents.h"
#include "engine/input/RaycastHits.h"
#include "engine/money/Normalization.h"
#include "engine/physic/CrossRay.h"
#include "game/samples/Draggable.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Transform.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

namespace {
// Gives the ground coordinates x and z; the height is left out because a drag ends at the height
// it began with.
std::string Place(const glm::vec3& position) {
    return "(" + Engine::Normalization::Format(position.x, "0.0") + ", " +
           Engine::Normalization::Format(position.z, "0.0") + ")";
}
}  // namespace

GroundDragger::GroundDragger() = default;
GroundDragger::~GroundDragger() = default;

void GroundDragger::OnEnable() {
    runtime::Camera* camera = _camera.Get();
    if (camera == nullptr) camera = runtime::Camera::Main();
    // Nothing is subscribed on this path and m_Subscribed stays false, so OnDisable leaves the
    // channels alone.
    if (camera == nullptr) return Say("No camera to cast the pointer's ray from");
    m_Ray = std::make_unique<Engine::CrossRay>(camera, Engine::NormalAxis::Horizontal, _groundHeight);
    Engine::InputEvents::BeginDrag.Subscribe(SharedAs<Engine::IBeginDrag>());
    Engine::InputEvents::Drag.Subscribe(SharedAs<Engine::IDrag>());
    Engine::InputEvents::EndDrag.Subscribe(SharedAs<Engine::IEndDrag>());
    Engine::InputEvents::Click.Subscribe(SharedAs<Engine::IClick>());
    m_Subscribed = true;
}

void GroundDragger::OnDisable() {
    // Comes first because no release reaches OnEndDrag after unsubscribing, and a held object
    // would stay lifted.
    SetDown();
    if (!m_Subscribed) return;
    Engine::InputEvents::BeginDrag.Unsubscribe(SharedAs<Engine::IBeginDrag>());
    Engine::InputEvents::Drag.Unsubscribe(SharedAs<Engine::IDrag>());
    Engine::InputEvents::EndDrag.Unsubscribe(SharedAs<Engine::IEndDrag>());
    Engine::InputEvents::Click.Unsubscribe(SharedAs<Engine::IClick>());
    m_Subscribed = false;
}

void GroundDragger::OnBeginDrag(Engine::InputInfo data) {
    runtime::Camera* camera = _camera.Get() != nullptr ? _camera.Get() : runtime::Camera::Main();
    if (camera == nullptr || !m_Ray) return;
    // The press point picks the object, so a quick drag does not miss it.
    Draggable* picked = Engine::RaycastHits::GetColliderHitedRaycast<Draggable>(*camera, data.initPoint);
    glm::vec3 ground;
    if (picked == nullptr || !m_Ray->ThrowRaycast(data.initPoint, ground))
        return Say("Drag on the ground: nothing to move");
    m_Dragged = runtime::Ref<Draggable>::FromRaw(picked);
    runtime::Transform& transform = picked->GetTransform();
    // Read before the lift below; taken after it, the object would end each drag _lift higher than
    // it began.
    m_Height = transform.GetPosition().y;
    // Held where it was grabbed, not by its centre.
    m_Grab = transform.GetPosition() - ground;
    transform.SetPosition(transform.GetPosition() + glm::vec3(0.f, _lift, 0.f));
    Say("Holding " + picked->_label);
}

void GroundDragger::OnDrag(Engine::InputInfo data) {
    Draggable* held = m_Dragged.Get();
    if (held == nullptr) return;
    // m_Ray needs no null check here: m_Dragged is filled only after OnBeginDrag has found a ray.
    m_Ray->ThrowRaycast(data.currentPosition());
    // Off the plane (a ray above the horizon) the object waits where it is.
    if (!m_Ray->isReached) return;
    // With a grab offset of (0.2, 0.5, 0) and a ground point of (3.9, 0, 1), the target is (4.1,
    // 0.5, 1); an _area.x of 4 then limits x to 4.
    glm::vec3 target = m_Ray->point + m_Grab;
    // The limits apply to the object's position, not to its edges. The half extents must not be
    // negative, as std::clamp needs a low bound no greater than the high one.
    target.x = std::clamp(target.x, -_area.x, _area.x);
    target.z = std::clamp(target.z, -_area.y, _area.y);
    // Replaces the summed y, so the height stays constant through the drag: a stored 0.5 with a
    // lift of 0.3 gives 0.8.
    target.y = m_Height + _lift;
    held->GetTransform().SetPosition(target);
    // Steps whose ray misses the plane have returned above and are not counted.
    ++m_Steps;
}

void GroundDragger::OnEndDrag(Engine::InputInfo) {
    Draggable* held = m_Dragged.Get();
    if (held == nullptr) return;
    // Empties m_Dragged, which is why the pointer was fetched beforehand for the message.
    SetDown();
    Say(held->_label + " set down at " + Place(held->GetTransform().GetPosition()));
}

void GroundDragger::OnClick(Engine::InputInfo data) {
    ++m_Clicks;
    Say("Click at " + std::to_string(int(data.initPoint.x)) + ", " + std::to_string(int(data.initPoint.y)) +
        " (a tap, not a drag)");
}

void GroundDragger::ResetPositions() {
    // Ends a running drag first; otherwise its next step would pull the object away from its start
    // again.
    SetDown();
    for (Draggable* draggable : runtime::FindObjectsOfType<Draggable>()) draggable->ResetPosition();
    Say("Back to the start");
}

// Keeps x and z, restores the stored height and forgets the object. With nothing held it does
// nothing, so callers need no check of their own.
void GroundDragger::SetDown() {
    Draggable* held = m_Dragged.Get();
    if (held == nullptr) return;
    glm::vec3 position = held->GetTransform().GetPosition();
    held->GetTransform().SetPosition({position.x, m_Height, position.z});
    m_Dragged.Reset();
}

void GroundDragger::Say(const std::string& text) {
    if (auto* status = _status.Get()) status->SetText(text);
}

void GroundDragger::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_camera", _camera);
    v.Visit("_groundHeight", _groundHeight);
    v.Visit("_area", _area);
    v.Visit("_lift", _lift);
    v.Visit("_status", _status);
}

}  // namespace Main::Samples
