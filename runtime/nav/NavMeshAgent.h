#pragma once

#include <glm/vec3.hpp>

#include "runtime/components/Component.h"

namespace runtime {

class NavigationSystem;

// Moves and turns its object over the navigation mesh towards a destination, avoiding other
// agents. While disabled it leaves its object alone.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Asks for a path to a point; false when the agent is not on a mesh or the point is off it.
    bool SetDestination(const glm::vec3& target);
    // The last destination asked for.
    glm::vec3 GetDestination() const { return m_Destination; }
    // Forgets the destination; the agent slows down and stands.
    void ResetPath();
    // Places the agent at a point of the mesh (nearest within a small radius); false when off it.
    bool Warp(const glm::vec3& position);

    // Maximum speed in units per second; a change applies at once, also to the current motion.
    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed);
    // Maximum change of velocity in units per second squared.
    float GetAcceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Maximum turning speed in degrees per second.
    float GetAngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    // Distance from the destination at which the agent stops.
    float GetStoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    // Radius used to keep away from walls and other agents.
    float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    // Height used for placement and avoidance.
    float GetHeight() const { return _height; }
    // Stops (true) or resumes moving along the current path.
    void SetStopped(bool stopped);
    bool IsStopped() const { return m_Stopped; }
    // Whether the agent writes its position and rotation to the transform.
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // The agent's position on the mesh after its latest step.
    glm::vec3 GetNextPosition() const;
    // Current velocity in world units per second.
    glm::vec3 GetVelocity() const;
    // The velocity the agent steers towards.
    glm::vec3 GetDesiredVelocity() const;
    // Distance left along the path (straight-line when the path end is not in view yet).
    float GetRemainingDistance() const;
    // True while the agent follows a path to its destination.
    bool HasPath() const;
    // True while a path is being searched.
    bool PathPending() const;
    // True when the agent stands on a navigation mesh.
    bool IsOnNavMesh() const { return m_CrowdIndex >= 0; }

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Editor fields; the setters above also update an agent on the mesh.
    float _speed = 3.5f;
    float _angularSpeed = 120.f;
    float _acceleration = 8.f;
    float _stoppingDistance = 0.f;
    float _radius = 0.5f;
    float _height = 2.f;
    // Height of the object's origin above the mesh.
    float _baseOffset = 0.f;
    // 0 none, 1 low, 2 medium, 3 good, 4 high quality avoidance of other agents.
    int _avoidanceQuality = 2;
    // Whether the agent moves and turns its transform.
    bool _updatePosition = true;
    bool _updateRotation = true;

private:
    friend class NavigationSystem;

    NavigationSystem* m_System = nullptr;
    int m_CrowdIndex = -1;
    glm::vec3 m_Destination{0.f};
    bool m_HasDestination = false;
    // Destination reached within the stopping distance; the crowd target was released.
    bool m_Arrived = false;
    bool m_Stopped = false;
    bool m_WarnedOffMesh = false;
    // Where the last full path request aimed; small target moves since then only shift the path end.
    glm::vec3 m_RequestedTarget{0.f};
    bool m_Requested = false;
    // The destination the crowd was last sent towards (by a search or a shift of the path end).
    glm::vec3 m_AimedAt{0.f};
    glm::vec3 m_LastWritten{0.f};
};

}  // namespace runtime
