/*
 * Keeps an agent's settings and destination, and leaves path requests and crowd state to the
 * NavigationSystem it joins in OnEnable and leaves in OnDisable. Setters store the value first and
 * then pass it on if a system is attached, so changes made while detached are kept in the fields.
 * A negative crowd index means the agent is not on a mesh, and crowd calls are skipped then.
 */
#include "runtime/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/nav/NavConvert.h"
#include "runtime/nav/NavigationSystem.h"
#include "runtime/scene/Transform.h"

namespace runtime {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // Covers an agent destroyed while still attached, so that the system does not go on using it.
    if (m_System) m_System->RemoveAgent(*this);
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("speed", _speed);
    v.Visit("angularSpeed", _angularSpeed);
    v.Visit("acceleration", _acceleration);
    v.Visit("stoppingDistance", _stoppingDistance);
    v.Visit("radius", _radius);
    v.Visit("height", _height);
    v.Visit("baseOffset", _baseOffset);
    v.Visit("avoidanceQuality", _avoidanceQuality);
    v.Visit("updatePosition", _updatePosition);
    v.Visit("updateRotation", _updateRotation);
}

void NavMeshAgent::OnEnable() {
    if (Engine* engine = Engine::Current()) NavigationSystem::Ensure(*engine).AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (m_System) m_System->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!Finite(target)) return false;
    // The destination is stored before the mesh test, so it is remembered even when the call
    // returns false for an agent that is off the mesh.
    m_Destination = target;
    m_HasDestination = true;
    m_Arrived = false;
    if (!m_System || m_CrowdIndex < 0) return false;
    // A stopped agent only remembers the target and reports true without a search;
    // SetStopped(false) sends the request later.
    if (m_Stopped) return true;
    return m_System->Request(*this);
}

void NavMeshAgent::ResetPath() {
    // Leaves m_Stopped alone, so a stopped agent stays stopped after its path is forgotten.
    m_HasDestination = false;
    m_Arrived = false;
    m_Requested = false;
    if (m_System && m_CrowdIndex >= 0 && m_System->m_Crowd) m_System->m_Crowd->resetMoveTarget(m_CrowdIndex);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!Finite(position) || !m_System) return false;
    return m_System->Place(*this, position, true);
}

void NavMeshAgent::SetSpeed(float speed) {
    // NaN and infinity become 0, while a negative speed is stored as given.
    _speed = std::isfinite(speed) ? speed : 0.f;
    if (m_System) m_System->ApplySpeedNow(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = std::isfinite(acceleration) ? acceleration : 0.f;
    if (m_System) m_System->ApplyParameters(*this);
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = std::isfinite(radius) ? radius : 0.5f;
    if (m_System) m_System->ApplyParameters(*this);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (m_Stopped == stopped) return;
    m_Stopped = stopped;
    if (!m_System || m_CrowdIndex < 0) return;
    if (stopped) {
        // Only the crowd target is dropped; m_HasDestination stays set, so resuming can request
        // the same destination again.
        m_System->m_Crowd->resetMoveTarget(m_CrowdIndex);
        m_Requested = false;
    } else if (m_HasDestination) {
        m_System->Request(*this);
    }
}

glm::vec3 NavMeshAgent::GetNextPosition() const {
    // AgentState is asked for item 0 here, 1 for velocity and 2 for desired velocity. The base
    // offset lifts the mesh point to the object's origin: mesh height 1 with offset 0.5 gives 1.5.
    // With no state, the transform's position is returned without an offset.
    if (const float* p = m_System ? m_System->AgentState(*this, 0) : nullptr)
        return navconvert::FromDetour(p) + glm::vec3(0.f, _baseOffset, 0.f);
    return GetTransform().GetPosition();
}

glm::vec3 NavMeshAgent::GetVelocity() const {
    const float* v = m_System ? m_System->AgentState(*this, 1) : nullptr;
    return v ? navconvert::FromDetour(v) : glm::vec3(0.f);
}

glm::vec3 NavMeshAgent::GetDesiredVelocity() const {
    const float* v = m_System ? m_System->AgentState(*this, 2) : nullptr;
    return v ? navconvert::FromDetour(v) : glm::vec3(0.f);
}

float NavMeshAgent::GetRemainingDistance() const { return m_System ? m_System->RemainingDistance(*this) : 0.f; }

bool NavMeshAgent::HasPath() const { return m_System && m_System->HasPath(*this); }

bool NavMeshAgent::PathPending() const { return m_System && m_System->PathPending(*this); }

}  // namespace runtime
