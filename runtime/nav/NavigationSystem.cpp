/*
 * Moves agents over the active navigation mesh with a Detour crowd. Meshes are listed in m_Meshes
 * by owner and the last one is active; a change of mesh replaces the crowd and places the agents
 * again. An agent is in the crowd while its m_CrowdIndex is at least 0, and that index has a
 * meaning only for the current crowd, so agents are unplaced before the crowd is replaced.
 * AfterUpdate places stray agents, checks arrivals, steps the crowd and then writes positions and
 * headings to the transforms.
 */
#include "runtime/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runtime/app/Engine.h"
#include "runtime/log/Log.h"
#include "runtime/nav/NavConvert.h"
#include "runtime/nav/NavMeshAgent.h"
#include "runtime/nav/NavMeshData.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace runtime {

using navconvert::FromDetour;
using navconvert::ToDetour;

namespace {

constexpr int kInitialCapacity = 128;
constexpr float kMaxAgentRadius = 2.f;
// A destination that moved less than this since the last full path search only shifts the path end.
constexpr float kReplanDistance = 1.f;
// A destination that moved less than this since the agent was last aimed leaves the aim as it is.
constexpr float kReaimDistance = 0.2f;
// The transform moved by something else than the agent: the agent follows it.
constexpr float kExternalMoveTolerance = 1e-3f;

enum AgentVector { kPosition, kVelocity, kDesiredVelocity };

// Fills slots 0 to 3 of the crowd's avoidance table, from which ApplyParameters picks slot quality
// - 1. The table belongs to the crowd, so a new crowd needs this again.
void SetupAvoidance(dtCrowd& crowd) {
    // Quality levels 1 to 4: more samples give smoother avoidance at a higher cost.
    const unsigned char divs[4] = {5, 5, 7, 7};
    const unsigned char rings[4] = {1, 2, 2, 3};
    const unsigned char depth[4] = {1, 1, 3, 3};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = divs[i];
        params.adaptiveRings = rings[i];
        params.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// Half extents, so the search reaches this far to either side: radius 0.8 and height 2 give (1.6,
// 2, 1.6). The minimum of 1 keeps the box usable for small agents.
glm::vec3 PlacementExtents(const NavMeshAgent& agent) {
    float horizontal = std::max(1.f, agent.GetRadius() * 2.f);
    return {horizontal, std::max(1.f, agent.GetHeight()), horizontal};
}

std::string Describe(const glm::vec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : m_Agents) {
        agent->m_CrowdIndex = -1;
        agent->m_System = nullptr;
    }
    dtFreeCrowd(m_Crowd);
}

NavigationSystem& NavigationSystem::Ensure(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<NavigationSystem>()) return *existing;
    auto system = std::make_shared<NavigationSystem>();
    NavigationSystem& ref = *system;
    engine.AddSubsystem(std::move(system));
    return ref;
}

NavigationSystem* NavigationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSubsystem<NavigationSystem>() : nullptr;
}

// Erasing and then appending puts the owner last, so registering again also makes its mesh the
// newest. A null mesh just removes the owner's entry.
void NavigationSystem::SetNavMesh(const void* owner, std::shared_ptr<NavMeshData> mesh) {
    std::erase_if(m_Meshes, [owner](const Entry& e) { return e.owner == owner; });
    if (mesh) m_Meshes.push_back({owner, std::move(mesh)});
    ActivateNewestMesh();
}

void NavigationSystem::RemoveNavMesh(const void* owner) {
    auto before = m_Meshes.size();
    std::erase_if(m_Meshes, [owner](const Entry& e) { return e.owner == owner; });
    if (m_Meshes.size() != before) ActivateNewestMesh();
}

// Does nothing when the newest mesh is already active with a live crowd; with the crowd missing,
// it tries to create one again.
void NavigationSystem::ActivateNewestMesh() {
    std::shared_ptr<NavMeshData> newest = m_Meshes.empty() ? nullptr : m_Meshes.back().mesh;
    if (newest == m_Active && m_Crowd != nullptr) return;
    // Agents keep their places and destinations across a rebuild; a new mesh means a new crowd.
    for (NavMeshAgent* agent : m_Agents) Unplace(*agent);
    m_Active = newest;
    // The cache is keyed by the mesh's address, which a new mesh could share with a freed one.
    m_Nearest = {};
    RebuildCrowd(std::max(kInitialCapacity, m_Capacity));
    for (NavMeshAgent* agent : m_Agents) {
        agent->m_WarnedOffMesh = false;
        // Transforms sit _baseOffset above the mesh, so it is taken off first: height 1.5 with
        // offset 0.5 searches around 1.
        Place(*agent, agent->GetTransform().GetPosition() - glm::vec3(0.f, agent->_baseOffset, 0.f), true);
    }
}

// A Detour crowd has a fixed number of slots and is tied to one mesh, so growing or switching
// needs a new one. Callers unplace the agents before and place them after, since old indexes mean
// nothing in the new crowd. m_Capacity is kept even without a mesh, so a later crowd is at least
// that large.
void NavigationSystem::RebuildCrowd(int capacity) {
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_Capacity = capacity;
    if (!m_Active) return;
    m_Crowd = dtAllocCrowd();
    if (m_Crowd == nullptr || !m_Crowd->init(capacity, kMaxAgentRadius, m_Active->Mesh())) {
        Log::Error("Navigation: the agent crowd could not be created");
        dtFreeCrowd(m_Crowd);
        m_Crowd = nullptr;
        return;
    }
    SetupAvoidance(*m_Crowd);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(m_Agents.begin(), m_Agents.end(), &agent) != m_Agents.end()) return;
    m_Agents.push_back(&agent);
    agent.m_System = this;
    agent.m_WarnedOffMesh = false;
    Place(agent, agent.GetTransform().GetPosition() - glm::vec3(0.f, agent._baseOffset, 0.f), true);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    Unplace(agent);
    std::erase(m_Agents, &agent);
    agent.m_System = nullptr;
}

// Leaves m_Destination and m_HasDestination alone, so Place can resume the trip. Clearing
// m_Requested makes the next Request start a full search, as the path went with the slot.
void NavigationSystem::Unplace(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex >= 0 && m_Crowd != nullptr) m_Crowd->removeAgent(agent.m_CrowdIndex);
    agent.m_CrowdIndex = -1;
    agent.m_Requested = false;
}

// Puts the agent on the mesh point nearest to position, which has _baseOffset already removed. An
// earlier slot is given up first, so a false result leaves the agent outside the crowd, and
// AfterUpdate tries again on the next frame.
bool NavigationSystem::Place(NavMeshAgent& agent, const glm::vec3& position, bool warnWhenOff) {
    Unplace(agent);
    if (!m_Crowd || !m_Active) return false;
    glm::vec3 onMesh;
    if (!m_Active->SamplePosition(position, PlacementExtents(agent), onMesh)) {
        // Placement is retried every frame; the flag keeps that from repeating the warning.
        if (warnWhenOff && !agent.m_WarnedOffMesh) {
            agent.m_WarnedOffMesh = true;
            Log::Warning("NavMeshAgent on '" + agent.GetGameObject().GetName() + "': no navigation mesh near " +
                         Describe(position) + "; the agent stays where it is until it is placed on the mesh");
        }
        return false;
    }
    // getAgentCount is the number of slots, used or not. Slots are checked one by one only when
    // the agents could fill them, because agents waiting off the mesh take none. With 128 slots
    // and 128 agents placed, the 129th grows the crowd to max(130, 256) = 256.
    if (m_Crowd->getAgentCount() <= static_cast<int>(m_Agents.size())) {
        // Full crowd: grow it, which places every agent again (this one included).
        int needed = static_cast<int>(m_Agents.size()) + 1;
        bool full = true;
        for (int i = 0; i < m_Crowd->getAgentCount(); ++i)
            if (!m_Crowd->getAgent(i)->active) {
                full = false;
                break;
            }
        if (full) {
            for (NavMeshAgent* other : m_Agents) Unplace(*other);
            RebuildCrowd(std::max(needed, m_Capacity * 2));
            // These nested calls cannot grow the crowd again: it now has more slots than there are
            // agents.
            for (NavMeshAgent* other : m_Agents)
                if (other != &agent)
                    Place(*other, other->GetTransform().GetPosition() - glm::vec3(0.f, other->_baseOffset, 0.f), true);
            if (!m_Crowd) return false;
        }
    }
    float pos[3];
    ToDetour(onMesh, pos);
    dtCrowdAgentParams params{};
    // Added with zeroed parameters just to get the index, which ApplyParameters needs to set the
    // real ones.
    agent.m_CrowdIndex = m_Crowd->addAgent(pos, &params);
    if (agent.m_CrowdIndex < 0) return false;
    ApplyParameters(agent);
    agent.m_WarnedOffMesh = false;
    if (agent._updatePosition) agent.GetTransform().SetPosition(onMesh + glm::vec3(0.f, agent._baseOffset, 0.f));
    // Read back rather than computed, so AfterUpdate does not take rounding in the transform for
    // an outside move.
    agent.m_LastWritten = agent.GetTransform().GetPosition();
    if (agent.m_HasDestination && !agent.m_Stopped) Request(agent);
    return true;
}

// Does nothing for an agent outside the crowd; Place calls it once there is a slot, so fields
// changed in between still take effect.
void NavigationSystem::ApplyParameters(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex < 0 || !m_Crowd) return;
    dtCrowdAgentParams params{};
    params.radius = std::clamp(agent._radius, 0.01f, kMaxAgentRadius);
    params.height = std::max(0.01f, agent._height);
    params.maxAcceleration = std::max(0.f, agent._acceleration);
    params.maxSpeed = std::max(0.f, agent._speed);
    // Neighbours and walls within eight radii steer an agent; farther ones cost queries to no effect.
    params.collisionQueryRange = params.radius * 8.f;
    params.pathOptimizationRange = params.radius * 30.f;
    params.separationWeight = 2.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Quality 0 leaves obstacle avoidance off; separation stays on at every quality.
    int quality = std::clamp(agent._avoidanceQuality, 0, 4);
    if (quality > 0) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        params.obstacleAvoidanceType = static_cast<unsigned char>(quality - 1);
    }
    params.queryFilterType = 0;
    params.userData = &agent;
    m_Crowd->updateAgentParameters(agent.m_CrowdIndex, &params);
}

void NavigationSystem::ApplySpeedNow(NavMeshAgent& agent) {
    ApplyParameters(agent);
    if (agent.m_CrowdIndex < 0 || !m_Crowd) return;
    dtCrowdAgent* ag = m_Crowd->getEditableAgent(agent.m_CrowdIndex);
    float speed = std::max(0.f, agent._speed);
    // The new speed also holds for the motion under way, not only after the next acceleration.
    for (float* v : {ag->vel, ag->nvel, ag->dvel}) {
        float length = dtVlen(v);
        // Changes length but not direction: (3, 0, 0) at speed 6 becomes (6, 0, 0). A vector near
        // zero is skipped, as it has no direction to keep and would divide by almost nothing.
        if (length > 1e-5f) dtVscale(v, v, speed / length);
    }
    ag->desiredSpeed = std::min(ag->desiredSpeed, speed);
}

// Aims the agent at m_Destination by the cheapest means that fits. With a valid path, a
// destination shifted by 0.1 is ignored, one shifted by 0.5 moves the path's end, and one 3 units
// away starts a new search. False means the agent is outside the crowd, no mesh lies near the
// destination, or the crowd refused the request.
bool NavigationSystem::Request(NavMeshAgent& agent) {
    if (agent.m_CrowdIndex < 0 || !m_Crowd || !m_Active) return false;
    dtCrowdAgent* ag = m_Crowd->getEditableAgent(agent.m_CrowdIndex);
    const bool searching = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    // A chased target moves a little every frame: the path end follows it in steps, not every frame.
    if (agent.m_Requested && !agent.m_Arrived && (ag->targetState == DT_CROWDAGENT_TARGET_VALID || searching) &&
        glm::distance(agent.m_Destination, agent.m_AimedAt) < kReaimDistance)
        return true;
    const glm::vec3 extentsOf(2.f, std::max(2.f, agent._height * 2.f), 2.f);
    // Needs an exact match of mesh, point and extents. A failed search is stored too, with ref 0,
    // so asking again for the same point off the mesh costs no query.
    if (m_Nearest.mesh != m_Active.get() || m_Nearest.center != agent.m_Destination || m_Nearest.extents != extentsOf) {
        float center[3];
        float extents[3];
        float target[3];
        ToDetour(agent.m_Destination, center);
        ToDetour(extentsOf, extents);
        dtPolyRef ref = 0;
        m_Active->Query()->findNearestPoly(center, extents, &m_Active->Filter(), &ref, target);
        m_Nearest = {m_Active.get(), agent.m_Destination, extentsOf, ref, FromDetour(target)};
    }
    if (m_Nearest.ref == 0) return false;
    const dtPolyRef ref = m_Nearest.ref;
    const glm::vec3 onMesh = m_Nearest.point;
    float target[3];
    ToDetour(onMesh, target);

    glm::vec3 position = FromDetour(ag->npos);
    if (agent._stoppingDistance > 0.f && glm::distance(position, onMesh) <= agent._stoppingDistance) {
        m_Crowd->resetMoveTarget(agent.m_CrowdIndex);
        agent.m_Arrived = true;
        agent.m_Requested = false;
        return true;
    }
    agent.m_Arrived = false;
    // m_RequestedTarget stays at the last full search while shifts move the path's end. Small
    // shifts therefore add up, and once the target is 1 unit from there the path is searched anew.
    bool near = agent.m_Requested && glm::distance(onMesh, agent.m_RequestedTarget) < kReplanDistance;
    if (near && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
        if (ag->corridor.moveTargetPosition(target, m_Active->Query(), &m_Active->Filter())) {
            // The crowd keeps its own copy of the target; without this a later replan would head
            // for the old end.
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            agent.m_AimedAt = agent.m_Destination;
            return true;
        }
    } else if (near && searching) {
        // The search under way ends close enough; the next call shifts the end.
        return true;
    }
    if (!m_Crowd->requestMoveTarget(agent.m_CrowdIndex, ref, target)) return false;
    agent.m_Requested = true;
    agent.m_RequestedTarget = onMesh;
    agent.m_AimedAt = agent.m_Destination;
    return true;
}

void NavigationSystem::CheckArrival(NavMeshAgent& agent) {
    if (agent.m_Arrived || !agent.m_HasDestination || agent._stoppingDistance <= 0.f) return;
    // HasPath also proves that the crowd and slot exist, which the code below uses unchecked.
    // During a search there is no path length to judge by.
    if (!HasPath(agent)) return;
    if (RemainingDistance(agent) <= agent._stoppingDistance) {
        m_Crowd->resetMoveTarget(agent.m_CrowdIndex);
        // Stops where it is: braking from full speed would carry it past the stopping distance.
        dtCrowdAgent* ag = m_Crowd->getEditableAgent(agent.m_CrowdIndex);
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
        agent.m_Arrived = true;
        agent.m_Requested = false;
    }
}

void NavigationSystem::AfterUpdate(float deltaTime) {
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(m_Agents)) {
        glm::vec3 position = agent->GetTransform().GetPosition();
        if (agent->m_CrowdIndex < 0) {
            Place(*agent, position - glm::vec3(0.f, agent->_baseOffset, 0.f), true);
        } else if (agent->_updatePosition && glm::distance(position, agent->m_LastWritten) > kExternalMoveTolerance) {
            // Something else moved the object: the agent goes where it was put.
            Place(*agent, position - glm::vec3(0.f, agent->_baseOffset, 0.f), true);
        }
        if (agent->m_CrowdIndex >= 0) CheckArrival(*agent);
    }
    // A zero, negative or NaN step ends here: agents may have been placed, but none is moved by
    // the crowd.
    if (!m_Crowd || !(deltaTime > 0.f)) return;
    m_Crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : m_Agents)
        if (agent->m_CrowdIndex >= 0) WriteBack(*agent, deltaTime);
}

void NavigationSystem::WriteBack(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent* ag = m_Crowd->getAgent(agent.m_CrowdIndex);
    Transform& transform = agent.GetTransform();
    if (agent._updatePosition) {
        transform.SetPosition(FromDetour(ag->npos) + glm::vec3(0.f, agent._baseOffset, 0.f));
        agent.m_LastWritten = transform.GetPosition();
    }
    if (!agent._updateRotation) return;
    // Dropping the vertical part keeps the object upright on slopes. Below 0.05 the direction is
    // mostly noise, so the facing stays.
    glm::vec3 heading(ag->vel[0], 0.f, ag->vel[2]);
    if (glm::length(heading) < 0.05f) return;
    glm::quat current = transform.GetRotation();
    glm::quat wanted = LookRotation(heading);
    float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * wanted)));
    // A turn can come out the long way round: 350 degrees is really 10, the way slerp goes.
    if (angle > 180.f) angle = 360.f - angle;
    // At 120 degrees per second and 0.02 s the step is 2.4 degrees, so a 90 degree turn advances
    // by 2.4 / 90 this frame.
    float step = std::max(0.f, agent._angularSpeed) * deltaTime;
    if (angle <= step || angle < 1e-3f)
        transform.SetRotation(wanted);
    else
        transform.SetRotation(glm::slerp(current, wanted, step / angle));
}

// Null for an agent outside the crowd. The pointer leads into the crowd's own agent, so its values
// change with the next step and it must not be kept across a rebuild.
const float* NavigationSystem::AgentState(const NavMeshAgent& agent, int what) const {
    if (agent.m_CrowdIndex < 0 || !m_Crowd) return nullptr;
    const dtCrowdAgent* ag = const_cast<dtCrowd*>(m_Crowd)->getAgent(agent.m_CrowdIndex);
    switch (what) {
        case kPosition: return ag->npos;
        case kVelocity: return ag->vel;
        default: return ag->dvel;
    }
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
    if (agent.m_CrowdIndex < 0 || !m_Crowd || agent.m_Arrived) return false;
    const dtCrowdAgent* ag = const_cast<dtCrowd*>(m_Crowd)->getAgent(agent.m_CrowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    if (agent.m_CrowdIndex < 0 || !m_Crowd) return false;
    const dtCrowdAgent* ag = const_cast<dtCrowd*>(m_Crowd)->getAgent(agent.m_CrowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Zero can also mean no slot or no destination, so it is no proof of arrival. Until a path is
// valid the result is the straight line to the destination.
float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (agent.m_CrowdIndex < 0 || !m_Crowd || !agent.m_HasDestination) return 0.f;
    const dtCrowdAgent* ag = const_cast<dtCrowd*>(m_Crowd)->getAgent(agent.m_CrowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(FromDetour(ag->npos), agent.m_Destination);
    float total = 0.f;
    glm::vec3 at = FromDetour(ag->npos);
    // The crowd stores only the next few corners. On a line with the agent at 0, corners at 3 and
    // 5 and the target at 12, the sum is 3 + 2 + 7; the last leg is straight and can understate a
    // winding path.
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 corner = FromDetour(&ag->cornerVerts[i * 3]);
        total += glm::distance(at, corner);
        at = corner;
    }
    // With the end flag set the last corner is the target itself, already counted in the sum.
    bool endInView = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endInView) total += glm::distance(at, FromDetour(ag->targetPos));
    return total;
}

}  // namespace runtime
