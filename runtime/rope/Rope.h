#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class GameObject;
class RopeSolver;

// A chain of particles between two attachments (any scene objects, rigid bodies included), held
// together by distance constraints and pushed out of colliders by its solver. The particles are
// pinned to the attachment points; an end without an attachment hangs free.
class Rope : public Component {
public:
    Rope();
    ~Rope() override;

    // World positions of the particles, from the start to the end (for rendering).
    const std::vector<glm::vec3>& GetParticlePositions() const { return m_Positions; }
    // Velocities of the particles over the last solver step.
    const std::vector<glm::vec3>& GetParticleVelocities() const { return m_Velocities; }
    // Number of particles in the chain.
    int GetParticleCount() const { return static_cast<int>(m_Positions.size()); }
    // Collision radius of each particle.
    float GetParticleRadius() const { return _radius; }
    // Mass of each particle.
    float GetParticleMass() const { return _particleMass; }
    // Rest length of the whole rope.
    float GetRestLength() const { return m_RestLength; }
    // Rest distance between neighbouring particles.
    float GetSegmentLength() const { return m_Segment; }
    // Kinetic energy of the particles over the last step.
    float KineticEnergy() const;
    // Layers whose colliders the rope touches.
    int GetCollisionMask() const { return _collisionMask; }

    // The attachments and their offsets in the attachment's local space.
    void SetStart(GameObject* object, const glm::vec3& offset = glm::vec3(0.f));
    void SetEnd(GameObject* object, const glm::vec3& offset = glm::vec3(0.f));
    // The attachment objects, or null for a free end.
    GameObject* GetStart() const { return _start.Get(); }
    GameObject* GetEnd() const { return _end.Get(); }
    // Sets count, radius and mass of the particles and the rest length (0: the distance between the
    // attachments); the chain is laid out again.
    void Configure(int particleCount, float radius, float particleMass, float length = 0.f);
    // Lays the chain out again, straight between its attachments.
    void ResetParticles();
    // The solver that simulates this rope: the one set, else the nearest up the hierarchy, else the
    // first in the scene.
    RopeSolver* GetSolver() const;

    // Fields: solver, start, startOffset, end, endOffset, particleCount, radius, particleMass, length,
    // collisionMask.
    void VisitFields(FieldVisitor& visitor) override;
    // Lays the chain out on first use and joins the simulated ropes.
    void OnEnable() override;
    // Leaves the simulated ropes (the particles keep their places).
    void OnDisable() override;

    // Most particles a rope may have; larger counts are clamped.
    static constexpr int kMaxParticles = 4096;
    // Every enabled rope, in the order they were enabled.
    static const std::vector<Rope*>& EnabledRopes();

private:
    friend class RopeSolver;
    bool AttachmentPoint(bool start, glm::vec3& point) const;

    Ref<RopeSolver> _solver;
    Ref<GameObject> _start;
    glm::vec3 _startOffset{0.f};
    Ref<GameObject> _end;
    glm::vec3 _endOffset{0.f};
    int _particleCount = 20;
    float _radius = 0.1f;
    float _particleMass = 0.1f;
    float _length = 0.f;
    int _collisionMask = ~0;

    std::vector<glm::vec3> m_Positions;
    std::vector<glm::vec3> m_Previous;
    std::vector<glm::vec3> m_Velocities;
    std::vector<float> m_InverseMass;
    float m_RestLength = 0.f;
    float m_Segment = 0.f;
    // Attachment points at the end of the previous step; the solver moves the pins from these.
    glm::vec3 m_StartFrom{0.f};
    glm::vec3 m_EndFrom{0.f};
    bool m_Laid = false;
};

}  // namespace runtime
