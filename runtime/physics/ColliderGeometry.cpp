/*
 * Freezes a collider into plain world-space data and measures distances against that data. Capture
 * first places the shape from the transform and the collider's own fields, then derives the bounds
 * from the placed shape. SignedDistance reads just the captured members, so a snapshot does not
 * follow a collider that moves or changes afterwards; take a new one. Both methods switch on the
 * same shape value, which also decides how extents is read.
 */
#include "runtime/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/CharacterController.h"
#include "runtime/physics/MeshCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {

// Works on magnitudes, so a mirrored (negative) scale cannot turn a radius negative.
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule no taller than its diameter has a segment of zero length; without this exit the
    // division below would be 0/0.
    if (len2 <= 0.f) return a;
    // Clamping the projection to 0..1 keeps the result on the segment, so points beyond an end get
    // the end itself.
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Closest point of a triangle to p (Ericson, Real-Time Collision Detection 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // Corners are tested before the edges next to them, and the interior comes last. Here p lies
    // behind corner a along both edges, so a is closest.
    if (d1 <= 0.f && d2 <= 0.f) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    // vc, vb and va are the unnormalised weights of corners c, b and a. A weight at or below zero
    // puts p's projection on or beyond the opposite edge, here ab.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // With a=(0,0,0), b=(4,0,0), c=(0,4,0) and p=(1,1,5), va=128 and vb=vc=64, so b and c weigh
    // 0.25 each and the result is (1,1,0).
    float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

ColliderGeometry ColliderGeometry::Capture(const Collider& collider) {
    ColliderGeometry g;
    g.collider = &collider;
    g.shape = collider.Shape();
    g.trigger = collider.IsTrigger();
    const Transform& t = collider.GetTransform();
    glm::vec3 scale = t.GetLossyScale();
    glm::vec3 origin = t.GetPosition();
    g.rotation = t.GetRotation();
    // Scale, then rotate, then translate: a centre of (1,0,0) under scale 2 and a 90 degree turn
    // about y ends up at origin + (0,0,-2).
    auto place = [&](const glm::vec3& center) { g.position = origin + g.rotation * (center * scale); };
    switch (g.shape) {
        case ColliderShape::Capsule:
            // Two unrelated field sets can arrive as a capsule, so the concrete type is tested
            // here instead of assumed as in the other cases.
            if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
                place(capsule->GetCenter());
                // The direction indexes both scale and local below, so it must stay within 0..2.
                int axis = std::clamp(capsule->GetDirection(), 0, 2);
                float radiusScale = axis == 0   ? MaxAbs(scale.y, scale.z)
                                    : axis == 1 ? MaxAbs(scale.x, scale.z)
                                                : MaxAbs(scale.x, scale.y);
                float radius = std::abs(capsule->GetRadius()) * radiusScale;
                // The height includes both caps, so the radius comes off the half height: height 2
                // and radius 0.5 at scale 1 leave 0.5. A height below the diameter would go
                // negative and is held at 0, which makes a sphere.
                g.extents = glm::vec3(radius, std::max(0.f, 0.5f * std::abs(capsule->GetHeight() * scale[axis]) - radius), 0.f);
                glm::vec3 local(0.f);
                local[axis] = 1.f;
                g.axis = g.rotation * local;
            } else if (auto* controller = dynamic_cast<const CharacterController*>(&collider)) {
                place(controller->GetCenter());
                float radius = controller->GetRadius() * MaxAbs(scale.x, scale.z);
                g.extents = glm::vec3(radius, std::max(0.f, 0.5f * controller->GetHeight() * std::abs(scale.y) - radius), 0.f);
                g.axis = g.rotation * glm::vec3(0, 1, 0);
            }
            break;
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            place(box.GetCenter());
            // The absolute value keeps half extents non-negative under a mirrored scale: size
            // (2,4,6) with scale (1,-1,1) gives (1,2,3).
            g.extents = glm::abs(box.GetSize() * scale) * 0.5f;
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            place(sphere.GetCenter());
            // A sphere stays round under uneven scale by taking the largest of the three factors.
            g.extents = glm::vec3(std::abs(sphere.GetRadius()) * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z)));
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            g.position = origin;
            const auto& vertices = mesh.GetVertices();
            // The corners are stored already transformed, so the mesh query needs neither position
            // nor rotation. ValidTriangles has dropped out-of-range indices, which makes the
            // lookup in vertices valid.
            for (int index : mesh.ValidTriangles()) g.triangles.push_back(t.TransformPoint(vertices[index]));
            break;
        }
    }

    switch (g.shape) {
        case ColliderShape::Box: {
            glm::mat3 r = glm::mat3_cast(g.rotation);
            // Each column of r is a box axis in world space; summing their absolute reach gives
            // the tightest axis-aligned half size. Half extents (1,2,3) turned 90 degrees about z
            // give (2,1,3).
            glm::vec3 reach = glm::abs(r[0]) * g.extents.x + glm::abs(r[1]) * g.extents.y + glm::abs(r[2]) * g.extents.z;
            g.boundsMin = g.position - reach;
            g.boundsMax = g.position + reach;
            break;
        }
        case ColliderShape::Sphere:
            g.boundsMin = g.position - glm::vec3(g.extents.x);
            g.boundsMax = g.position + glm::vec3(g.extents.x);
            break;
        case ColliderShape::Capsule: {
            glm::vec3 half = glm::abs(g.axis) * g.extents.y + glm::vec3(g.extents.x);
            g.boundsMin = g.position - half;
            g.boundsMax = g.position + half;
            break;
        }
        case ColliderShape::Mesh:
            g.boundsMin = g.boundsMax = g.position;
            // Starting from a real corner keeps the object's origin out of the bounds when the
            // mesh lies away from it. An empty mesh keeps a single point.
            if (!g.triangles.empty()) g.boundsMin = g.boundsMax = g.triangles[0];
            for (const glm::vec3& v : g.triangles) {
                g.boundsMin = glm::min(g.boundsMin, v);
                g.boundsMax = glm::max(g.boundsMax, v);
            }
            break;
    }
    return g;
}

float ColliderGeometry::SignedDistance(const glm::vec3& point, glm::vec3& normal) const {
    switch (shape) {
        case ColliderShape::Sphere: {
            glm::vec3 d = point - position;
            float length = glm::length(d);
            // At the centre no direction is better than another, and dividing by the length would
            // fail, so up is used.
            normal = length > 1e-7f ? d / length : glm::vec3(0, 1, 0);
            return length - extents.x;
        }
        case ColliderShape::Capsule: {
            glm::vec3 c = ClosestOnSegment(point, position - axis * extents.y, position + axis * extents.y);
            glm::vec3 d = point - c;
            float length = glm::length(d);
            if (length > 1e-7f) {
                normal = d / length;
            } else {
                // On the segment there is no direction to normalise. The double cross product
                // keeps the part of side perpendicular to the axis; side is switched for a nearly
                // vertical axis, where that part would vanish.
                glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
                normal = glm::normalize(glm::cross(axis, glm::cross(side, axis)));
            }
            return length - extents.x;
        }
        case ColliderShape::Box: {
            glm::vec3 local = glm::inverse(rotation) * (point - position);
            // In the box's frame, a positive component of q is the distance beyond that pair of
            // faces and a negative one the depth behind it.
            glm::vec3 q = glm::abs(local) - extents;
            glm::vec3 outside = glm::max(q, glm::vec3(0.f));
            float outsideLength = glm::length(outside);
            glm::vec3 localNormal;
            float distance;
            if (outsideLength > 0.f) {
                // The sign undoes the folding by abs: local (4,-5,0) with half extents 1 gives
                // outside (3,4,0), distance 5 and normal (0.6,-0.8,0).
                localNormal = glm::sign(local) * outside / outsideLength;
                distance = outsideLength;
            } else {
                // Inside, the largest q is the nearest face. Local (0.9,0,0.2) with half extents 1
                // gives q (-0.1,-1,-0.8), so x wins with distance -0.1.
                int axisIndex = q.x > q.y ? (q.x > q.z ? 0 : 2) : (q.y > q.z ? 1 : 2);
                localNormal = glm::vec3(0.f);
                localNormal[axisIndex] = local[axisIndex] < 0.f ? -1.f : 1.f;
                distance = q[axisIndex];
            }
            normal = rotation * localNormal;
            return distance;
        }
        case ColliderShape::Mesh: {
            // A mesh without triangles returns this large value, which reads as far away.
            float best = 1e30f;
            normal = glm::vec3(0, 1, 0);
            for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
                const glm::vec3& a = triangles[i];
                const glm::vec3& b = triangles[i + 1];
                const glm::vec3& c = triangles[i + 2];
                glm::vec3 closest = ClosestOnTriangle(point, a, b, c);
                glm::vec3 d = point - closest;
                float length = glm::length(d);
                // best may be negative, so magnitudes are compared; on a tie the earlier triangle
                // stays.
                if (length >= std::abs(best)) continue;
                glm::vec3 face = glm::cross(b - a, c - a);
                float faceLength = glm::length(face);
                face = faceLength > 0.f ? face / faceLength : glm::vec3(0, 1, 0);
                // A one-sided surface: behind a face is inside.
                bool behind = glm::dot(d, face) < 0.f;
                // The winding of the triangle decides the side. Behind it the face normal is
                // returned, pointing back out through the front, and also at near-zero length,
                // where d has no usable direction.
                best = behind ? -length : length;
                normal = (behind || length < 1e-6f) ? face : d / length;
            }
            return best;
        }
    }
    return 1e30f;
}

}  // namespace runtime
