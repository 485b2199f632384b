/*
 * Walks to a point and announces the arrival. Move lets the derived class take its step through
 * MoveHandle, then measures the distance left and, when close enough, snaps to the point and calls
 * OnReached. m_IsReached blocks further steps until SetDestination clears it, which is why one
 * arrival is announced once.
 */
#include "game/characters/MovementDestination.h"

#include <glm/geometric.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"
#include "runtime/ui/UiMethods.h"

namespace characters {

void MovementDestination::Initialize(Character* owner) {
    CharacterMovement::Initialize(owner);
    m_Destination = GetTransform().GetPosition();
}

void MovementDestination::Move(float deltaTime) {
    if (!AllowMove()) return;
    MoveHandle(deltaTime);
    runtime::Transform& transform = GetTransform();
    if (glm::distance(transform.GetPosition(), m_Destination) <= kReachDistance) {
        transform.SetPosition(m_Destination);
        // The flag is set before the listeners run, so that a listener may call SetDestination and
        // start the next walk; set afterwards, it would cancel that walk.
        m_IsReached = true;
        OnReached();
    }
}

bool MovementDestination::AllowMove() const { return CharacterMovement::AllowMove() && !m_IsReached; }

bool MovementDestination::IsOnPosition() const { return m_IsReached; }

void MovementDestination::SetDestination(const glm::vec3& position) {
    m_IsReached = false;
    m_Destination = position;
}

void MovementDestination::OnReached() {
    m_HandleRechead.Invoke();
    for (auto& call : _onReached) {
        runtime::GameObject* target = call.target.Get();
        // A binding that fails is logged and the remaining ones still run.
        if (target == nullptr || !runtime::UiMethods::Invoke(*target, call.method))
            runtime::Log::Error("The reached binding '" + call.method + "' of '" + GetGameObject().GetName() +
                                "' has no target with that method");
    }
}

void MovementDestination::VisitFields(runtime::FieldVisitor& v) {
    CharacterMovement::VisitFields(v);
    v.Visit("_onReached", _onReached);
}

}  // namespace characters
