#include "runtime/rope/RopeSolver.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/ColliderGeometry.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

struct RopeSolver::Plane {
    int particle;
    glm::vec3 normal;
    float offset;
    // The particle started the substep inside the collider.
    bool inside;
};

namespace {

// What the rope hangs on is not something it collides with.
bool IsAttachment(const Collider& collider, GameObject* start, GameObject* end) {
    for (GameObject* attachment : {start, end}) {
        if (attachment == nullptr) continue;
        if (&collider.GetGameObject() == attachment) return true;
        Rigidbody* body = attachment->GetComponentInParent<Rigidbody>();
        if (body != nullptr && collider.AttachedRigidbody() == body) return true;
    }
    return false;
}

bool Inside(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max, float grow) {
    return p.x >= min.x - grow && p.y >= min.y - grow && p.z >= min.z - grow && p.x <= max.x + grow &&
           p.y <= max.y + grow && p.z <= max.z + grow;
}

}  // namespace

RopeSolver::RopeSolver() = default;
RopeSolver::~RopeSolver() = default;

int RopeSolver::SubscribeCollision(CollisionHandler handler) {
    int token = m_NextToken++;
    m_Handlers.emplace(token, std::move(handler));
    return token;
}

void RopeSolver::UnsubscribeCollision(int token) { m_Handlers.erase(token); }

ColliderRegistry* RopeSolver::GetColliderRegistry() const { return ColliderRegistry::Current(); }

void RopeSolver::SetSubsteps(int substeps) { _substeps = std::clamp(substeps, 1, 64); }
void RopeSolver::SetIterations(int iterations) { _iterations = std::clamp(iterations, 1, 64); }
void RopeSolver::SetDamping(float damping) { _damping = std::max(damping, 0.f); }
void RopeSolver::SetCollisionMargin(float margin) { _collisionMargin = std::max(margin, 0.f); }

void RopeSolver::Step(float deltaTime) {
    m_Ropes.clear();
    m_Contacts.clear();
    m_Shapes.clear();
    if (deltaTime > 0.f) {
        for (Rope* rope : Rope::EnabledRopes())
            if (rope->IsActiveAndEnabled() && rope->GetSolver() == this) m_Ropes.push_back(rope);
        int first = 0;
        for (Rope* rope : m_Ropes) {
            StepRope(*rope, deltaTime, first);
            first += rope->GetParticleCount();
        }
    }
    Raise();
}

void RopeSolver::StepRope(Rope& rope, float deltaTime, int firstParticle) {
    if (!rope.m_Laid) rope.ResetParticles();
    auto& x = rope.m_Positions;
    auto& previous = rope.m_Previous;
    const auto& inverseMass = rope.m_InverseMass;
    const int count = static_cast<int>(x.size());
    const float radius = rope.GetParticleRadius();
    const float rest = rope.GetSegmentLength();
    const int substeps = std::max(1, _substeps);
    const float h = deltaTime / static_cast<float>(substeps);

    glm::vec3 startTo(0.f), endTo(0.f);
    const bool pinStart = rope.AttachmentPoint(true, startTo);
    const bool pinEnd = rope.AttachmentPoint(false, endTo);
    if (!pinStart) rope.m_StartFrom = startTo = x.front();
    if (!pinEnd) rope.m_EndFrom = endTo = x.back();

    // Everything the rope can reach this step: where it is, where its pins go, how fast it moves.
    glm::vec3 low = glm::min(startTo, endTo), high = glm::max(startTo, endTo);
    float travel = 0.f;
    for (int i = 0; i < count; ++i) {
        low = glm::min(low, x[i]);
        high = glm::max(high, x[i]);
        travel = std::max(travel, glm::length(x[i] - previous[i]));
    }
    float pinTravel = std::max(glm::length(startTo - rope.m_StartFrom), glm::length(endTo - rope.m_EndFrom));
    float reach = radius + _collisionMargin + travel * substeps + pinTravel + glm::length(_gravity) * deltaTime * deltaTime;
    std::vector<Collider*> candidates;
    if (PhysicsSystem* physics = PhysicsSystem::Current())
        physics->QueryBounds(low - glm::vec3(reach), high + glm::vec3(reach), rope.GetCollisionMask(), candidates);
    std::vector<const ColliderGeometry*> shapes;
    shapes.reserve(candidates.size());
    for (Collider* collider : candidates) {
        if (collider->RegistryIndex() < 0 || IsAttachment(*collider, rope.GetStart(), rope.GetEnd())) continue;
        // Ropes of one solver share the snapshots of the colliders they pass.
        auto [it, added] = m_Shapes.try_emplace(collider);
        if (added) it->second = ColliderGeometry::Capture(*collider);
        shapes.push_back(&it->second);
    }

    // The closest approach of each particle to each collider during the step.
    const int shapeCount = static_cast<int>(shapes.size());
    std::vector<int> tracked(static_cast<size_t>(count) * shapeCount, -1);
    // The colliders each particle can reach this step; substeps only look at these.
    std::vector<int> near;
    std::vector<int> nearStart(count + 1, 0);
    for (int i = 0; i < count; ++i) {
        nearStart[i] = static_cast<int>(near.size());
        for (int k = 0; k < shapeCount; ++k)
            if (Inside(x[i], shapes[k]->boundsMin, shapes[k]->boundsMax, reach)) near.push_back(k);
    }
    nearStart[count] = static_cast<int>(near.size());
    std::vector<RopeContact> found;
    std::vector<Plane> planes;
    const float keep = std::max(0.f, 1.f - _damping * h);
    const glm::vec3 fall = _gravity * h * h;
    const float maxMove = _maxSpeed * h;

    for (int s = 0; s < substeps; ++s) {
        float alpha = static_cast<float>(s + 1) / static_cast<float>(substeps);
        glm::vec3 pinA = glm::mix(rope.m_StartFrom, startTo, alpha);
        glm::vec3 pinB = glm::mix(rope.m_EndFrom, endTo, alpha);
        for (int i = 0; i < count; ++i) {
            bool pinned = (i == 0 && pinStart) || (i == count - 1 && pinEnd);
            glm::vec3 next;
            if (pinned) {
                next = i == 0 ? pinA : pinB;
            } else {
                glm::vec3 move = (x[i] - previous[i]) * keep + fall;
                float length = glm::length(move);
                if (length > maxMove) move *= maxMove / length;
                next = x[i] + move;
            }
            previous[i] = x[i];
            x[i] = next;
        }

        planes.clear();
        for (int i = 0; i < count; ++i) {
            float sweep = glm::length(x[i] - previous[i]);
            float grow = radius + _collisionMargin + sweep;
            for (int n = nearStart[i]; n < nearStart[i + 1]; ++n) {
                const int k = near[n];
                const ColliderGeometry& shape = *shapes[k];
                if (!Inside(previous[i], shape.boundsMin, shape.boundsMax, grow)) continue;
                glm::vec3 normal;
                float distance = shape.SignedDistance(previous[i], normal);
                float gap = distance - radius;
                if (gap >= _collisionMargin + sweep) continue;
                glm::vec3 surface = previous[i] - normal * distance;
                // A speculative contact: the particle may not cross the surface's tangent plane.
                if (!shape.trigger && inverseMass[i] > 0.f && !((i == 0 && pinStart) || (i == count - 1 && pinEnd)))
                    planes.push_back({i, normal, glm::dot(normal, surface) + radius, gap < 0.f});
                int& slot = tracked[static_cast<size_t>(i) * shapeCount + k];
                if (slot < 0) {
                    slot = static_cast<int>(found.size());
                    RopeContact contact;
                    contact.bodyA = firstParticle + i;
                    contact.bodyB = shape.collider->RegistryIndex();
                    contact.distance = gap;
                    contact.point = surface;
                    contact.normal = normal;
                    contact.rope = &rope;
                    contact.particle = i;
                    found.push_back(contact);
                } else if (gap < found[slot].distance) {
                    found[slot].distance = gap;
                    found[slot].point = surface;
                    found[slot].normal = normal;
                }
            }
        }

        for (int iteration = 0; iteration < std::max(1, _iterations); ++iteration) {
            // Alternate sweep directions so that neither pinned end is favoured.
            bool forward = iteration % 2 == 0;
            for (int j = 0; j < count - 1; ++j) {
                int a = forward ? j : count - 2 - j;
                int b = a + 1;
                float wa = ((a == 0 && pinStart) || (a == count - 1 && pinEnd)) ? 0.f : inverseMass[a];
                float wb = ((b == 0 && pinStart) || (b == count - 1 && pinEnd)) ? 0.f : inverseMass[b];
                float w = wa + wb;
                if (w <= 0.f) continue;
                glm::vec3 d = x[b] - x[a];
                float length = glm::length(d);
                if (length < 1e-9f) continue;
                glm::vec3 correction = d * ((length - rest) / (length * w));
                x[a] += correction * wa;
                x[b] -= correction * wb;
            }
            for (const Plane& plane : planes) {
                float c = glm::dot(plane.normal, x[plane.particle]) - plane.offset;
                if (c >= 0.f) continue;
                x[plane.particle] -= plane.normal * c;
                // Pushing out of an overlap must not launch the particle: the push gives no speed.
                if (plane.inside) previous[plane.particle] -= plane.normal * c;
            }
        }
        for (const Plane& plane : planes) {
            glm::vec3& p = x[plane.particle];
            if (glm::dot(plane.normal, p) - plane.offset > 1e-3f) continue;
            glm::vec3 move = p - previous[plane.particle];
            glm::vec3 tangent = move - plane.normal * glm::dot(move, plane.normal);
            p -= tangent * _friction;
        }
    }

    bool finite = true;
    for (int i = 0; i < count; ++i) {
        rope.m_Velocities[i] = (x[i] - previous[i]) / h;
        finite = finite && std::isfinite(x[i].x) && std::isfinite(x[i].y) && std::isfinite(x[i].z);
    }
    rope.m_StartFrom = startTo;
    rope.m_EndFrom = endTo;
    if (!finite) {
        // Lay the rope out again rather than spread NaN through it.
        Log::Warning("rope '" + rope.GetGameObject().GetName() + "' lost its shape and was laid out again");
        rope.ResetParticles();
        return;
    }
    m_Contacts.insert(m_Contacts.end(), found.begin(), found.end());
}

void RopeSolver::Raise() {
    if (m_Handlers.empty()) return;
    std::vector<int> tokens;
    for (auto& [token, handler] : m_Handlers) tokens.push_back(token);
    // Handlers get a copy: what they do (kill, destroy, disable) must not change the list they read.
    std::vector<RopeContact> contacts = m_Contacts;
    for (int token : tokens) {
        auto it = m_Handlers.find(token);
        if (it == m_Handlers.end()) continue;
        auto handler = it->second;
        handler(*this, contacts);
    }
}

void RopeSolver::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("substeps", _substeps);
    v.Visit("iterations", _iterations);
    v.Visit("gravity", _gravity);
    v.Visit("damping", _damping);
    v.Visit("friction", _friction);
    v.Visit("collisionMargin", _collisionMargin);
    v.Visit("maxSpeed", _maxSpeed);
    if (v.IsReading()) {
        SetSubsteps(_substeps);
        SetIterations(_iterations);
    }
}

void RopeSolver::OnEnable() {
    PhysicsSystem* physics = PhysicsSystem::Ensure();
    if (physics == nullptr) return;
    m_StepToken = physics->AddStepListener([this](float step) { Step(step); });
}

void RopeSolver::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveStepListener(m_StepToken);
    m_StepToken = 0;
}

}  // namespace runtime
