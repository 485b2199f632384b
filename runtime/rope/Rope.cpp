/*
 * Keeps the state of a particle chain and the list of enabled ropes that solvers walk on each
 * step. ResetParticles derives the particle arrays from the settings, taking the ends from
 * AttachmentPoint. OnEnable runs it when the chain is not laid out yet, and reading the fields
 * marks the layout as stale. The solver then moves the arrays directly.
 */
#include "runtime/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// Built on the first call, so it does not depend on the order of static initialisation. The
// pointers own nothing, hence both the destructor and OnDisable take the rope out.
std::vector<Rope*>& Enabled() {
    static std::vector<Rope*> s_Enabled;
    return s_Enabled;
}
}  // namespace

Rope::Rope() = default;

Rope::~Rope() {
    auto& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

const std::vector<Rope*>& Rope::EnabledRopes() { return Enabled(); }

float Rope::KineticEnergy() const {
    float energy = 0.f;
    for (const glm::vec3& v : m_Velocities) energy += 0.5f * _particleMass * glm::dot(v, v);
    return energy;
}

void Rope::SetStart(GameObject* object, const glm::vec3& offset) {
    _start = object ? Ref<GameObject>::FromRaw(object) : Ref<GameObject>();
    _startOffset = offset;
}

void Rope::SetEnd(GameObject* object, const glm::vec3& offset) {
    _end = object ? Ref<GameObject>::FromRaw(object) : Ref<GameObject>();
    _endOffset = offset;
}

void Rope::Configure(int particleCount, float radius, float particleMass, float length) {
    _particleCount = particleCount;
    _radius = radius;
    _particleMass = particleMass;
    _length = length;
    ResetParticles();
}

// Leaves point untouched when it returns false; ResetParticles relies on this to keep its fallback
// start.
bool Rope::AttachmentPoint(bool start, glm::vec3& point) const {
    GameObject* object = start ? _start.Get() : _end.Get();
    if (object == nullptr) return false;
    glm::vec3 at = object->GetTransform().TransformPoint(start ? _startOffset : _endOffset);
    // An attachment placed at a non-finite point holds nothing; the end hangs free until it is back.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return false;
    point = at;
    return true;
}

void Rope::ResetParticles() {
    // A bad file must not make a rope of millions of particles.
    _particleCount = std::clamp(_particleCount, 2, kMaxParticles);
    int count = _particleCount;
    _radius = std::max(_radius, 0.f);
    // The floor keeps the inverse mass finite for a mass of zero.
    _particleMass = std::max(_particleMass, 1e-6f);
    glm::vec3 a = HasGameObject() ? GetTransform().GetPosition() : glm::vec3(0.f);
    AttachmentPoint(true, a);
    glm::vec3 b;
    bool hasEnd = AttachmentPoint(false, b);
    float distance = hasEnd ? glm::length(b - a) : 0.f;
    // A set length wins, then the distance to the end attachment. With neither, neighbours sit one
    // diameter apart: 20 particles of radius 0.1 give 2 * 0.1 * 19 = 3.8, so segments of 0.2.
    m_RestLength = _length > 0.f ? _length : (hasEnd ? distance : 2.f * std::max(_radius, 0.05f) * (count - 1));
    m_Segment = m_RestLength / static_cast<float>(count - 1);
    m_Positions.resize(count);
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // Spacing follows the attachments, not the rest length: 5 particles between ends 4 apart
        // start 1 apart, even if a length of 10 makes their segments 2.5.
        m_Positions[i] = hasEnd ? a + (b - a) * t : a - glm::vec3(0.f, m_Segment * static_cast<float>(i), 0.f);
    }
    // Equal arrays mean a chain at rest, since the solver reads motion as position minus previous.
    m_Previous = m_Positions;
    m_Velocities.assign(count, glm::vec3(0.f));
    m_InverseMass.assign(count, 1.f / _particleMass);
    m_StartFrom = a;
    m_EndFrom = hasEnd ? b : m_Positions.back();
    m_Laid = true;
}

RopeSolver* Rope::GetSolver() const {
    if (RopeSolver* own = _solver.Get()) return own;
    if (HasGameObject())
        if (RopeSolver* parent = GetGameObject().GetComponentInParent<RopeSolver>()) return parent;
    return FindObjectOfType<RopeSolver>();
}

void Rope::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("solver", _solver);
    v.Visit("start", _start);
    v.Visit("startOffset", _startOffset);
    v.Visit("end", _end);
    v.Visit("endOffset", _endOffset);
    v.Visit("particleCount", _particleCount);
    v.Visit("radius", _radius);
    v.Visit("particleMass", _particleMass);
    v.Visit("length", _length);
    v.Visit("collisionMask", _collisionMask);
    // Loaded settings may disagree with the arrays, so the next OnEnable or solver step lays the
    // chain out again.
    if (v.IsReading()) m_Laid = false;
}

void Rope::OnEnable() {
    if (!m_Laid) ResetParticles();
    auto& enabled = Enabled();
    if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
}

void Rope::OnDisable() {
    auto& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

}  // namespace runtime
