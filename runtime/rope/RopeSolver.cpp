/*
 * Moves ropes by position-based dynamics: velocity is not integrated but read from the difference
 * between a particle's current and previous position. Step gathers the solver's ropes, and Prepare
 * finds once per step the colliders each particle could reach. Every substep then runs Integrate
 * and Collide, alternates link and plane corrections, and applies friction. Finish derives
 * velocities and collects contacts, and Raise hands them to the handlers last. Collider shapes
 * come from snapshots in m_Shapes, shared by the ropes and dropped once a step passes without
 * using them.
 */
#include "runtime/rope/RopeSolver.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <span>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/ColliderGeometry.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

// A half-space its particle must stay in: dot(normal, position) >= offset. The offset already
// includes the particle's radius, so the test is on the centre.
struct RopeSolver::Plane {
    int particle;
    glm::vec3 normal;
    float offset;
    // The particle started the substep inside the collider.
    bool inside;
};

// One rope's step: its pins, the colliders each particle can reach, the contacts found so far.
struct RopeSolver::Work {
    Rope* rope = nullptr;
    int firstParticle = 0;
    int count = 0;
    float radius = 0.f;
    float rest = 0.f;
    bool pinStart = false;
    bool pinEnd = false;
    glm::vec3 startTo{0.f};
    glm::vec3 endTo{0.f};
    // Inverse masses, zero at the pinned ends.
    std::vector<float> weight;
    // These point into m_Shapes, whose elements keep their addresses when the map grows. Entries
    // are erased only after the substeps are done.
    std::vector<const ColliderGeometry*> shapes;
    // Each shape's bounds grown by the step's reach: low, high.
    std::vector<glm::vec3> reach;
    // Per particle (from nearStart[i] to nearStart[i + 1]) the shapes it can reach, and for each
    // of those entries its contact's index in found (or -1).
    std::vector<int> near;
    std::vector<int> nearStart;
    std::vector<int> tracked;
    // Collected over the whole step, while planes is refilled in each substep.
    std::vector<RopeContact> found;
    std::vector<Plane> planes;
};

namespace {

// Particles tested together against the colliders' bounds before each is tested alone.
constexpr int kRun = 8;

// Tests a point against a box widened by grow on all sides. Prepare passes 0 because its boxes
// already include the reach.
bool Inside(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max, float grow) {
    return p.x >= min.x - grow && p.y >= min.y - grow && p.z >= min.z - grow && p.x <= max.x + grow &&
           p.y <= max.y + grow && p.z <= max.z + grow;
}

}  // namespace

// Defined here because the header only declares Work, and a vector of it needs the complete type
// to be built or destroyed.
RopeSolver::RopeSolver() = default;
RopeSolver::~RopeSolver() = default;

int RopeSolver::SubscribeCollision(CollisionHandler handler) {
    // Tokens count up and are not reused, so a stale one cannot remove a later handler.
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

// A step of zero or negative length moves nothing, but still clears the contacts, drops the
// snapshots and calls the handlers with an empty list.
void RopeSolver::Step(float deltaTime) {
    ++m_StepCount;
    m_Ropes.clear();
    m_Contacts.clear();
    if (deltaTime > 0.f) {
        for (Rope* rope : Rope::EnabledRopes())
            if (rope->IsActiveAndEnabled() && rope->GetSolver() == this) m_Ropes.push_back(rope);
        // Only grows, so that the vectors inside each Work keep their capacity; the span below
        // limits the step to the entries in use.
        if (m_Work.size() < m_Ropes.size()) m_Work.resize(m_Ropes.size());
        const auto works = std::span(m_Work).first(m_Ropes.size());
        int first = 0;
        for (size_t r = 0; r < m_Ropes.size(); ++r) {
            works[r].rope = m_Ropes[r];
            works[r].firstParticle = first;
            Prepare(works[r], deltaTime);
            // Counted after Prepare, which may lay the rope out with a new particle count. Ropes
            // of 20 and 30 particles start at 0 and 20, so particle 5 of the second is body 25.
            first += m_Ropes[r]->GetParticleCount();
        }
        const int substeps = std::max(1, _substeps);
        const int iterations = std::max(1, _iterations);
        const float h = deltaTime / static_cast<float>(substeps);
        int longest = 0;
        m_Lanes.clear();
        for (Work& work : works) {
            longest = std::max(longest, work.count - 1);
            // Raw pointers into the rope and its Work: neither array may be resized until the
            // substeps end, which is why all ropes are prepared first.
            m_Lanes.push_back({work.rope->m_Positions.data(), work.weight.data(), work.rest, work.count - 1});
        }
        for (int s = 0; s < substeps; ++s) {
            for (Work& work : works) {
                Integrate(work, s, h);
                Collide(work);
            }
            for (int iteration = 0; iteration < iterations; ++iteration) {
                // Alternate sweep directions so that neither pinned end is favoured. The ropes'
                // sweeps go side by side, link by link: one link waits on the one before it, the
                // ropes do not wait on each other.
                const bool forward = iteration % 2 == 0;
                for (int j = 0; j < longest; ++j) {
                    for (const Lane& lane : m_Lanes) {
                        if (j >= lane.links) continue;
                        // With 3 links, a forward sweep visits 0, 1, 2 and a backward one 2, 1, 0.
                        // Shorter ropes simply run out of links before the longest.
                        const int a = forward ? j : lane.links - 1 - j;
                        const int b = a + 1;
                        const float wa = lane.weight[a];
                        const float wb = lane.weight[b];
                        const float sum = wa + wb;
                        // Both ends are pinned, as in a rope of two particles with two
                        // attachments; dividing by the sum would fail.
                        if (sum <= 0.f) continue;
                        glm::vec3* x = lane.x;
                        glm::vec3 d = x[b] - x[a];
                        float length = glm::length(d);
                        if (length < 1e-9f) continue;
                        // Splits the error by inverse mass. A link of rest 0.2 stretched to 0.3
                        // with weights 10 and 10 gives a correction of length 0.1 / 20 = 0.005, so
                        // each end moves 0.05. If one end is pinned (weight 0), the other moves
                        // the full 0.1.
                        glm::vec3 correction = d * ((length - lane.rest) / (length * sum));
                        x[a] += correction * wa;
                        x[b] -= correction * wb;
                    }
                }
                for (Work& work : works) {
                    auto& x = work.rope->m_Positions;
                    auto& previous = work.rope->m_Previous;
                    // Planes follow the links so that each pass ends with the push out of the
                    // colliders, not with a link pulling a particle back in.
                    for (const Plane& plane : work.planes) {
                        float c = glm::dot(plane.normal, x[plane.particle]) - plane.offset;
                        if (c >= 0.f) continue;
                        // c is negative here, so this moves the particle along the normal: with
                        // offset 0.1 and a height of 0.07 over flat ground, c is -0.03 and the
                        // particle rises by 0.03.
                        x[plane.particle] -= plane.normal * c;
                        // Pushing out of an overlap must not launch the particle: the push gives no speed.
                        if (plane.inside) previous[plane.particle] -= plane.normal * c;
                    }
                }
            }
            for (Work& work : works) {
                auto& x = work.rope->m_Positions;
                auto& previous = work.rope->m_Previous;
                for (const Plane& plane : work.planes) {
                    glm::vec3& p = x[plane.particle];
                    // Friction acts only on particles resting on the plane, within a small
                    // tolerance; a speculative plane that was not reached does not slow anything.
                    if (glm::dot(plane.normal, p) - plane.offset > 1e-3f) continue;
                    glm::vec3 move = p - previous[plane.particle];
                    glm::vec3 tangent = move - plane.normal * glm::dot(move, plane.normal);
                    // Shortens the sideways part of the substep's move: at friction 0.3, a slide
                    // of 0.01 becomes 0.007. Since previous stays put, the next Integrate carries
                    // the lower speed on.
                    p -= tangent * _friction;
                }
            }
        }
        for (Work& work : works) Finish(work, h);
    }
    // Snapshots of colliders no rope came near this step go (the collider may be gone).
    std::erase_if(m_Shapes, [this](const auto& entry) { return entry.second.usedInStep != m_StepCount; });
    // Comes last, when the simulation loops no longer read the ropes or the working state, because
    // handlers may change the scene.
    Raise();
}

const ColliderGeometry& RopeSolver::SnapshotOf(const Collider& collider) {
    Snapshot& snapshot = m_Shapes[&collider];
    uint32_t placement = collider.GetTransform().WorldVersion();
    // A fresh entry has usedInStep 0, which no step has because the count is raised before use.
    // The instance id tells apart a new collider that was created at the address of an old one.
    if (snapshot.usedInStep == 0 || snapshot.id != collider.GetInstanceId() || snapshot.placement != placement ||
        snapshot.shapeVersion != collider.ShapeVersion() || snapshot.trigger != collider.IsTrigger()) {
        snapshot.geometry = ColliderGeometry::Capture(collider);
        snapshot.id = collider.GetInstanceId();
        snapshot.placement = placement;
        snapshot.shapeVersion = collider.ShapeVersion();
        snapshot.trigger = collider.IsTrigger();
    }
    snapshot.usedInStep = m_StepCount;
    return snapshot.geometry;
}

// Sets up all that stays fixed during the step: pin targets, weights, and for each particle the
// shapes worth testing. The substeps trust these lists, so the reach must cover the motion of the
// whole step.
void RopeSolver::Prepare(Work& work, float deltaTime) {
    Rope& rope = *work.rope;
    if (!rope.m_Laid) rope.ResetParticles();
    auto& x = rope.m_Positions;
    auto& previous = rope.m_Previous;
    const int count = static_cast<int>(x.size());
    const int substeps = std::max(1, _substeps);
    work.count = count;
    work.radius = rope.GetParticleRadius();
    work.rest = rope.GetSegmentLength();

    work.pinStart = rope.AttachmentPoint(true, work.startTo);
    work.pinEnd = rope.AttachmentPoint(false, work.endTo);
    // A free end gets equal from and to points, which makes its pin travel zero below. If it is
    // attached later, the pin starts from the rope's end and moves to the attachment over the
    // substeps.
    if (!work.pinStart) rope.m_StartFrom = work.startTo = x.front();
    if (!work.pinEnd) rope.m_EndFrom = work.endTo = x.back();
    work.weight.assign(rope.m_InverseMass.begin(), rope.m_InverseMass.end());
    if (work.pinStart) work.weight.front() = 0.f;
    if (work.pinEnd) work.weight.back() = 0.f;

    // Everything the rope can reach this step: where it is, where its pins go, how fast it moves.
    glm::vec3 low = glm::min(work.startTo, work.endTo), high = glm::max(work.startTo, work.endTo);
    float travel = 0.f;
    for (int i = 0; i < count; ++i) {
        low = glm::min(low, x[i]);
        high = glm::max(high, x[i]);
        travel = std::max(travel, glm::length(x[i] - previous[i]));
    }
    float pinTravel =
        std::max(glm::length(work.startTo - rope.m_StartFrom), glm::length(work.endTo - rope.m_EndFrom));
    // Travel is the largest move of one substep, hence the factor. The gravity term is an upper
    // bound: n substeps add g * h * h * n * (n + 1) / 2, which for 4 substeps is 10/16 of g *
    // deltaTime squared.
    float reach = work.radius + _collisionMargin + travel * substeps + pinTravel +
                  glm::length(_gravity) * deltaTime * deltaTime;
    m_Candidates.clear();
    if (PhysicsSystem* physics = PhysicsSystem::Current())
        physics->QueryBounds(low - glm::vec3(reach), high + glm::vec3(reach), rope.GetCollisionMask(), m_Candidates);

    // What the rope hangs on is not something it collides with.
    GameObject* start = rope.GetStart();
    GameObject* end = rope.GetEnd();
    Rigidbody* startBody = start ? start->GetComponentInParent<Rigidbody>() : nullptr;
    Rigidbody* endBody = end ? end->GetComponentInParent<Rigidbody>() : nullptr;
    work.shapes.clear();
    work.reach.clear();
    for (Collider* collider : m_Candidates) {
        // Contacts name their collider by this index, so one outside the registry could not be
        // reported.
        if (collider->RegistryIndex() < 0) continue;
        GameObject* object = &collider->GetGameObject();
        if (object == start || object == end) continue;
        if (startBody != nullptr || endBody != nullptr) {
            Rigidbody* body = collider->AttachedRigidbody();
            // The null test matters: a collider without a body would otherwise match an attachment
            // that has none and be skipped.
            if (body != nullptr && (body == startBody || body == endBody)) continue;
        }
        // Ropes of one solver share the snapshots of the colliders they pass.
        const ColliderGeometry& shape = SnapshotOf(*collider);
        work.shapes.push_back(&shape);
        work.reach.push_back(shape.boundsMin - glm::vec3(reach));
        work.reach.push_back(shape.boundsMax + glm::vec3(reach));
    }

    // The colliders each particle can reach this step; substeps only look at these. Runs of
    // particles are tested as a whole first, so that far colliders cost one test per run.
    const int shapeCount = static_cast<int>(work.shapes.size());
    work.near.clear();
    // One extra entry closes the last particle's range. If three particles reach shapes {0}, {}
    // and {0, 1}, near is 0, 0, 1 and nearStart is 0, 1, 1, 3.
    work.nearStart.resize(count + 1);
    for (int from = 0; from < count; from += kRun) {
        const int to = std::min(count, from + kRun);
        glm::vec3 runLow = x[from], runHigh = x[from];
        for (int i = from + 1; i < to; ++i) {
            runLow = glm::min(runLow, x[i]);
            runHigh = glm::max(runHigh, x[i]);
        }
        m_RunShapes.clear();
        // Drops no shape that matters: a particle inside a reach box makes its run's bounds
        // overlap that box too.
        for (int k = 0; k < shapeCount; ++k) {
            const glm::vec3& min = work.reach[2 * k];
            const glm::vec3& max = work.reach[2 * k + 1];
            if (runHigh.x >= min.x && runHigh.y >= min.y && runHigh.z >= min.z && runLow.x <= max.x &&
                runLow.y <= max.y && runLow.z <= max.z)
                m_RunShapes.push_back(k);
        }
        for (int i = from; i < to; ++i) {
            work.nearStart[i] = static_cast<int>(work.near.size());
            for (int k : m_RunShapes)
                if (Inside(x[i], work.reach[2 * k], work.reach[2 * k + 1], 0.f)) work.near.push_back(k);
        }
    }
    work.nearStart[count] = static_cast<int>(work.near.size());
    work.tracked.assign(work.near.size(), -1);
    work.found.clear();
}

void RopeSolver::Integrate(Work& work, int substep, float h) {
    Rope& rope = *work.rope;
    auto& x = rope.m_Positions;
    auto& previous = rope.m_Previous;
    const int count = work.count;
    // Clamped at zero, because a damping above 1 / h would otherwise reverse the motion. The
    // default 0.2 with h = 0.005 keeps 0.999 of it.
    const float keep = std::max(0.f, 1.f - _damping * h);
    const glm::vec3 fall = _gravity * h * h;
    // Caps the distance per substep, not the speed as such: 200 with h = 0.005 allows a move of 1.
    const float maxMove = _maxSpeed * h;
    // Spreads the pins' motion evenly: with 4 substeps they stand at 0.25, 0.5, 0.75 and finally
    // 1, exactly on their targets.
    float alpha = static_cast<float>(substep + 1) / static_cast<float>(std::max(1, _substeps));
    glm::vec3 pinA = glm::mix(rope.m_StartFrom, work.startTo, alpha);
    glm::vec3 pinB = glm::mix(rope.m_EndFrom, work.endTo, alpha);
    for (int i = 0; i < count; ++i) {
        bool pinned = (i == 0 && work.pinStart) || (i == count - 1 && work.pinEnd);
        glm::vec3 next;
        if (pinned) {
            next = i == 0 ? pinA : pinB;
        } else {
            glm::vec3 move = (x[i] - previous[i]) * keep + fall;
            float length = glm::length(move);
            if (length > maxMove) move *= maxMove / length;
            next = x[i] + move;
        }
        // Pinned particles record their previous position too, so their velocity follows the
        // attachment.
        previous[i] = x[i];
        x[i] = next;
    }
}

// Measures each particle from where the substep began, before Integrate moved it, so that a fast
// particle is still seen on the side it came from. Triggers and pinned particles yield contacts
// but no planes.
void RopeSolver::Collide(Work& work) {
    Rope& rope = *work.rope;
    const auto& x = rope.m_Positions;
    const auto& previous = rope.m_Previous;
    const float radius = work.radius;
    work.planes.clear();
    for (int i = 0; i < work.count; ++i) {
        if (work.nearStart[i] == work.nearStart[i + 1]) continue;
        float sweep = glm::length(x[i] - previous[i]);
        float grow = radius + _collisionMargin + sweep;
        for (int n = work.nearStart[i]; n < work.nearStart[i + 1]; ++n) {
            const ColliderGeometry& shape = *work.shapes[work.near[n]];
            if (!Inside(previous[i], shape.boundsMin, shape.boundsMax, grow)) continue;
            glm::vec3 normal;
            float distance = shape.SignedDistance(previous[i], normal);
            float gap = distance - radius;
            // Keeps surfaces within the margin plus the particle's own move: with margin 0.1 and a
            // move of 0.05, a gap of 0.12 stays and one of 0.2 goes.
            if (gap >= _collisionMargin + sweep) continue;
            // Holds for both signs. At height -0.05 under flat ground the distance is -0.05 and
            // the normal points up, so the surface point comes out at 0.
            glm::vec3 surface = previous[i] - normal * distance;
            // A speculative contact: the particle may not cross the surface's tangent plane.
            if (!shape.trigger && work.weight[i] > 0.f)
                work.planes.push_back({i, normal, glm::dot(normal, surface) + radius, gap < 0.f});
            // Makes one contact per particle and shape for the whole step, however many substeps
            // see the pair.
            int& slot = work.tracked[n];
            if (slot < 0) {
                slot = static_cast<int>(work.found.size());
                RopeContact contact;
                contact.bodyA = work.firstParticle + i;
                contact.bodyB = shape.collider->RegistryIndex();
                contact.distance = gap;
                contact.point = surface;
                contact.normal = normal;
                contact.rope = &rope;
                contact.particle = i;
                work.found.push_back(contact);
            } else if (gap < work.found[slot].distance) {
                // The deepest or nearest moment wins, so the reported gap may be smaller than the
                // one at the end of the step.
                work.found[slot].distance = gap;
                work.found[slot].point = surface;
                work.found[slot].normal = normal;
            }
        }
    }
}

void RopeSolver::Finish(Work& work, float h) {
    Rope& rope = *work.rope;
    const auto& x = rope.m_Positions;
    const auto& previous = rope.m_Previous;
    bool finite = true;
    for (int i = 0; i < work.count; ++i) {
        // Previous dates from the start of the last substep, so the divisor is h and not the
        // step's full length. Pushes out of an overlap were applied to both positions and cancel
        // here.
        rope.m_Velocities[i] = (x[i] - previous[i]) / h;
        finite = finite && std::isfinite(x[i].x) && std::isfinite(x[i].y) && std::isfinite(x[i].z);
    }
    rope.m_StartFrom = work.startTo;
    rope.m_EndFrom = work.endTo;
    if (!finite) {
        // Lay the rope out again rather than spread NaN through it.
        Log::Warning("rope '" + rope.GetGameObject().GetName() + "' lost its shape and was laid out again");
        rope.ResetParticles();
        // Leaves before the insert below, so the contacts of a rope that broke down are not
        // reported.
        return;
    }
    m_Contacts.insert(m_Contacts.end(), work.found.begin(), work.found.end());
}

void RopeSolver::Raise() {
    if (m_Handlers.empty()) return;
    std::vector<int> tokens;
    // Only tokens are gathered, and each is looked up again before its call: a handler may
    // unsubscribe others, and one added during the event waits for the next step.
    for (auto& [token, handler] : m_Handlers) tokens.push_back(token);
    // Handlers get a copy: what they do (kill, destroy, disable) must not change the list they read.
    std::vector<RopeContact> contacts = m_Contacts;
    for (int token : tokens) {
        auto it = m_Handlers.find(token);
        if (it == m_Handlers.end()) continue;
        // Called through a copy, since a handler that unsubscribes itself would otherwise destroy
        // the function while it runs.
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
        // Sends loaded values through the setters' limits: 0 becomes 1 and 100 becomes 64.
        SetSubsteps(_substeps);
        SetIterations(_iterations);
    }
}

void RopeSolver::OnEnable() {
    PhysicsSystem* physics = PhysicsSystem::Ensure();
    if (physics == nullptr) return;
    // The callback captures this solver by pointer; OnDisable uses the token to take it off the
    // physics step again.
    m_StepToken = physics->AddStepListener([this](float step) { Step(step); });
}

void RopeSolver::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->RemoveStepListener(m_StepToken);
    m_StepToken = 0;
}

}  // namespace runtime
