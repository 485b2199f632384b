#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "runtime/app/Subsystem.h"

class dtCrowd;

namespace runtime {

class Engine;
class NavMeshAgent;
class NavMeshData;

// The navigation of the loaded scenes: the active mesh (the newest one added) and the crowd of
// enabled agents on it. Agents step after the per-frame callbacks and write their transforms.
class NavigationSystem final : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The engine's navigation, added to it when missing.
    static NavigationSystem& Ensure(Engine& engine);
    // The current engine's navigation, or null.
    static NavigationSystem* Current();

    // Makes a mesh the one agents walk on; the owner (its surface) replaces its earlier mesh.
    void SetNavMesh(const void* owner, std::shared_ptr<NavMeshData> mesh);
    // Drops the owner's mesh; agents move to the previous mesh or wait for a new one.
    void RemoveNavMesh(const void* owner);
    // The mesh agents walk on, or null.
    const std::shared_ptr<NavMeshData>& ActiveMesh() const { return m_Active; }
    // Enabled agents, placed or waiting for a mesh.
    size_t AgentCount() const { return m_Agents.size(); }

    void AfterUpdate(float deltaTime) override;

private:
    friend class NavMeshAgent;
    struct Entry {
        const void* owner;
        std::shared_ptr<NavMeshData> mesh;
    };

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void ActivateNewestMesh();
    void RebuildCrowd(int capacity);
    bool Place(NavMeshAgent& agent, const glm::vec3& position, bool warnWhenOff);
    void Unplace(NavMeshAgent& agent);
    bool Request(NavMeshAgent& agent);
    void ApplyParameters(NavMeshAgent& agent);
    void ApplySpeedNow(NavMeshAgent& agent);
    void CheckArrival(NavMeshAgent& agent);
    void WriteBack(NavMeshAgent& agent, float deltaTime);
    const float* AgentState(const NavMeshAgent& agent, int what) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;

    std::vector<Entry> m_Meshes;
    std::shared_ptr<NavMeshData> m_Active;
    dtCrowd* m_Crowd = nullptr;
    int m_Capacity = 0;
    std::vector<NavMeshAgent*> m_Agents;
    // The last destination put on the mesh: chasers of one target ask for the same point.
    struct Nearest {
        const NavMeshData* mesh = nullptr;
        glm::vec3 center{0.f};
        glm::vec3 extents{0.f};
        unsigned int ref = 0;
        glm::vec3 point{0.f};
    };
    Nearest m_Nearest;
};

}  // namespace runtime
