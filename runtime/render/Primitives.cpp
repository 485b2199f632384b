/*
 * Builds triangle meshes in code: a box, round shapes turned about the Y axis, a flat plane and a
 * tube along a line of points. The round shapes describe a profile for AddLathe, and AddDisc
 * closes the cylinder's ends; both append, offsetting indices by the vertices already there, so
 * one mesh can take several pieces. UpdateTube instead rewrites its mesh in place. ByName builds a
 * shape on first request and hands the same mesh to later callers of that name.
 */
#include "runtime/render/Primitives.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

namespace runtime::Primitives {

namespace {

void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A grid of rings x segments vertices, closed around; profile gives (radius, y, normal) per ring.
struct RingPoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, y)
};

// Sweeps the profile around the Y axis and joins neighbouring rings with two triangles per cell.
// The profile needs at least two points, since the texture's v divides by their count less one.
void AddLathe(Mesh& m, const std::vector<RingPoint>& profile, int segments) {
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (size_t r = 0; r < profile.size(); ++r) {
        // Runs to segments inclusive: the last vertex repeats the first one's position but carries
        // u = 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * s / segments;
            glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
            const RingPoint& p = profile[r];
            glm::vec3 n = glm::normalize(dir * p.normal.x + glm::vec3(0.f, p.normal.y, 0.f));
            AddVertex(m, dir * p.radius + glm::vec3(0.f, p.y, 0.f), n,
                      {float(s) / segments, float(r) / (profile.size() - 1)});
        }
    }
    uint32_t stride = segments + 1;
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

void AddDisc(Mesh& m, float y, float radius, int segments, bool up) {
    uint32_t centre = static_cast<uint32_t>(m.positions.size());
    glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    AddVertex(m, {0.f, y, 0.f}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * s / segments;
        AddVertex(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        // The order flips with the side so that the triangles run counter-clockwise when seen from
        // where the normal points.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

}  // namespace

std::shared_ptr<Mesh> Box() {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u only has to be an axis at right angles to the normal; v then completes the frame with
        // u x v = n, which makes the corner order counter-clockwise from outside. For the top face
        // u is +X and v is -Z, so the first corner lands at (-0.5, 0.5, 0.5).
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners)
            AddVertex(*m, 0.5f * (n + u * c.x + v * c.y), n, {0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

std::shared_ptr<Mesh> Sphere(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<RingPoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * r / rings;
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({0.5f * rad, 0.5f * y, {rad, y}});
    }
    AddLathe(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Capsule(int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    std::vector<RingPoint> profile;
    // Bottom hemisphere, then top hemisphere; the cylinder is the band between them.
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::half_pi<float>() * r / rings;
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({0.5f * rad, -0.5f + 0.5f * y, {rad, y}});
    }
    for (int r = 0; r <= rings; ++r) {
        // Starts at the equator again, at y = 0.5 where the bottom half ended at -0.5. AddLathe
        // joins these two rings of equal radius into the straight band, and the whole capsule
        // spans y = -1 to 1.
        float phi = glm::half_pi<float>() + glm::half_pi<float>() * r / rings;
        float y = -std::cos(phi), rad = std::sin(phi);
        profile.push_back({0.5f * rad, 0.5f + 0.5f * y, {rad, y}});
    }
    AddLathe(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    auto m = std::make_shared<Mesh>();
    AddLathe(*m, {{0.5f, -1.f, {1.f, 0.f}}, {0.5f, 1.f, {1.f, 0.f}}}, segments);
    AddDisc(*m, 1.f, 0.5f, segments, true);
    AddDisc(*m, -1.f, 0.5f, segments, false);
    return m;
}

std::shared_ptr<Mesh> Plane() {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 up(0.f, 1.f, 0.f);
    AddVertex(*m, {-5.f, 0.f, -5.f}, up, {0.f, 0.f});
    AddVertex(*m, {5.f, 0.f, -5.f}, up, {1.f, 0.f});
    AddVertex(*m, {5.f, 0.f, 5.f}, up, {1.f, 1.f});
    AddVertex(*m, {-5.f, 0.f, 5.f}, up, {0.f, 1.f});
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

void UpdateTube(Mesh& mesh, const std::vector<glm::vec3>& points, float radius, int sides) {
    // Comes before the early return so that an emptied mesh is uploaded again too.
    mesh.MarkChanged();
    if (points.size() < 2 || sides < 3) {
        mesh.positions.clear();
        mesh.normals.clear();
        mesh.uvs.clear();
        mesh.indices.clear();
        return;
    }
    // A frame carried along the line (parallel transport) so the tube does not twist at bends.
    glm::vec3 tangent = points[1] - points[0];
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(0.f, 0.f, 1.f);
    tangent = glm::normalize(tangent);
    // The cross product needs an axis well away from the line's direction, so X replaces Y when
    // the line starts out steep.
    glm::vec3 side = std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 normal = glm::normalize(glm::cross(side, tangent));
    // The ring's directions are the same for every point.
    const size_t stride = static_cast<size_t>(sides) + 1;
    thread_local std::vector<glm::vec2> ring;
    ring.resize(stride);
    for (int s = 0; s <= sides; ++s) {
        float a = glm::two_pi<float>() * s / sides;
        ring[s] = {std::cos(a), std::sin(a)};
    }
    const size_t vertices = points.size() * stride;
    mesh.positions.resize(vertices);
    mesh.normals.resize(vertices);
    mesh.uvs.resize(vertices);
    float travelled = 0.f;
    size_t at = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec3 next = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        glm::vec3 prev = i > 0 ? points[i] - points[i - 1] : next;
        glm::vec3 t = prev + next;
        // Neighbouring segments that cancel out or have no length give no direction, so the
        // previous point's frame is kept.
        if (glm::length(t) > 1e-6f) {
            t = glm::normalize(t);
            // Takes the part along the new direction out of the carried normal, which keeps the
            // ring square to the line while turning it as little as possible.
            normal = normal - t * glm::dot(normal, t);
            if (glm::length(normal) < 1e-6f) normal = glm::normalize(glm::cross(side, t));
            normal = glm::normalize(normal);
            tangent = t;
        }
        glm::vec3 binormal = glm::cross(tangent, normal);
        if (i > 0) travelled += glm::length(points[i] - points[i - 1]);
        for (int s = 0; s <= sides; ++s, ++at) {
            glm::vec3 n = normal * ring[s].x + binormal * ring[s].y;
            mesh.positions[at] = points[i] + n * radius;
            mesh.normals[at] = n;
            // v is the distance along the line, not a fraction of it: points 2 and then 3 units
            // apart get 0, 2 and 5, so the texture keeps its scale as the tube grows.
            mesh.uvs[at] = {float(s) / sides, travelled};
        }
    }
    // The triangles depend only on the number of points and sides.
    const size_t indexCount = (points.size() - 1) * static_cast<size_t>(sides) * 6;
    // The count alone is not enough: 3 points with 4 sides and 2 points with 8 sides both need 48
    // indices. The third index equals the stride, 5 or 9 here, which tells them apart.
    if (mesh.indices.size() == indexCount && mesh.indices.size() > 5 && mesh.indices[2] == stride) return;
    mesh.indices.clear();
    mesh.indices.reserve(indexCount);
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        for (uint32_t s = 0; s < uint32_t(sides); ++s) {
            uint32_t a = i * uint32_t(stride) + s, b = a + 1, c = a + uint32_t(stride), d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}

std::shared_ptr<Mesh> Tube(const std::vector<glm::vec3>& points, float radius, int sides) {
    auto m = std::make_shared<Mesh>();
    UpdateTube(*m, points, radius, sides);
    return m;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> s_Names = {"Box", "Cube", "Sphere", "Capsule", "Cylinder", "Plane"};
    return s_Names;
}

std::shared_ptr<Mesh> ByName(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Mesh>> s_Shared;
    if (auto it = s_Shared.find(name); it != s_Shared.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (name == "Box" || name == "Cube") mesh = Box();
    else if (name == "Sphere") mesh = Sphere();
    else if (name == "Capsule") mesh = Capsule();
    else if (name == "Cylinder") mesh = Cylinder();
    else if (name == "Plane") mesh = Plane();
    // An unknown name is not stored and gives null. Box and Cube are stored separately, so they
    // are two meshes; changing a returned mesh changes it for everyone who asked by that name.
    if (mesh) s_Shared[name] = mesh;
    return mesh;
}

}  // namespace runtime::Primitives
