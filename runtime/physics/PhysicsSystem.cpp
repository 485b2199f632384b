/*
 * Connects components, the physics world and the collider registry, and drives one fixed step at a
 * time. Colliders, bodies and joints are passed on to the world, which simulates them and reports
 * contacts. FixedStep runs the world first, then the step listeners, and last the contact
 * callbacks, so callbacks see the finished step. Listeners and callbacks may change or destroy
 * objects, so these loops work on copies and check again before each call.
 */
#include "runtime/physics/PhysicsSystem.h"

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/CharacterJoint.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/PhysicsLibrary.h"
#include "runtime/physics/PhysicsSettings.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {

// The types are registered before loading so that the settings asset can be resolved by name. A
// missing file or a failed load falls back to default settings.
std::shared_ptr<PhysicsSettings> ProjectSettings() {
    RegisterPhysicsLibrary();
    if (FileSystem::AssetExists("resources/PhysicsSettings.json"))
        if (auto settings = Resources::Load<PhysicsSettings>("PhysicsSettings")) return settings;
    return std::make_shared<PhysicsSettings>();
}

// Components of an object and of the object its collider moves with, live at the time of the call.
std::vector<std::shared_ptr<Component>> Receivers(Collider& collider) {
    std::vector<std::shared_ptr<Component>> receivers;
    GameObject& own = collider.GetGameObject();
    receivers = own.GetAllComponents();
    // A body on another object adds that object's components. The comparison matters when both are
    // the same object, as its components would otherwise be notified twice.
    if (Rigidbody* body = collider.AttachedRigidbody(); body && &body->GetGameObject() != &own) {
        const auto& more = body->GetGameObject().GetAllComponents();
        receivers.insert(receivers.end(), more.begin(), more.end());
    }
    return receivers;
}

// Tells self's side about other. The receivers are held by shared pointers, so the list stays
// valid while callbacks destroy components or objects.
void Deliver(Collider& self, Collider& other, ContactEvent::Kind kind) {
    // Indexed by kind, so the order must match the enumerators of ContactEvent::Kind.
    static const char* const names[] = {"OnTriggerEnter", "OnTriggerExit", "OnCollisionEnter", "OnCollisionExit"};
    for (auto& component : Receivers(self)) {
        // Checked for each receiver because the previous callback may have destroyed the component
        // or either collider.
        if (!IsAlive(component.get()) || !IsAlive(&other) || !IsAlive(&self)) continue;
        if (!component->GetGameObject().ActiveInHierarchy()) continue;
        Component* c = component.get();
        Engine::Invoke(*c, names[kind], [c, &other, kind] {
            switch (kind) {
                case ContactEvent::TriggerEnter: c->OnTriggerEnter(other); break;
                case ContactEvent::TriggerExit: c->OnTriggerExit(other); break;
                case ContactEvent::CollisionEnter: c->OnCollisionEnter(other); break;
                case ContactEvent::CollisionExit: c->OnCollisionExit(other); break;
            }
        });
    }
}

// Appends eight corners and twelve triangles. The face table counts corners from 0, so out must
// hold no vertices on entry.
void AddBoxTriangles(const BoxCollider& box, StaticGeometry& out) {
    const Transform& t = box.GetTransform();
    glm::vec3 half = box.GetSize() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sides: 5 is binary 101, giving +x, -y, +z.
        glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        out.vertices.push_back(t.TransformPoint(box.GetCenter() + corner));
    }
    glm::vec3 middle = t.TransformPoint(box.GetCenter());
    // Each face as two triangles; the winding is fixed against the face's outward direction.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        const auto& v = out.vertices;
        glm::vec3 centre = (v[f[0]] + v[f[1]] + v[f[2]] + v[f[3]]) * 0.25f;
        glm::vec3 normal = glm::cross(v[f[1]] - v[f[0]], v[f[2]] - v[f[0]]);
        // Comparing with the outward direction also handles mirrored scales, which reverse the
        // winding. For an unscaled box, face {0,2,6,4} on -x has a normal along +x, so it is
        // flipped into (0,6,2) and (0,4,6).
        bool flip = glm::dot(normal, centre - middle) < 0.f;
        int a = f[0], b = flip ? f[2] : f[1], c = flip ? f[1] : f[2];
        int d = f[0], e = flip ? f[3] : f[2], g = flip ? f[2] : f[3];
        out.indices.insert(out.indices.end(), {a, b, c, d, e, g});
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() : PhysicsSystem(ProjectSettings()) {}

// A null argument is replaced by defaults because the world is built from *m_Settings. Members
// initialise in declaration order, so m_World must be declared after m_Settings and m_Registry.
PhysicsSystem::PhysicsSystem(std::shared_ptr<PhysicsSettings> settings)
    : m_Settings(settings ? std::move(settings) : std::make_shared<PhysicsSettings>()),
      m_World(std::make_unique<PhysicsWorld>(*m_Settings, m_Registry)) {}

// Defined here because destroying m_World needs the complete PhysicsWorld type.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSubsystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem* PhysicsSystem::Ensure() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    if (auto* existing = engine->GetSubsystem<PhysicsSystem>()) return existing;
    auto created = std::make_shared<PhysicsSystem>();
    // The raw pointer is taken before the move hands ownership to the engine.
    PhysicsSystem* raw = created.get();
    engine->AddSubsystem(std::move(created));
    return raw;
}

void PhysicsSystem::AddCollider(Collider& collider) {
    // The registry comes first so that the collider already has its index when the world receives
    // it; removal runs in reverse.
    m_Registry.Add(collider);
    m_World->AddCollider(collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    m_World->RemoveCollider(collider);
    m_Registry.Remove(collider);
}

void PhysicsSystem::AddBody(Rigidbody& body) { m_World->AddBody(body); }
void PhysicsSystem::RemoveBody(Rigidbody& body) { m_World->RemoveBody(body); }
void PhysicsSystem::AddJoint(CharacterJoint& joint) { m_World->AddJoint(joint); }
void PhysicsSystem::RemoveJoint(CharacterJoint& joint) { m_World->RemoveJoint(joint); }

int PhysicsSystem::AddStepListener(std::function<void(float)> listener) {
    int token = m_NextToken++;
    m_StepListeners.emplace(token, std::move(listener));
    return token;
}

void PhysicsSystem::RemoveStepListener(int token) { m_StepListeners.erase(token); }

void PhysicsSystem::FixedStep(float step) {
    std::vector<ContactEvent> events;
    // Indices released since the previous step become reusable only here, before this step
    // produces new reports.
    m_Registry.Recycle();
    m_World->PrepareStep(step);
    m_World->Simulate(step);
    m_World->FinishStep(events);
    ++m_Steps;
    // Listeners may add or remove listeners, which could invalidate an iterator over the map.
    // Walking a copy of the tokens avoids that; a listener added now first runs on the next step.
    std::vector<int> tokens;
    tokens.reserve(m_StepListeners.size());
    for (auto& [token, listener] : m_StepListeners) tokens.push_back(token);
    for (int token : tokens) {
        auto it = m_StepListeners.find(token);
        // An earlier listener in this step has removed this one.
        if (it == m_StepListeners.end()) continue;
        // The copy keeps the function alive if it removes itself while running.
        auto listener = it->second;
        listener(step);
    }
    for (ContactEvent& event : events) {
        auto a = event.a.Lock();
        auto b = event.b.Lock();
        // A contact is dropped, exits included, when either collider is gone by now.
        if (!a || !b) continue;
        // Both sides are told, each receiving the other collider as its argument.
        Deliver(*a, *b, event.kind);
        Deliver(*b, *a, event.kind);
    }
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers) {
    return m_World->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

void PhysicsSystem::QueryBounds(const glm::vec3& min, const glm::vec3& max, int layerMask, std::vector<Collider*>& out) {
    m_World->Flush();
    m_World->QueryBounds(min, max, layerMask, out);
}

uint32_t PhysicsSystem::MoveCharacter(CharacterController& controller, const glm::vec3& offset, bool& grounded) {
    return m_World->MoveCharacter(controller, offset, grounded);
}

std::vector<StaticGeometry> PhysicsSystem::CollectStaticGeometry() const {
    std::vector<StaticGeometry> all;
    for (Collider* collider : m_World->Colliders()) {
        if (collider->IsTrigger() || dynamic_cast<CharacterController*>(collider)) continue;
        Rigidbody* body = collider->AttachedRigidbody();
        // An active, non-kinematic body can move its colliders, so they are no static geometry. A
        // disabled or kinematic body does not exclude them.
        if (body && body->IsActiveAndEnabled() && !body->IsKinematic()) continue;
        StaticGeometry geometry;
        geometry.collider = collider;
        geometry.layer = collider->GetGameObject().GetLayer();
        geometry.walkable = collider->IsNavigationWalkable();
        if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
            AddBoxTriangles(*box, geometry);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
            const Transform& t = mesh->GetTransform();
            // Unused vertices are kept too, because the indices from ValidTriangles refer to
            // positions in the full list.
            for (const glm::vec3& v : mesh->GetVertices()) geometry.vertices.push_back(t.TransformPoint(v));
            geometry.indices = mesh->ValidTriangles();
        } else {
            // Shapes other than boxes and meshes contribute no triangles.
            continue;
        }
        // Drops meshes whose triangles were all invalid.
        if (!geometry.indices.empty()) all.push_back(std::move(geometry));
    }
    return all;
}

glm::vec3 PhysicsSystem::GetGravity() const { return m_Settings->GetGravity(); }

void PhysicsSystem::SetGravity(const glm::vec3& gravity) {
    // Both copies are updated: GetGravity reads the settings, while the world receives the value
    // through its own setter.
    m_Settings->SetGravity(gravity);
    m_World->SetGravity(gravity);
}

}  // namespace runtime
