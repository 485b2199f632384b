/*
 * Keeps a Bullet dynamics world in step with the registered colliders, bodies and joints, and
 * turns its results into transforms, enter and exit events and query answers. Registration merely
 * stores a record and marks the structure dirty; Flush later builds shapes, then bodies, then
 * joints, since each stage needs the one before it. A step runs PrepareStep, Simulate and
 * FinishStep in that order: poses, velocities and forces go in, Bullet runs while trigger overlaps
 * are collected, then poses and events come out. Bullet objects point back to their records
 * through an Owner, which is how the pair filter and the queries find layers and colliders. The
 * last synced pose in a record tells a move made by other code from one the simulation made.
 */
#include "runtime/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/CharacterJoint.h"
#include "runtime/physics/ColliderRegistry.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/PhysicsSettings.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace runtime {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Resting contacts hover around zero; anything closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Infinite rays are cut to this length so that Bullet's fractions stay meaningful.
constexpr float kLongestRay = 100000.f;
// Largest difference, as a length in metres for positions and as a four-component length for
// quaternions, that still counts as the same pose.
constexpr float kPoseTolerance = 1e-5f;
// Sleeping thresholds of bodies held by joints (ragdoll parts), in m/s and rad/s. Limbs resting
// against their joint limits on the ground keep trembling at 1 to 4 rad/s, above Bullet's 1 rad/s,
// and one trembling limb keeps its whole pile of ragdolls in the solver for the rest of the level.
constexpr btScalar kJointedLinearSleep = 0.8f;
constexpr btScalar kJointedAngularSleep = 5.f;
// Seconds below those a ragdoll part waits before it sleeps (Bullet's own wait is 2 s): a burst of
// kills otherwise keeps a dozen settled ragdolls in the solver for two seconds more.
constexpr btScalar kJointedSleepDelay = 0.5f;
// The solver works on a ragdoll joint during this many iterations of a step, fewer than Bullet's
// default of 10 for the whole world, which trades joint stiffness for time.
constexpr int kJointIterations = 4;

// Tells whether a pose changed since it was last synced. The sync methods skip unchanged objects
// on its answer, and PrepareStep wakes a dynamic body when it returns false, so rounding noise
// must stay inside the tolerance.
bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    glm::vec3 d = p0 - p1;
    // Both sides are squared, which avoids a square root: 1e-5 becomes 1e-10.
    if (glm::dot(d, d) > kPoseTolerance * kPoseTolerance) return false;
    // Component-wise (q and -q are one rotation): the dot product of a quaternion with itself is
    // its squared length, which rounds below 1 - 1e-7 for some rotations, and an unchanged body
    // counted as moved is woken every step and never sleeps.
    glm::quat q = glm::dot(r0, r1) < 0.f ? -r1 : r1;
    // After the sign flip above, both quaternions lie on the same half of the sphere, so the plain
    // difference is near zero exactly when the rotations are near each other.
    glm::vec4 e(r0.x - q.x, r0.y - q.y, r0.z - q.z, r0.w - q.w);
    return glm::dot(e, e) <= kPoseTolerance * kPoseTolerance;
}

// Used for radii under uneven or negative scale: the larger magnitude wins, so MaxAbs(-3, 2) is 3.
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Counts the ancestors of an object: 0 for a root, 1 for its child. FinishStep sorts by it so that
// parents are written before children.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* at = object.GetParent(); at != nullptr; at = at->GetParent()) ++depth;
    return depth;
}

// Drag as a per-second divisor of speed (v /= 1 + drag·dt), turned into Bullet's damping ((1 - d)^dt).
btScalar DampingFor(float drag, float step) {
    // Zero or negative drag means no damping; a step of zero would otherwise divide by zero in the
    // exponent.
    if (drag <= 0.f || step <= 0.f) return 0.f;
    // With drag 1 and a step of 0.02 s, one step keeps 1/1.02 of the speed, and 50 steps keep
    // about 0.371, so the damping is about 0.629. Bullet then computes 0.371^0.02 per step, which
    // is 1/1.02 again. The power is taken in double because a small error in it is spread over the
    // whole second.
    double keep = std::pow(1.0 / (1.0 + static_cast<double>(drag) * step), 1.0 / step);
    return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// Shortens a vector to the limit and keeps its direction: (3, 4, 0) with limit 2.5 becomes (1.5,
// 2, 0). A negative limit means no limit, and a zero limit gives the zero vector.
glm::vec3 ClampLength(const glm::vec3& v, float limit) {
    float length = glm::length(v);
    if (limit >= 0.f && length > limit && length > 0.f) return v * (limit / length);
    return v;
}

// Replaces Bullet's group and mask test for pairs. Bullet asks it before a pair of overlapping
// bounds enters the pair cache, so a rejected pair costs no narrow-phase work.
class Filter final : public btOverlapFilterCallback {
public:
    explicit Filter(const PhysicsWorld& world) : m_World(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_World.ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& m_World;
};

// Triggers only need to know whether they overlap: a GJK distance test on the convex parts instead
// of full contact manifolds, whose penetration depth search is costly for things deep inside a
// trigger (a character's own limbs inside its trigger capsule).
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world)
        : btCollisionDispatcher(configuration), m_World(world) {
        // Bullet calls the near callback for each cached pair in a step. It is a plain function
        // pointer, so Near must be static and gets back to the world through the dispatcher it is
        // handed.
        setNearCallback(&Dispatcher::Near);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Pairs in which both sides push take Bullet's normal path and produce contact manifolds,
        // which FinishStep reads.
        if (a->hasContactResponse() && b->hasContactResponse()) return defaultNearCallback(pair, dispatcher, info);
        // The default callback makes this check itself; the trigger path has to repeat it. It
        // turns down pairs in which both objects sleep, among others.
        if (!dispatcher.needsCollision(a, b)) return;
        // OverlapTrigger returns true when it could decide the pair, whether or not there was an
        // overlap. False means that the shapes do not suit it, and the pair falls back to
        // manifolds.
        if (!static_cast<Dispatcher&>(dispatcher).m_World.OverlapTrigger(a, b)) defaultNearCallback(pair, dispatcher, info);
    }

    PhysicsWorld& m_World;
};

// Calls part(shape, world pose, child index) for each part of an object; false (and no calls) when
// some part is not convex.
template <class Part>
bool ForEachConvexPart(const btCollisionObject& object, Part&& part) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A full pass over the children comes first, so that a compound with one non-convex child
        // yields no calls at all rather than a partial list.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!compound->getChildShape(i)->isConvex()) return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            part(static_cast<const btConvexShape*>(compound->getChildShape(i)), pose * compound->getChildTransform(i), i);
        return true;
    }
    if (!shape->isConvex()) return false;
    // A plain shape counts as child 0, which matches the childIndex that RebuildBody gives a
    // single collider.
    part(static_cast<const btConvexShape*>(shape), pose, 0);
    return true;
}

// A sphere or capsule as a segment (a point for a sphere) with a radius; false for other shapes.
bool AsSegment(const btConvexShape& shape, const btTransform& pose, btVector3& a, btVector3& b, btScalar& radius) {
    // A sphere becomes a segment of length zero; SegmentDistance2 handles such points separately.
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        a = b = pose.getOrigin();
        radius = static_cast<const btSphereShape&>(shape).getRadius();
        return true;
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        // Bullet's half height leaves out the caps, so the segment joins the centres of the two
        // caps. A capsule of radius 0.5 and total height 2 has a half height of 0.5 and its ends
        // at -0.5 and 0.5 on its axis.
        btVector3 half(0, 0, 0);
        half[capsule.getUpAxis()] = capsule.getHalfHeight();
        a = pose * -half;
        b = pose * half;
        radius = capsule.getRadius();
        return true;
    }
    return false;
}

// Squared distance between the segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    // Finds the parameters s and t, both in 0 to 1, of the closest points p0 + d1·s and q0 + d2·t.
    // It solves for the infinite lines first, clamps, and then solves again for the other
    // parameter.
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    // A squared length near zero marks a point. These cases come first because the general
    // formulas divide by a and e.
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            // A denominator near zero means parallel segments, where many points are equally
            // close; s = 0 is as good a start as another, and t is then fitted to it.
            s = denominator > SIMD_EPSILON ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to that end and s is recomputed for the end
            // point. For p from (0,0,0) to (2,0,0) and q from (3,1,0) to (3,3,0), s clamps from
            // 1.5 to 1, t comes out as -0.5 and is pinned to 0, s stays 1, and the squared
            // distance between (2,0,0) and (3,1,0) is 2.
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Signed distance between two convex shapes (negative when they overlap): exact for spheres and
// capsules, GJK between the shapes' cores otherwise.
float ConvexDistance(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    btVector3 a0, a1, b0, b1;
    btScalar ra = 0, rb = 0;
    // Two round shapes overlap when their core segments are closer than the sum of the radii:
    // segments 0.8 apart with radii of 0.5 each give -0.2.
    if (AsSegment(a, poseA, a0, a1, ra) && AsSegment(b, poseB, b0, b1, rb))
        return std::sqrt(SegmentDistance2(a0, a1, b0, b1)) - ra - rb;
    btGjkEpaSolver2::sResults result;
    btVector3 guess = poseA.getOrigin() - poseB.getOrigin();
    // GJK gives no distance once the cores themselves overlap. The caller needs just the sign
    // there, so -1 stands for an overlap of unknown depth, and 1e30 reports a failed search as far
    // apart.
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess, result))
        return result.status == btGjkEpaSolver2::sResults::Penetrating ? -1.f : 1e30f;
    // The distance is measured between the shapes without their margins, so both margins come off:
    // cores 0.07 apart with margins of 0.04 each give -0.01, an overlap.
    return result.distance - a.getMargin() - b.getMargin();
}

}  // namespace

// One registered collider. It is either standalone, with its own collision object, or a part of a
// body, with body set; a collider without a usable shape has neither.
struct PhysicsWorld::ColliderRec {
    Collider* collider = nullptr;
    // Target of the Bullet object's user pointer. It lives inside the record, and records are held
    // by unique_ptr, so its address stays valid when the list of records grows.
    Owner owner;
    std::unique_ptr<btCollisionShape> shape;
    // Bullet's mesh shape and index array keep raw pointers into these three members instead of
    // copies, so they must stay unchanged for as long as the shape exists.
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // Shape placement relative to the object's unscaled pose (the collider's centre).
    btTransform offset = btTransform::getIdentity();
    std::unique_ptr<btCollisionObject> object;
    BodyRec* body = nullptr;
    // Position in the body's children list and, for a compound, the index of the child shape.
    // ColliderOf relies on the two being equal.
    int childIndex = -1;
    // Compared with the collider's ShapeVersion; ~0u forces a build at the next structural flush.
    uint32_t builtVersion = ~0u;
    glm::vec3 builtScale{0.f};
    // The placement whose scale was last found equal to the built one.
    uint32_t checkedPlacement = ~0u;
    // The trigger state is part of the build because it decides whether the collider joins a body
    // and which flags its object gets.
    bool builtTrigger = false;
    // True for a standalone object that moves: a character controller, or a collider attached to a
    // registered body. It makes the object kinematic instead of static.
    bool followsBody = false;
    glm::vec3 lastPosition{NAN};
    glm::quat lastRotation{1.f, 0.f, 0.f, 0.f};
};

// One registered rigid body. The Bullet body is thrown away and made anew by RebuildBody when
// colliders or settings change, so pointers to it must not be kept across a Flush.
struct PhysicsWorld::BodyRec {
    Rigidbody* rigidbody = nullptr;
    Owner owner;
    // Only for several colliders; a single collider's shape is the body's own.
    std::unique_ptr<btCompoundShape> compound;
    // Gives a body without colliders a shape, which Bullet needs to work out its inertia.
    std::unique_ptr<btSphereShape> placeholder;
    // The Bullet body's frame in the object's: a single collider's centre, where its centre of
    // mass is; identity with a compound.
    btTransform centre = btTransform::getIdentity();
    std::unique_ptr<btDefaultMotionState> motion;
    // Declared after the shapes and the motion state it points to, so that it is destroyed before
    // them.
    std::unique_ptr<btRigidBody> body;
    // Not owned. The order fixes each collider's childIndex, so a change to the list has to mark
    // the body dirty.
    std::vector<ColliderRec*> children;
    bool dirty = true;
    // True without colliders; FactsOf passes it on, and the filter and the queries then leave the
    // body out.
    bool inert = false;
    bool kinematic = false;
    // Held by a joint: a ragdoll part, with its own sleeping thresholds.
    bool jointed = false;
    // The rigid body's settings version at the last rebuild; a difference makes Flush rebuild the
    // body.
    uint32_t builtSettings = ~0u;
    glm::vec3 lastPosition{NAN};
    glm::quat lastRotation{1.f, 0.f, 0.f, 0.f};

    // The Bullet body's pose for an object pose, and the object pose of a Bullet body's pose.
    btTransform ToBody(const glm::vec3& position, const glm::quat& rotation) const {
        return ToBt(position, rotation) * centre;
    }
    // The inverse of ToBody: since body = object · centre, object = body · centre⁻¹.
    btTransform ToObject(const btTransform& pose) const { return pose * centre.inverse(); }
};

// One registered joint. It exists without a constraint while one of its bodies is not ready, and
// TryConnect makes the constraint later.
struct PhysicsWorld::JointRec {
    CharacterJoint* joint = nullptr;
    // Refers to the Bullet bodies directly, so it must leave the world before either body does;
    // RemoveBodyFromWorld sees to that.
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool framesKnown = false;
    // The connected body the frames were computed against; both frames are in their objects' frames.
    const Rigidbody* framesFor = nullptr;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
};

PhysicsWorld::PhysicsWorld(PhysicsSettings& settings, ColliderRegistry& registry)
    : m_Settings(settings), m_Registry(registry) {
    // Bullet's default pools (4096 manifolds and algorithms, about 3.6 MB, every page written when
    // made) dwarf what a level uses; past a pool's end Bullet allocates one at a time.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    m_Configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // The dispatcher keeps a reference to this world and reports trigger overlaps to it while a
    // step runs.
    m_Dispatcher = std::make_unique<Dispatcher>(m_Configuration.get(), *this);
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                        m_Configuration.get());
    m_Filter = std::make_unique<Filter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    // Bullet now refreshes the bounds of active objects alone during a step. Code that moves an
    // object itself must therefore call updateSingleAabb, or the broadphase keeps the old place.
    m_World->setForceUpdateAllAabbs(false);
    SetGravity(settings.GetGravity());
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints point at bodies, so they go first; the standalone objects, which nothing else
    // refers to, go last.
    for (auto& joint : m_Joints) DisconnectJoint(*joint);
    for (auto& body : m_Bodies) RemoveBodyFromWorld(*body);
    for (auto& collider : m_Colliders)
        if (collider->object) m_World->removeCollisionObject(collider->object.get());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) { m_World->setGravity(ToBt(gravity)); }

// --- registration -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    // Adding a collider twice has no effect. The shape is not built here: Flush does it, so
    // several components can be enabled in any order and the world is built once for all of them.
    if (m_ColliderIndex.count(&collider)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &collider;
    rec->owner.collider = rec.get();
    m_ColliderIndex[&collider] = rec.get();
    m_Colliders.push_back(std::move(rec));
    m_StructureDirty = true;
}

// Takes effect at once, unlike AddCollider, because the component may be gone by the next step.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = m_ColliderIndex.find(&collider);
    if (it == m_ColliderIndex.end()) return;
    ColliderRec* rec = it->second;
    // DetachCollider clears rec->body, so the body is remembered first for the rebuild below.
    BodyRec* body = rec->body;
    DetachCollider(*rec);
    // The body's compound still points at the shape about to go: rebuild it before anything runs.
    if (body) RebuildBody(*body);
    // Forgets the collider's touching pairs without an exit event, so FinishStep does not report a
    // collider that has left.
    ErasePairsOf(&collider);
    m_ColliderIndex.erase(it);
    m_Colliders.erase(std::find_if(m_Colliders.begin(), m_Colliders.end(),
                                   [rec](const auto& r) { return r.get() == rec; }));
    m_StructureDirty = true;
}

// Colliders registered earlier on the same object may be standing alone; the structural flush
// moves those that fit into the new body.
void PhysicsWorld::AddBody(Rigidbody& body) {
    if (m_BodyIndex.count(&body)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rigidbody = &body;
    rec->owner.body = rec.get();
    m_BodyIndex[&body] = rec.get();
    m_Bodies.push_back(std::move(rec));
    m_StructureDirty = true;
    m_OrderDirty = true;
}

// Removes the Bullet body at once and lets its colliders go. They keep their records and become
// standalone objects at the next Flush.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    auto it = m_BodyIndex.find(&body);
    if (it == m_BodyIndex.end()) return;
    BodyRec* rec = it->second;
    RemoveBodyFromWorld(*rec);
    for (ColliderRec* child : rec->children) {
        child->body = nullptr;
        child->childIndex = -1;
        // With the build version reset, Flush builds these colliders again.
        child->builtVersion = ~0u;
    }
    rec->children.clear();
    for (auto& joint : m_Joints) {
        if (joint->a == rec) joint->a = nullptr;
        if (joint->b == rec) joint->b = nullptr;
    }
    m_BodyIndex.erase(it);
    m_Bodies.erase(std::find_if(m_Bodies.begin(), m_Bodies.end(), [rec](const auto& r) { return r.get() == rec; }));
    m_StructureDirty = true;
}

// Stores the joint. The structure flag makes the next Flush try to connect it, after the bodies
// have been built.
void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    for (auto& rec : m_Joints)
        if (rec->joint == &joint) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &joint;
    m_Joints.push_back(std::move(rec));
    m_StructureDirty = true;
}

// Needs no structural flush: the constraint leaves the world here and the bodies stay as they are.
void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    auto it = std::find_if(m_Joints.begin(), m_Joints.end(), [&](const auto& r) { return r->joint == &joint; });
    if (it == m_Joints.end()) return;
    DisconnectJoint(**it);
    m_Joints.erase(it);
}

// Copies the pointers in registration order, so a caller can go on walking its list when colliders
// are added or removed meanwhile.
std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> all;
    all.reserve(m_Colliders.size());
    for (auto& rec : m_Colliders) all.push_back(rec->collider);
    return all;
}

// --- building -----------------------------------------------------------------------------------

PhysicsWorld::BodyRec* PhysicsWorld::BodyOn(const Collider& collider) const {
    // Looks at the collider's own object alone. A collider whose body sits on a parent is not
    // merged into that body; it becomes a standalone follower. An unregistered body counts as
    // none.
    auto* body = collider.GetGameObject().GetComponent<Rigidbody>();
    if (body == nullptr) return nullptr;
    auto it = m_BodyIndex.find(body);
    return it == m_BodyIndex.end() ? nullptr : it->second;
}

// Makes the Bullet shape from the collider's fields and world scale. The scale is baked into the
// shape and the centre, since Bullet poses hold just position and rotation, so a scale change
// needs a new build. The collider must be detached first, as its old shape is freed here.
void PhysicsWorld::BuildCollider(ColliderRec& rec) {
    Collider& c = *rec.collider;
    glm::vec3 scale = c.GetTransform().GetLossyScale();
    // The shape goes before the mesh data it points to.
    rec.shape.reset();
    rec.mesh.reset();
    rec.offset = btTransform::getIdentity();
    auto setCenter = [&](const glm::vec3& center) { rec.offset.setOrigin(ToBt(center * scale)); };
    if (auto* controller = dynamic_cast<CharacterController*>(&c)) {
        float radius = controller->GetRadius() * MaxAbs(scale.x, scale.z);
        float height = controller->GetHeight() * std::abs(scale.y);
        // Bullet's capsule height leaves out both caps. Radius 0.5 and height 2 leave a cylinder
        // of 1; a height below twice the radius is held at 0, which gives a sphere.
        rec.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.f, height - 2.f * radius));
        setCenter(controller->GetCenter());
    } else if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet boxes take half extents, and abs lets mirrored objects work: size 2 at scale -3
        // gives a half extent of 3.
        glm::vec3 half = glm::abs(box->GetSize() * scale) * 0.5f;
        rec.shape = std::make_unique<btBoxShape>(ToBt(half));
        setCenter(box->GetCenter());
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        float s = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
        rec.shape = std::make_unique<btSphereShape>(std::abs(sphere->GetRadius()) * s);
        setCenter(sphere->GetCenter());
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        int axis = std::clamp(capsule->GetDirection(), 0, 2);
        // The radius follows the two axes across the capsule, and the height follows the one along
        // it. For direction 1 (Y) and scale (2, 1, 1), radius 0.5 becomes 1 while height 2 stays
        // 2, which leaves no cylinder.
        float radiusScale = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
        float radius = std::abs(capsule->GetRadius()) * radiusScale;
        float height = std::abs(capsule->GetHeight() * scale[axis]);
        float cylinder = std::max(0.f, height - 2.f * radius);
        if (axis == 0) rec.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1) rec.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else rec.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        setCenter(capsule->GetCenter());
    } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
        // Invalid triangles are left out here, since Bullet would read vertices outside the array
        // for them.
        rec.meshIndices = meshCollider->ValidTriangles();
        rec.meshVertices.clear();
        for (const glm::vec3& v : meshCollider->GetVertices()) {
            glm::vec3 s = v * scale;
            rec.meshVertices.insert(rec.meshVertices.end(), {s.x, s.y, s.z});
        }
        // Without triangles the collider gets no shape, and Flush leaves it out of the world.
        if (!rec.meshIndices.empty()) {
            rec.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(rec.meshVertices.size() / 3), rec.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
        }
    }
    // Recorded even when no shape came out, so that an empty mesh does not mark the structure
    // dirty at every flush.
    rec.builtVersion = c.ShapeVersion();
    rec.builtScale = scale;
    rec.builtTrigger = c.IsTrigger();
}

// Takes a collider out of the world, from its own object or from its body, and leaves the shape
// alone so that it can be used again. A body it leaves is marked dirty and has to be rebuilt
// before the world runs.
void PhysicsWorld::DetachCollider(ColliderRec& rec) {
    if (rec.object) {
        m_World->removeCollisionObject(rec.object.get());
        rec.object.reset();
    }
    if (rec.body) {
        auto& children = rec.body->children;
        // The later children move down by one, so their childIndex is wrong until RebuildBody
        // numbers them again.
        children.erase(std::remove(children.begin(), children.end(), &rec), children.end());
        rec.body->dirty = true;
        rec.body = nullptr;
        rec.childIndex = -1;
    }
}

// Puts a collider into the world as its own collision object: triggers, character controllers,
// meshes, and colliders without a body on their own object.
void PhysicsWorld::AttachStandalone(ColliderRec& rec) {
    if (!rec.shape) return;
    Collider& c = *rec.collider;
    Rigidbody* attached = c.AttachedRigidbody();
    // Set before the object is added, because the pair filter reads it through FactsOf.
    rec.followsBody = dynamic_cast<CharacterController*>(&c) != nullptr ||
                      (attached != nullptr && m_BodyIndex.count(attached) != 0);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    // Adding the object can already form pairs and call the filter, which needs the owner; without
    // it FactsOf would treat the object as inert.
    rec.object->setUserPointer(&rec.owner);
    int flags = rec.followsBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // The missing contact response is also what makes Dispatcher::Near send the pair to
    // OverlapTrigger.
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    // Triggers and moving followers must stay awake to report overlaps with sleeping neighbours.
    if (rec.followsBody || c.IsTrigger()) rec.object->setActivationState(DISABLE_DEACTIVATION);
    else rec.object->setActivationState(ISLAND_SLEEPING);
    const Transform& t = c.GetTransform();
    rec.lastPosition = t.GetPosition();
    rec.lastRotation = t.GetRotation();
    rec.object->setWorldTransform(ToBt(rec.lastPosition, rec.lastRotation) * rec.offset);
    // The broad group and mask let everything through, since the filter installed in the
    // constructor decides on pairs and the query callbacks decide for themselves.
    m_World->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Tears a body down in order of dependence: joints, then the Bullet body, then the motion state
// and shapes it points to. The record and its children stay, so RebuildBody can start over from
// them. It may be called when no body was built yet.
void PhysicsWorld::RemoveBodyFromWorld(BodyRec& rec) {
    m_OrderDirty = true;
    DetachJointsOf(rec);
    if (rec.body) {
        m_World->removeRigidBody(rec.body.get());
        rec.body.reset();
    }
    rec.motion.reset();
    rec.compound.reset();
    rec.placeholder.reset();
}

// Makes the Bullet body anew from the component and the children's shapes. Bullet's own state is
// lost, so the pose is read from the transform and the velocities from the component, where
// FinishStep last stored them. The children must have their shapes by now.
void PhysicsWorld::RebuildBody(BodyRec& rec) {
    Rigidbody& rb = *rec.rigidbody;
    RemoveBodyFromWorld(rec);
    rec.kinematic = rb.IsKinematic();
    rec.inert = rec.children.empty();
    rec.jointed = false;
    btCollisionShape* shape = nullptr;
    rec.centre = btTransform::getIdentity();
    if (rec.inert) {
        // A body without colliders still falls and spins; it just touches nothing.
        rec.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = rec.placeholder.get();
    } else if (rec.children.size() == 1) {
        // Bullet's direct pair routines instead of the compound ones; the body's centre of mass
        // moves to the collider's centre.
        shape = rec.children[0]->shape.get();
        rec.centre = rec.children[0]->offset;
        rec.children[0]->childIndex = 0;
    } else {
        rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.children.size()));
        for (size_t i = 0; i < rec.children.size(); ++i) {
            // Children are added in list order, so that the index Bullet reports for a contact or
            // ray finds the right collider.
            rec.compound->addChildShape(rec.children[i]->offset, rec.children[i]->shape.get());
            rec.children[i]->childIndex = static_cast<int>(i);
        }
        shape = rec.compound.get();
    }
    const Transform& t = rb.GetTransform();
    rec.lastPosition = t.GetPosition();
    rec.lastRotation = t.GetRotation();
    btTransform pose = rec.ToBody(rec.lastPosition, rec.lastRotation);
    rec.motion = std::make_unique<btDefaultMotionState>(pose);
    // Bullet takes mass 0 to mean immovable, which suits a kinematic body; the small minimum keeps
    // a dynamic body with a mass of 0 or less from turning static.
    btScalar mass = rec.kinematic ? 0.f : std::max(rb.GetMass(), 0.0001f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, rec.motion.get(), shape, inertia);
    info.m_friction = 0.6f;
    rec.body = std::make_unique<btRigidBody>(info);
    m_OrderDirty = true;
    // The owner and the flags must be set before addRigidBody, where the pair filter may read
    // them.
    rec.body->setUserPointer(&rec.owner);
    int flags = rec.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0;
    if (rec.inert) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.body->setCollisionFlags(flags);
    // Bullet does not read the motion state of a sleeping kinematic body, so a kinematic one is
    // kept awake.
    if (rec.kinematic) rec.body->setActivationState(DISABLE_DEACTIVATION);
    // Must come before addRigidBody, which gives the body the world's gravity unless this flag is
    // set.
    if (!rb.GetUseGravity()) rec.body->setFlags(rec.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m_World->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb.GetUseGravity()) rec.body->setGravity(btVector3(0, 0, 0));
    float step = Time::FixedDeltaTime();
    // Bullet's damping is worked out for the fixed step in force at this rebuild.
    rec.body->setDamping(DampingFor(rb.GetDrag(), step), DampingFor(rb.GetAngularDrag(), step));
    if (rb.GetFreezeRotation()) rec.body->setAngularFactor(0.f);
    if (!rec.kinematic) {
        // Carries the motion over a rebuild, so that changing the mass of a flying body does not
        // stop it.
        rec.body->setLinearVelocity(ToBt(rb.m_Velocity));
        rec.body->setAngularVelocity(ToBt(ClampLength(rb.m_AngularVelocity, rb.GetMaxAngularVelocity())));
    }
    // The component's velocity has just been handed over, so PrepareStep need not do it again.
    rb.m_VelocityDirty = false;
    rec.builtSettings = rb.m_SettingsVersion;
    rec.dirty = false;
    // The teardown above cut this body's joints and cleared their ends, so a missing constraint is
    // the sign to look for. Flush tests the flag after rebuilding the bodies, so joints cut here
    // are tried again in the same flush.
    for (auto& joint : m_Joints)
        if (joint->a == &rec || joint->b == &rec || !joint->constraint) m_StructureDirty = true;
}

void PhysicsWorld::DetachJointsOf(BodyRec& rec) {
    for (auto& joint : m_Joints)
        if (joint->a == &rec || joint->b == &rec) DisconnectJoint(*joint);
}

// Removes the constraint but keeps the record and its frames, so that a later TryConnect can
// restore the joint as it was. The component itself is written to, so it must still be alive.
void PhysicsWorld::DisconnectJoint(JointRec& rec) {
    if (rec.constraint) {
        m_World->removeConstraint(rec.constraint.get());
        rec.constraint.reset();
    }
    rec.a = nullptr;
    rec.b = nullptr;
    rec.joint->m_Connected = false;
}

// Makes the constraint when the bodies at its ends are registered and built, and otherwise returns
// quietly; the next structural flush tries again. A joint that is already connected is left alone.
void PhysicsWorld::TryConnect(JointRec& rec) {
    if (rec.constraint) return;
    CharacterJoint& joint = *rec.joint;
    auto* own = joint.GetGameObject().GetComponent<Rigidbody>();
    auto ownIt = own ? m_BodyIndex.find(own) : m_BodyIndex.end();
    if (ownIt == m_BodyIndex.end() || !ownIt->second->body) return;
    BodyRec* a = ownIt->second;
    BodyRec* b = nullptr;
    if (Rigidbody* other = joint.GetConnectedBody()) {
        auto it = m_BodyIndex.find(other);
        // A connected body that is not ready postpones the joint instead of tying it to the world;
        // a body joined to itself is refused.
        if (it == m_BodyIndex.end() || !it->second->body || it->second == a) return;
        b = it->second;
    }
    // Frames are kept across reconnections (a ragdoll switching to dynamic) unless the other end changed.
    if (rec.framesKnown && rec.framesFor != (b ? b->rigidbody : nullptr)) rec.framesKnown = false;
    if (!rec.framesKnown) {
        glm::vec3 scaleA = joint.GetTransform().GetLossyScale();
        // A zero axis cannot be normalized, so the X axis stands in for it.
        glm::vec3 x = glm::length(joint.GetAxis()) > 0.f ? glm::normalize(joint.GetAxis()) : glm::vec3(1, 0, 0);
        // Removes the part of the swing axis that lies along the twist axis, so the two are
        // perpendicular: axis (1, 0, 0) and swing axis (1, 1, 0) leave (0, 1, 0).
        glm::vec3 y = joint.GetSwingAxis() - x * glm::dot(joint.GetSwingAxis(), x);
        // Nothing is left when the two axes are parallel. The Y axis then takes over, or Z when
        // the twist axis itself lies close to Y; the next line makes it perpendicular.
        if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y = glm::normalize(y - x * glm::dot(y, x));
        glm::vec3 z = glm::cross(x, y);
        // The constructor takes rows, so the three axes end up as the columns x, y and z of the
        // basis.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        // Bullet's twist limit is symmetric: centre the frame between the low and high limits.
        float mid = glm::radians(0.5f * (joint.GetLowTwistLimit() + joint.GetHighTwistLimit()));
        btMatrix3x3 twist(btQuaternion(btVector3(1, 0, 0), mid));
        rec.frameA = btTransform(basis * twist, ToBt(joint.GetAnchor() * scaleA));
        // The joint frame of this body taken to world space through its object pose; the lines
        // below express that same frame relative to the other body.
        btTransform worldFrame = a->ToObject(a->body->getWorldTransform()) * rec.frameA;
        btTransform toB = b ? b->ToObject(b->body->getWorldTransform()).inverse() : btTransform::getIdentity();
        rec.frameB = toB * worldFrame;
        glm::vec3 scaleB = b ? b->rigidbody->GetTransform().GetLossyScale() : glm::vec3(1.f);
        if (joint.GetAutoConfigureConnectedAnchor()) {
            glm::vec3 origin = ToGlm(rec.frameB.getOrigin());
            // The anchor is stored without the other object's scale, as its local space has it: an
            // offset of 3 at scale 2 is stored as 1.5. An axis with zero scale cannot be undone
            // and gets 0.
            joint._connectedAnchor = glm::vec3(scaleB.x != 0 ? origin.x / scaleB.x : 0.f,
                                               scaleB.y != 0 ? origin.y / scaleB.y : 0.f,
                                               scaleB.z != 0 ? origin.z / scaleB.z : 0.f);
        } else {
            rec.frameB.setOrigin(ToBt(joint.GetConnectedAnchor() * scaleB));
        }
        rec.framesKnown = true;
        rec.framesFor = b ? b->rigidbody : nullptr;
    }
    // The stored frames are relative to the objects, and Bullet wants them relative to its bodies.
    // Converting here keeps the stored frames valid when a rebuild moves a body's centre.
    btTransform frameA = a->centre.inverse() * rec.frameA;
    if (b) rec.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, b->centre.inverse() * rec.frameB);
    else rec.constraint = std::make_unique<btConeTwistConstraint>(*a->body, frameA);
    float halfTwist = glm::radians(0.5f * std::abs(joint.GetHighTwistLimit() - joint.GetLowTwistLimit()));
    // A limit's sign is ignored, and a limit of 0 still leaves 0.01 rad, about 0.57 degrees.
    auto span = [](float degrees) { return std::max(glm::radians(std::abs(degrees)), 0.01f); };
    // Span 1 turns about the frame's Z axis, span 2 about its Y (the swing axis).
    rec.constraint->setLimit(span(joint.GetSwing2Limit()), span(joint.GetSwing1Limit()), std::max(halfTwist, 0.01f));
    rec.constraint->setOverrideNumSolverIterations(kJointIterations);
    // Bullet's second argument switches collisions between the linked bodies off, hence the
    // negation.
    m_World->addConstraint(rec.constraint.get(), !joint.GetEnableCollision());
    for (BodyRec* end : {a, b}) {
        // Kinematic ends are kept awake, so sleeping thresholds have no use for them.
        if (end == nullptr || end->kinematic) continue;
        end->body->setSleepingThresholds(kJointedLinearSleep, kJointedAngularSleep);
        end->jointed = true;
    }
    rec.a = a;
    rec.b = b;
    joint.m_Connected = true;
}

// Brings the Bullet world up to date with the components. It first finds what changed, then gives
// each collider its place (a body or an object of its own), then rebuilds dirty bodies, and at
// last connects joints. With nothing changed it returns early, so running it before each step and
// query costs little more than the comparisons.
void PhysicsWorld::Flush() {
    // Shape edits and scale changes are picked up here.
    for (auto& rec : m_Colliders) {
        Collider& c = *rec->collider;
        bool changed = rec->builtVersion != c.ShapeVersion() || rec->builtTrigger != c.IsTrigger();
        if (!changed && rec->shape) {
            uint32_t placement = c.GetTransform().WorldVersion();
            // The scale is worked out only when the transform has changed since the last check, as
            // most placements change by moving or turning.
            if (placement != rec->checkedPlacement) {
                glm::vec3 scale = c.GetTransform().GetLossyScale();
                changed = glm::any(glm::greaterThan(glm::abs(scale - rec->builtScale), glm::vec3(1e-6f)));
                if (!changed) rec->checkedPlacement = placement;
            }
        }
        if (changed) {
            // A scale change leaves ShapeVersion as it was, so the build version is spoiled to
            // make the pass below rebuild the shape.
            rec->builtVersion = ~0u;
            m_StructureDirty = true;
        }
    }
    for (auto& body : m_Bodies)
        if (body->builtSettings != body->rigidbody->m_SettingsVersion) body->dirty = true;
    bool anyBodyDirty = std::any_of(m_Bodies.begin(), m_Bodies.end(), [](const auto& b) { return b->dirty; });
    // A change in a body's settings dirties that body alone and skips the pass over the colliders.
    if (!m_StructureDirty && !anyBodyDirty) return;

    if (m_StructureDirty) {
        for (auto& rec : m_Colliders) {
            Collider& c = *rec->collider;
            BodyRec* wanted = nullptr;
            // Triggers and character controllers stay out of bodies: a body has one contact
            // response for all its shapes, and a controller is moved by MoveCharacter.
            if (!c.IsTrigger() && dynamic_cast<CharacterController*>(&c) == nullptr) {
                wanted = BodyOn(c);
                // Bullet only simulates convex shapes on moving bodies; meshes stay separate.
                if (wanted && c.Shape() == ColliderShape::Mesh) wanted = nullptr;
            }
            bool rebuilt = rec->builtVersion != c.ShapeVersion() || rec->builtTrigger != c.IsTrigger();
            bool standaloneWanted = wanted == nullptr;
            // Whether a standalone collider hangs from a registered body. The answer can change
            // when a body comes or goes, and the object then has to switch between static and
            // kinematic.
            bool followsNow = standaloneWanted && (c.AttachedRigidbody() != nullptr &&
                                                   m_BodyIndex.count(c.AttachedRigidbody()) != 0);
            // The owner changes when the collider moves between bodies, has no object yet, or must
            // switch between static and kinematic. Controllers are left out of the last test
            // because AttachStandalone makes them kinematic in any case.
            bool ownerChanged = rec->body != wanted || (standaloneWanted && !rec->object) ||
                                (standaloneWanted && rec->object && followsNow != rec->followsBody &&
                                 dynamic_cast<CharacterController*>(&c) == nullptr);
            if (!rebuilt && !ownerChanged) continue;
            DetachCollider(*rec);
            // A collider that just changes owner keeps its shape, which spares a mesh the cost of
            // a new tree.
            if (rebuilt || !rec->shape) BuildCollider(*rec);
            if (!rec->shape) continue;
            if (wanted) {
                rec->body = wanted;
                wanted->children.push_back(rec.get());
                // The body is rebuilt once after this loop, however many colliders joined it.
                wanted->dirty = true;
            } else {
                AttachStandalone(*rec);
            }
        }
    }
    for (auto& body : m_Bodies)
        if (body->dirty) RebuildBody(*body);
    // Tested again here because RebuildBody may have set the flag for joints it cut. The bodies
    // exist by now, so the joints can connect.
    if (m_StructureDirty) {
        m_StructureDirty = false;
        for (auto& joint : m_Joints) TryConnect(*joint);
    }
}

// --- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::SyncStandalone(ColliderRec& rec) {
    // Moves a standalone object to its collider's transform when that has changed. Followers take
    // their pose from here too, so they go where FinishStep wrote their body's transform, at the
    // next sync.
    if (!rec.object) return;
    const Transform& t = rec.collider->GetTransform();
    glm::vec3 position = t.GetPosition();
    glm::quat rotation = t.GetRotation();
    if (SamePose(position, rotation, rec.lastPosition, rec.lastRotation)) return;
    rec.lastPosition = position;
    rec.lastRotation = rotation;
    rec.object->setWorldTransform(ToBt(position, rotation) * rec.offset);
    rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
    // Needed because the world does not refresh the bounds of inactive objects by itself.
    m_World->updateSingleAabb(rec.object.get());
}

// Lets rays and character moves see edits made since the last step. Standalone colliders and
// kinematic bodies are moved to their transforms; dynamic bodies stay at their simulated pose
// until PrepareStep.
void PhysicsWorld::SyncForQuery() {
    Flush();
    for (auto& rec : m_Colliders) SyncStandalone(*rec);
    for (auto& body : m_Bodies) {
        // A body with a pending move target keeps its old pose, since the move belongs to the next
        // step.
        if (!body->body || !body->kinematic || body->rigidbody->m_MoveTarget) continue;
        const Transform& t = body->rigidbody->GetTransform();
        glm::vec3 position = t.GetPosition();
        glm::quat rotation = t.GetRotation();
        if (SamePose(position, rotation, body->lastPosition, body->lastRotation)) continue;
        // Only the current pose moves; the previous pose stays for the next step's kinematic velocity.
        body->body->setWorldTransform(body->ToBody(position, rotation));
        m_World->updateSingleAabb(body->body.get());
    }
}

// Hands the components' state to Bullet before a step. Kinematic bodies follow their target or
// transform; dynamic ones take over outside moves, set velocities and gathered forces.
void PhysicsWorld::PrepareStep(float step) {
    Flush();
    for (auto& rec : m_Colliders) SyncStandalone(*rec);
    for (auto& rec : m_Bodies) {
        if (!rec->body) continue;
        Rigidbody& rb = *rec->rigidbody;
        btRigidBody& body = *rec->body;
        const Transform& t = rb.GetTransform();
        if (rec->kinematic) {
            // The targets stay set through the step, because FinishStep writes them to the
            // transform. Without a target the body goes where its transform is.
            glm::vec3 position = rb.m_MoveTarget.value_or(t.GetPosition());
            glm::quat rotation = rb.m_RotateTarget.value_or(t.GetRotation());
            if (rb.m_Teleport) {
                // Both poses jump, so the move carries no velocity into contacts.
                btTransform pose = rec->ToBody(t.GetPosition(), t.GetRotation());
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
            }
            // Bullet derives the kinematic velocity from the motion state's new pose.
            rec->motion->setWorldTransform(rec->ToBody(position, rotation));
        } else {
            glm::vec3 position = t.GetPosition();
            glm::quat rotation = t.GetRotation();
            if (rb.m_MoveTarget) position = *rb.m_MoveTarget;
            if (rb.m_RotateTarget) rotation = *rb.m_RotateTarget;
            // A dynamic body's transform differs from the last synced pose when other code moved
            // it or a target was given. Both Bullet poses are then set, so the jump does not count
            // as motion, and the body is woken to react to its new place.
            if (!SamePose(position, rotation, rec->lastPosition, rec->lastRotation)) {
                btTransform pose = rec->ToBody(position, rotation);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                rec->motion->setWorldTransform(pose);
                body.activate(true);
            }
            rb.m_MoveTarget.reset();
            rb.m_RotateTarget.reset();
            // Comes before the forces and impulses: setting the velocity after a torque impulse
            // would wipe out the spin that the impulse had just added.
            if (rb.m_VelocityDirty) {
                body.setLinearVelocity(ToBt(rb.m_Velocity));
                body.setAngularVelocity(ToBt(ClampLength(rb.m_AngularVelocity, rb.GetMaxAngularVelocity())));
                body.activate(true);
                rb.m_VelocityDirty = false;
            }
            bool pushed = false;
            // The test for zero keeps a body without forces from being woken each step, which
            // would stop it from ever sleeping.
            if (rb.m_PendingForce != glm::vec3(0.f)) {
                body.applyCentralForce(ToBt(rb.m_PendingForce));
                pushed = true;
            }
            if (rb.m_PendingTorque != glm::vec3(0.f)) {
                body.applyTorque(ToBt(rb.m_PendingTorque));
                pushed = true;
            }
            if (rb.m_PendingTorqueImpulse != glm::vec3(0.f)) {
                body.applyTorqueImpulse(ToBt(rb.m_PendingTorqueImpulse));
                pushed = true;
            }
            // A sleeping body is not integrated, so without this the push would have no effect on
            // it.
            if (pushed) body.activate(true);
        }
        // Forces count for one step. They are cleared for kinematic bodies as well, so that pushes
        // do not pile up and burst out when a body turns dynamic.
        rb.m_Teleport = false;
        rb.m_PendingForce = glm::vec3(0.f);
        rb.m_PendingTorque = glm::vec3(0.f);
        rb.m_PendingTorqueImpulse = glm::vec3(0.f);
    }
}

void PhysicsWorld::Simulate(float step) {
    // Must happen before stepSimulation, during which the dispatcher fills the list; FinishStep
    // reads it afterwards.
    m_TriggerHits.clear();
    // Kept for the sleep count in FinishStep. With a step of 0.02 s and Bullet's wait of 2 s, a
    // resting ragdoll part gains 0.02 from Bullet and 0.02 · (2 / 0.5 - 1) = 0.06 there, so it
    // reaches 2 after 25 steps, or 0.5 s.
    m_LastStep = step;
    // One step of exactly the fixed length: the engine already runs the accumulator.
    m_World->stepSimulation(step, 0, step);
}

// Decides whether a trigger pair overlaps, and records the two colliders in m_TriggerHits if so.
// It compares the convex parts of both objects and keeps the smallest distance, so an object pair
// gives at most one hit, for its closest parts. False means undecided: the shapes are not convex
// or the first object has too many parts.
bool PhysicsWorld::OverlapTrigger(const btCollisionObject* a, const btCollisionObject* b) {
    struct Part {
        const btConvexShape* shape;
        btTransform pose;
        int child;
    };
    // A fixed array on the stack avoids an allocation for each trigger pair in each step.
    Part first[8];
    int count = 0;
    bool small = ForEachConvexPart(*a, [&](const btConvexShape* shape, const btTransform& pose, int child) {
        if (count < 8) first[count++] = {shape, pose, child};
    });
    // A count of 8 may mean that further parts were dropped, so 7 is the most this path handles
    // for the first object; the second may have any number.
    if (!small || count == 0 || count >= 8) return false;
    float best = 1e30f;
    int bestA = 0, bestB = 0;
    bool convex = ForEachConvexPart(*b, [&](const btConvexShape* shape, const btTransform& pose, int child) {
        btVector3 minB, maxB;
        shape->getAabb(pose, minB, maxB);
        for (int i = 0; i < count; ++i) {
            btVector3 minA, maxA;
            first[i].shape->getAabb(first[i].pose, minA, maxA);
            // Parts whose bounds are apart cannot overlap, which saves the costlier distance test.
            // When no pair of parts passes, best stays at 1e30 and no hit is recorded.
            if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) continue;
            float distance = ConvexDistance(*first[i].shape, first[i].pose, *shape, pose);
            if (distance < best) {
                best = distance;
                bestA = first[i].child;
                bestB = child;
            }
        }
    });
    if (!convex) return false;
    // Exact contact, a distance of 0, counts as an overlap, as it does for trigger manifolds in
    // FinishStep.
    if (best <= 0.f) {
        Collider* c0 = ColliderOf(a, bestA);
        Collider* c1 = ColliderOf(b, bestB);
        if (c0 != nullptr && c1 != nullptr && c0 != c1) m_TriggerHits.emplace_back(c0, c1);
    }
    return true;
}

// Takes the results of a step out of Bullet: it writes poses and velocities to the components,
// then compares the touching pairs with those of the last step and appends enter and exit events.
// It delivers nothing itself, so callbacks run after the transforms are in place.
void PhysicsWorld::FinishStep(std::vector<ContactEvent>& events) {
    // Parents first, so that a child's world pose is written over its final parent pose. The
    // order holds until bodies come or go or objects change parents.
    if (m_OrderDirty || m_OrderVersion != Object::StructureVersion()) {
        m_Order.clear();
        for (auto& rec : m_Bodies)
            if (rec->body) m_Order.push_back(rec.get());
        // The sort is stable, so bodies of equal depth stay in the order of registration and the
        // result is the same from run to run.
        std::stable_sort(m_Order.begin(), m_Order.end(), [](const BodyRec* a, const BodyRec* b) {
            return Depth(a->rigidbody->GetGameObject()) < Depth(b->rigidbody->GetGameObject());
        });
        m_OrderDirty = false;
        m_OrderVersion = Object::StructureVersion();
    }
    const std::vector<BodyRec*>& order = m_Order;
    for (BodyRec* rec : order) {
        Rigidbody& rb = *rec->rigidbody;
        Transform& t = rb.GetTransform();
        if (rec->kinematic) {
            // The targets become the transform's pose now that the step has moved the body there,
            // and are cleared so that the move happens once.
            if (rb.m_MoveTarget) t.SetPosition(*rb.m_MoveTarget);
            if (rb.m_RotateTarget) t.SetRotation(*rb.m_RotateTarget);
            rb.m_MoveTarget.reset();
            rb.m_RotateTarget.reset();
            rec->lastPosition = t.GetPosition();
            rec->lastRotation = t.GetRotation();
            continue;
        }
        btRigidBody& body = *rec->body;
        // A sleeping body has not moved; its transform is written again only when something else
        // (a parent written before it) moved it away from the simulation's pose.
        if (!body.isActive() && SamePose(t.GetPosition(), t.GetRotation(), rec->lastPosition, rec->lastRotation)) {
            // A velocity set by other code and not yet handed over is kept; PrepareStep will pass
            // it to Bullet and wake the body.
            if (!rb.m_VelocityDirty) {
                rb.m_Velocity = glm::vec3(0.f);
                rb.m_AngularVelocity = glm::vec3(0.f);
            }
            continue;
        }
        // Bullet counts the time spent below the thresholds by steps; a ragdoll part's count runs faster.
        if (rec->jointed && body.getDeactivationTime() > 0.f)
            body.setDeactivationTime(body.getDeactivationTime() + m_LastStep * (gDeactivationTime / kJointedSleepDelay - 1.f));
        const btTransform pose = rec->ToObject(body.getWorldTransform());
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
        // Read back instead of copied from the pose: under a parent the world pose passes through
        // local coordinates and may come back slightly rounded. Comparing with the read value
        // keeps PrepareStep from taking that for an outside move.
        rec->lastPosition = t.GetPosition();
        rec->lastRotation = t.GetRotation();
        glm::vec3 angular = ToGlm(body.getAngularVelocity());
        glm::vec3 clamped = ClampLength(angular, rb.GetMaxAngularVelocity());
        // The limit is written back to Bullet as well, or the simulation would go on at the higher
        // speed while the component showed the lower one.
        if (clamped != angular) body.setAngularVelocity(ToBt(clamped));
        if (!rb.m_VelocityDirty) {
            rb.m_Velocity = ToGlm(body.getLinearVelocity());
            rb.m_AngularVelocity = clamped;
        }
    }

    // Mark and sweep: Touch marks the pairs found in this step, and those left unmarked at the end
    // have parted.
    for (auto& [key, pair] : m_Pairs) pair.seen = false;
    int manifolds = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        float best = 1e30f;
        int bestPoint = 0;
        for (int p = 0; p < count; ++p) {
            // The smallest distance is the deepest point. It decides for the whole manifold
            // whether the objects touch and which child colliders are named.
            float d = manifold->getContactPoint(p).getDistance();
            if (d < best) {
                best = d;
                bestPoint = p;
            }
        }
        const btManifoldPoint& point = manifold->getContactPoint(bestPoint);
        Collider* c0 = ColliderOf(o0, point.m_index0);
        Collider* c1 = ColliderOf(o1, point.m_index1);
        if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
        bool trigger = c0->IsTrigger() || c1->IsTrigger();
        // Bullet keeps contact points a little before the surfaces meet. With a gap of 0.005 a
        // solid pair counts as touching, which stops resting contacts from flickering, while a
        // trigger pair needs a real overlap.
        if (best > (trigger ? 0.f : kTouchDistance)) continue;
        Touch(c0, c1, trigger, events);
    }
    // These hits are found anew in each step, so a trigger that went to sleep would lose its pairs
    // in the sweep below.
    for (auto [c0, c1] : m_TriggerHits) Touch(c0, c1, true, events);
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        if (!it->second.seen) {
            // The event is built from the stored pair before the entry is erased, and carries the
            // same order of colliders as the enter event.
            events.push_back({it->second.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit, it->second.a,
                              it->second.b});
            it = m_Pairs.erase(it);
        } else {
            ++it;
        }
    }
}

// Marks a pair as touching in this step and emits an enter event when it is new. Several manifolds
// may name the same pair; the later calls then add no event.
void PhysicsWorld::Touch(Collider* c0, Collider* c1, bool trigger, std::vector<ContactEvent>& events) {
    // The smaller id goes first, so ids 7 and 3 give the key (3, 7) whichever way round Bullet
    // reports them.
    auto key = c0->GetInstanceId() < c1->GetInstanceId() ? std::make_pair(c0->GetInstanceId(), c1->GetInstanceId())
                                                         : std::make_pair(c1->GetInstanceId(), c0->GetInstanceId());
    auto [it, inserted] = m_Pairs.try_emplace(key);
    PairState& state = it->second;
    // When a known pair changes between solid and trigger, the old kind ends and the new one
    // begins, so that each enter event is matched by an exit of its own kind.
    if (inserted || state.trigger != trigger) {
        if (!inserted) {
            events.push_back({state.trigger ? ContactEvent::TriggerExit : ContactEvent::CollisionExit, state.a, state.b});
        }
        state.a = Ref<Collider>::FromRaw(c0);
        state.b = Ref<Collider>::FromRaw(c1);
        state.trigger = trigger;
        events.push_back({trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, state.a, state.b});
    }
    state.seen = true;
}

// Works on the ids in the keys, so both sides of a pair are checked without touching the colliders
// stored in it.
void PhysicsWorld::ErasePairsOf(const Collider* collider) {
    uint64_t id = collider->GetInstanceId();
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        if (it->first.first == id || it->first.second == id) it = m_Pairs.erase(it);
        else ++it;
    }
}

// Finds the collider behind a Bullet object and the child index that Bullet reported. It returns
// null for an object without an owner and for a body without colliders.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    auto* owner = static_cast<const Owner*>(object->getUserPointer());
    if (owner == nullptr) return nullptr;
    if (owner->collider) return owner->collider->collider;
    const BodyRec* body = owner->body;
    if (body == nullptr || body->children.empty()) return nullptr;
    // Bullet gives -1 or an unrelated index when the shape is not a compound; a single collider is
    // child 0, so that is what such an index is mapped to.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) childIndex = 0;
    return body->children[childIndex]->collider;
}

// Gathers what the filter and the query callbacks need to know about an object. An object without
// an owner is reported as inert, which makes them skip it.
PhysicsWorld::Facts PhysicsWorld::FactsOf(const btCollisionObject* object) const {
    Facts facts;
    auto* owner = static_cast<const Owner*>(object->getUserPointer());
    if (owner == nullptr) {
        facts.inert = true;
        return facts;
    }
    if (const ColliderRec* rec = owner->collider) {
        const Collider& c = *rec->collider;
        facts.layer = c.GetGameObject().GetLayer();
        facts.trigger = c.IsTrigger();
        facts.hasBody = rec->followsBody;
        // Lets ShouldCollide recognise a follower as part of the body it hangs from.
        facts.rigidbody = c.AttachedRigidbody();
    } else if (const BodyRec* rec = owner->body) {
        // A body has one layer, that of its own object, for all of the colliders in it.
        facts.layer = rec->rigidbody->GetGameObject().GetLayer();
        facts.dynamic = !rec->kinematic;
        facts.hasBody = true;
        facts.inert = rec->inert;
        facts.rigidbody = rec->rigidbody;
    }
    return facts;
}

// The rules for pairs, the same whichever object comes first: nothing inert, nothing within one
// rigid body, and layers that collide with each other.
bool PhysicsWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    Facts fa = FactsOf(a);
    Facts fb = FactsOf(b);
    if (fa.inert || fb.inert) return false;
    // A character's trigger capsule or mesh attached to a body would otherwise touch that same
    // body for as long as it exists.
    if (fa.rigidbody != nullptr && fa.rigidbody == fb.rigidbody) return false;
    if (!m_Settings.LayersCollide(fa.layer, fb.layer)) return false;
    // A trigger needs a body or a controller on at least one side: a static trigger reports a
    // kinematic body that enters it, but not the wall it is built into.
    if (fa.trigger || fb.trigger) return fa.hasBody || fb.hasBody;
    // Solid contacts need something the simulation moves.
    return fa.dynamic || fb.dynamic;
}

// --- queries ------------------------------------------------------------------------------------

namespace {

// Keeps the closest hit on the wanted layers and remembers which child of the object it belongs
// to.
class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const PhysicsWorld& world, const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), m_World(world), m_Mask(static_cast<uint32_t>(mask)), m_Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto facts = m_World.FactsOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (facts.inert) return false;
        if (facts.trigger && !m_Triggers) return false;
        // The range test comes before the shift, which is undefined for layers outside 0 to 31.
        // With the mask ~(1 << 2), layer 2 fails and layer 3 passes.
        return facts.layer >= 0 && facts.layer < 32 && (m_Mask & (1u << facts.layer)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index as the triangle index. Bullet passes in
        // hits that are no farther than the best so far, so the remembered child belongs to the
        // hit that is kept in the end.
        m_Child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int m_Child = -1;

private:
    const PhysicsWorld& m_World;
    uint32_t m_Mask;
    bool m_Triggers;
};

// Gathers the objects first, so that the broadphase tree is not being walked while layers and
// colliders are looked up. Returning true continues the search.
class BoundsCallback final : public btBroadphaseAabbCallback {
public:
    explicit BoundsCallback(std::vector<const btCollisionObject*>& out) : m_Out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        m_Out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& m_Out;
};

// Sums how far a character's capsule must move to leave everything it overlaps.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld& world, const btCollisionObject* self, int layer, const PhysicsSettings& settings)
        : m_World(world), m_Self(self), m_Layer(layer), m_Settings(settings) {}

    // Leaves out the character itself, triggers and bodies without colliders, since none of these
    // should push it. The layer rule is the same as in ShouldCollide.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == m_Self) return false;
        auto facts = m_World.FactsOf(object);
        return !facts.inert && !facts.trigger && m_Settings.LayersCollide(m_Layer, facts.layer);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -point.getDistance();
        if (depth <= 0.f) return 0.f;
        // The normal points from the second object to the first.
        btVector3 normal = a->getCollisionObject() == m_Self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        glm::vec3 n = ToGlm(normal);
        // Adds just what the push still lacks along this normal. With a push of 0.3 up, another
        // floor contact 0.5 deep adds 0.2, and one 0.2 deep adds nothing; plain summing would lift
        // the capsule once for each contact point.
        if (std::abs(glm::dot(n, push)) < depth) push += n * (depth - std::max(0.f, glm::dot(n, push)));
        // The normal points at the character, so a y above 0.7 means a surface below it that is
        // tilted by less than about 46 degrees.
        if (n.y > 0.7f) ground = true;
        return 0.f;
    }
    glm::vec3 push{0.f};
    bool ground = false;

private:
    const PhysicsWorld& m_World;
    const btCollisionObject* m_Self;
    int m_Layer;
    const PhysicsSettings& m_Settings;
};

// The nearest obstacle on a sweep of the character's capsule. The base class gets dummy end points
// because just the hit fraction and normal are read, and the sweep itself is given the real ones.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld& world, const btCollisionObject* self, int layer, const PhysicsSettings& settings)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          m_World(world), m_Self(self), m_Layer(layer), m_Settings(settings) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == m_Self) return false;
        auto facts = m_World.FactsOf(object);
        return !facts.inert && !facts.trigger && m_Settings.LayersCollide(m_Layer, facts.layer);
    }

private:
    const PhysicsWorld& m_World;
    const btCollisionObject* m_Self;
    int m_Layer;
    const PhysicsSettings& m_Settings;
};

}  // namespace

// Checks its input, syncs the world and asks Bullet for the closest hit. The caller's hit is
// written to only when there is one.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // An infinite maxDistance passes and is cut to the longest ray below.
    if (!(length > 0.f) || !std::isfinite(length) || !(maxDistance > 0.f)) return false;
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) return false;
    SyncForQuery();
    float distance = std::min(maxDistance, kLongestRay);
    glm::vec3 direction = ray.direction / length;
    btVector3 from = ToBt(ray.origin);
    btVector3 to = ToBt(ray.origin + direction * distance);
    RayCallback callback(*this, from, to, layerMask, triggers == QueryTriggerInteraction::Collide);
    m_World->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    Collider* collider = ColliderOf(callback.m_collisionObject, callback.m_Child);
    if (collider == nullptr) return false;
    hit.collider = collider;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction runs from 0 to 1 over the ray as cast, so 0.25 on a ray of 40 is a distance of
    // 10, whatever the length of the direction given.
    hit.distance = callback.m_closestHitFraction * distance;
    return true;
}

// Appends to out without clearing it. The test uses the broadphase's bounds, which can be larger
// than the shapes, so the result is a list of candidates, triggers included. It reads the bounds
// as they stand and does not sync first.
void PhysicsWorld::QueryBounds(const glm::vec3& min, const glm::vec3& max, int layerMask, std::vector<Collider*>& out) {
    std::vector<const btCollisionObject*> objects;
    BoundsCallback callback(objects);
    m_Broadphase->aabbTest(ToBt(min), ToBt(max), callback);
    uint32_t mask = static_cast<uint32_t>(layerMask);
    for (const btCollisionObject* object : objects) {
        auto* owner = static_cast<const Owner*>(object->getUserPointer());
        if (owner == nullptr) continue;
        if (owner->collider) {
            Collider* c = owner->collider->collider;
            int layer = c->GetGameObject().GetLayer();
            if (mask & (1u << layer)) out.push_back(c);
        } else if (owner->body && !owner->body->inert) {
            int layer = owner->body->rigidbody->GetGameObject().GetLayer();
            if (!(mask & (1u << layer))) continue;
            // A body has a single box around all its colliders, so touching that box reports each
            // of them, even one that lies outside the queried bounds.
            for (ColliderRec* child : owner->body->children) out.push_back(child->collider);
        }
    }
}

// Moves the capsule in two phases: it first pushes itself out of what it already overlaps, then
// sweeps along the offset and slides on what it meets. The result goes to the transform, the
// record and the Bullet object together, so that they agree. A controller without an object in the
// world does not move.
uint32_t PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& offset, bool& grounded) {
    SyncForQuery();
    auto it = m_ColliderIndex.find(&controller);
    if (it == m_ColliderIndex.end() || !it->second->object) return CollisionNone;
    ColliderRec& rec = *it->second;
    // BuildCollider makes a capsule for a character controller, which is convex, so the cast
    // holds.
    auto* shape = static_cast<btConvexShape*>(rec.shape.get());
    Transform& t = controller.GetTransform();
    glm::quat rotation = t.GetRotation();
    btTransform start = ToBt(t.GetPosition(), rotation) * rec.offset;
    // From here on, position is the capsule's centre in world space, not the object's origin; the
    // offset is taken out again at the end.
    glm::vec3 position = ToGlm(start.getOrigin());
    float skin = std::max(0.f, controller.GetSkinWidth());
    // A surface counts as ground when its normal's y reaches this cosine: a limit of 45 degrees
    // gives about 0.707, and a flat floor has 1.
    float groundCos = std::cos(glm::radians(std::clamp(controller.GetSlopeLimit(), 0.f, 90.f)));
    uint32_t flags = CollisionNone;
    int layer = controller.GetGameObject().GetLayer();
    auto pass = [&](glm::vec3 remaining) {
        // Each round goes to the next obstacle and turns the rest along it. Four rounds are enough
        // for a corner of several walls, and the bound stops endless bouncing in a narrow wedge.
        for (int iteration = 0; iteration < 4; ++iteration) {
            float length = glm::length(remaining);
            if (length < 1e-6f) break;
            glm::vec3 direction = remaining / length;
            // Reaching a skin further finds surfaces the capsule already rests on.
            float reach = length + skin;
            btTransform from(start.getBasis(), ToBt(position));
            btTransform to(start.getBasis(), ToBt(position + direction * reach));
            SweepCallback callback(*this, rec.object.get(), layer, m_Settings);
            m_World->convexSweepTest(shape, from, to, callback, 0.f);
            if (!callback.hasHit()) {
                position += remaining;
                break;
            }
            glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
            // A sweep that begins in contact may yield no usable normal; straight against the
            // movement is the choice that stops it.
            if (glm::length(normal) < 1e-6f) normal = -direction;
            normal = glm::normalize(normal);
            // The normal must face the capsule, or a floor would be flagged as a ceiling.
            if (glm::dot(normal, direction) > 0.f) normal = -normal;
            // Stops a skin before the hit. For a length of 0.5 and a skin of 0.08 the reach is
            // 0.58; a hit at fraction 0.5 is 0.29 away, so the capsule travels 0.21. Closer than
            // the skin gives 0, not a step back.
            float travel = std::clamp(callback.m_closestHitFraction * reach - skin, 0.f, length);
            position += direction * travel;
            // Below is ground within the slope limit, above is a normal pointing down by more than
            // 30 degrees from level, and the rest, steep slopes included, are sides.
            if (normal.y >= groundCos) flags |= CollisionBelow;
            else if (normal.y < -0.5f) flags |= CollisionAbove;
            else flags |= CollisionSides;
            remaining -= direction * travel;
            // Removes the part that points into the surface, and what is left slides along it: (1,
            // 0, 0) against the normal (-0.707, 0, 0.707) becomes (0.5, 0, 0.5).
            remaining -= normal * glm::dot(remaining, normal);
        }
    };
    // A capsule that starts inside something (placed there, or something moved into it) first steps out.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The contact test reads the pose from the object itself, so the object has to be moved
        // before each attempt. Leaving one obstacle can lead into another, hence up to three
        // attempts.
        rec.object->setWorldTransform(btTransform(start.getBasis(), ToBt(position)));
        OverlapCallback overlap(*this, rec.object.get(), layer, m_Settings);
        m_World->contactTest(rec.object.get(), overlap);
        if (glm::length(overlap.push) < 1e-4f) break;
        position += overlap.push;
        if (overlap.ground) flags |= CollisionBelow;
    }
    // Up, sideways, then down, as character controllers do: a slight downward part of a mostly
    // sideways move would otherwise never reach the ground a skin below.
    if (offset.y > 0.f) pass({0.f, offset.y, 0.f});
    pass({offset.x, 0.f, offset.z});
    if (offset.y < 0.f) pass({0.f, offset.y, 0.f});
    btTransform placed(start.getBasis(), ToBt(position));
    // Undoes the shape's offset to get from the capsule's centre back to the object's origin.
    btTransform objectPose = placed * rec.offset.inverse();
    t.SetPosition(ToGlm(objectPose.getOrigin()));
    // Recorded so that the next sync does not see the move as a change made from outside.
    rec.lastPosition = t.GetPosition();
    rec.lastRotation = t.GetRotation();
    rec.object->setWorldTransform(ToBt(rec.lastPosition, rec.lastRotation) * rec.offset);
    // Puts the new place into the broadphase at once, so that another character moved in the same
    // frame meets this one where it now stands.
    m_World->updateSingleAabb(rec.object.get());
    grounded = (flags & CollisionBelow) != 0;
    return flags;
}

}  // namespace runtime
