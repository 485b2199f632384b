/*
 * Draws a frame with OpenGL ES 3: a depth pass from the main light, the lit meshes and particles
 * from the main camera, then the 2D lists, and in RenderGui the ImGui output on top. Mesh
 * renderers are looked up afresh in each Render, while particles and 2D lists are queued
 * beforehand through the submit methods and emptied by Render. Meshes and textures are uploaded
 * when first drawn or when their version changes, and stay cached in Impl by address. A GL context
 * has to be current from the constructor on. RenderGui belongs after Render, because it adds to
 * the counters Render resets and then publishes them.
 */
#include "runtime/render/Renderer.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <tuple>
#include <unordered_map>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/log/Log.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {

// The lit and depth vertex shaders, rigid (one instanced model matrix) or skinned (a blend of up
// to four joint matrices); the skinned ones are these with SKINNED defined, after kSkinning.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
#ifdef SKINNED
    mat4 skin = Skin();
    vec4 world = skin * vec4(aPosition, 1.0);
    vNormal = mat3(skin) * aNormal;
#else
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
#endif
    vUv = aUv;
    vColor = aColor;
    vLightPos = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Points outside the light's box count as lit, and 0.002 is taken off the depth so that a surface
// does not shadow itself. The strength sets how dark full shadow gets: with strength 0.6 and half
// of the comparisons lit, the factor is mix(0.4, 1.0, 0.5) = 0.7. It scales the directional light
// alone, so ambient light still reaches shadowed parts.
const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform mediump sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadowOn;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
out vec4 fragColor;
float Shadow() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // Four filtered comparisons half a texel apart: a soft edge over about three texels.
    vec2 h = 0.5 / vec2(textureSize(uShadowMap, 0));
    float z = p.z - 0.002;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-h.x, -h.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(h.x, -h.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-h.x, h.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(h.x, h.y), z));
    return mix(1.0 - uShadowStrength, 1.0, lit * 0.25);
}
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    if (uLit == 0) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0) * Shadow();
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

// Uses the same attribute locations as the lit shader, so one vertex array per mesh serves both
// passes. The skinned form ignores aModel, as the joint matrices already lead to world space.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
#ifdef SKINNED
    gl_Position = uViewProjection * Skin() * vec4(aPosition, 1.0);
#else
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
#endif
}
)";

// The body is empty because depth is written without it and the shadow framebuffer has no colour
// attachment.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Maps positions with the origin at the top left and y pointing down to clip space. On an 800 by
// 600 screen the point (200, 150) becomes (-0.5, 0.5).
const char* k2DVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// An alpha-only texture carries its coverage in the red channel; it is read as white with that
// alpha, so the vertex colour alone tints it.
const char* k2DFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = (uAlphaOnly == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t) * vColor;
}
)";

// Particles: one camera-facing quad per instance, its corners made from the vertex index.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 aCentre;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTurn;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vCorner = corner;
    vColor = aColor;
    vec2 q = vec2(corner.x, corner.y * aTurn.y) * (0.5 * aCentre.w);
    float c = cos(aTurn.x), s = sin(aTurn.x);
    vec2 r = vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    gl_Position = uViewProjection * vec4(aCentre.xyz + uRight * r.x + uUp * r.y, 1.0);
}
)";

// For a disc, the distance from the centre fades alpha from full at 0.55 to nothing at 1.0, which
// also removes the quad's corners at about 1.41. Fragments left almost transparent are dropped
// instead of blended.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform int uDisc;
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (uDisc == 1) alpha *= 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    if (alpha < 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// What a skinned vertex shader adds: the joints and weights, the joints' matrices and their blend.
const char* kSkinning = R"(
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
uniform mat4 uBones[MAX_JOINTS];
mat4 Skin() {
    return aWeights.x * uBones[int(aJoints.x)] + aWeights.y * uBones[int(aJoints.y)] +
           aWeights.z * uBones[int(aJoints.z)] + aWeights.w * uBones[int(aJoints.w)];
}
)";

// The rigid or the skinned form of a scene vertex shader.
std::string SceneVertex(const char* body, bool skinned) {
    // GLSL ES wants the version directive before anything else, which is why the shared bodies
    // leave it out and the defines are added after it.
    std::string head = "#version 300 es\n";
    // MAX_JOINTS has to be defined ahead of kSkinning, which sizes its uniform array with it, and
    // kSkinning ahead of the body, which calls Skin().
    if (skinned)
        head += "#define SKINNED\n#define MAX_JOINTS " + std::to_string(SkinnedMeshRenderer::kMaxJoints) + "\n" + kSkinning;
    return head + body;
}

// Builds a program from two complete sources. A compile or link failure is logged and the program
// name is returned all the same, so the log is where a broken shader shows up.
GLuint CompileProgram(const char* vs, const char* fs) {
    auto compile = [](GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024];
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            Log::Error(std::string("Renderer: shader does not compile: ") + log);
        }
        return shader;
    };
    GLuint program = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shaders do not link: ") + log);
    }
    // Attached shaders are only marked for deletion here; GL keeps them until the program itself
    // goes.
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}

// The GL copy of one mesh. The weak pointer keeps the cache from holding the mesh alive and lets
// DropExpired notice when its last owner is gone.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    // The mesh version last uploaded, compared only for equality. Since 0 stands for nothing
    // uploaded, a mesh has to report another number for its first upload to take place.
    uint64_t version = 0;
    // A name of 0 means not created yet; the colour and skin buffers stay at 0 for meshes that
    // never needed them.
    GLuint vao = 0, vbo = 0, ibo = 0, colorVbo = 0, skinVbo = 0;
    // The number of indices, not of triangles.
    GLsizei count = 0;
};

// The GL copy of one texture, following the same lifetime and version rules as GpuMesh.
struct GpuTexture {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    GLuint id = 0;
};

// A program together with the uniform locations asked for so far. The cache belongs to the id, so
// giving the struct another program would also require emptying the map.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        // A name the linked program does not use gives -1, which is cached too; GL silently
        // ignores uniforms set at -1.
        if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(id, name)).first;
        return it->second;
    }
};

// One instance is a 4x4 model matrix followed by a 3x3 normal matrix, 25 floats or 100 bytes.
// Upload's attribute offsets and both places that fill the instance buffer depend on this layout.
constexpr int kInstanceFloats = 16 + 9;

// One rigid mesh to draw, living only within a Render call. The mesh pointer leads into
// Impl::meshes, whose elements keep their addresses when others are inserted, and nothing is
// erased between gathering and drawing.
struct DrawItem {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    glm::mat4 model;
    // What must match for two items to share one instanced draw in the colour pass.
    glm::vec4 color;
    bool lit;
    // Used for comparing and sorting; the texture to bind is taken from the renderer's material
    // when the run is drawn.
    const Texture* texture;
};

// Decides whether two neighbours may share a draw. The sort in Render orders by these same fields,
// so a field added here belongs there too, or items that look alike might not end up side by side.
bool SameLook(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.color == b.color && a.lit == b.lit && a.texture == b.texture;
}

// The shader reads the centre and the size as one vector, the angle and the aspect as another.
static_assert(offsetof(ParticleQuad, size) == 3 * sizeof(float) && offsetof(ParticleQuad, aspect) == offsetof(ParticleQuad, angle) + sizeof(float),
              "ParticleQuad must be packed as the particle shader reads it");

// A run of submitted particles drawn with one call.
struct ParticleRun {
    // An index into Impl::particleQuads instead of a pointer, since later submissions may move the
    // vector's storage.
    size_t first = 0;
    size_t count = 0;
    ParticleShape shape = ParticleShape::Disc;
};

}  // namespace

// A skinned mesh part to draw this frame, with the matrices of its joints.
struct SkinnedItem {
    // Points into Impl::meshes, with the same lifetime rule as in DrawItem.
    GpuMesh* mesh;
    const Material* material;
    // Index into the frame's joint matrix sets (which may grow while the items are gathered).
    size_t bones;
    // Copied while gathering, so the shadow pass can skip the part without going back to its
    // renderer.
    bool castShadows;
};

// Holds the GL objects, the upload caches and the queues of the coming frame. Objects made on
// demand use the name 0 for missing, and the code that creates them tests for it.
struct Renderer::Impl {
    Program lit, depth, flat, particles, litSkinned, depthSkinned;
    // A pool of joint matrix sets kept between frames to reuse their memory. Only the sets filled
    // during the current Render are meaningful; the ones behind them are leftovers.
    std::vector<std::vector<glm::mat4>> bones;
    // A single white texel bound where a texture is missing, so the shader's multiplication leaves
    // the colour unchanged.
    GLuint whiteTexture = 0;
    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    int shadowSize = 1024;
    GLuint vao2D = 0, vbo2D = 0, ibo2D = 0;
    GLuint vaoGui = 0, vboGui = 0, iboGui = 0;
    GLuint fontTexture = 0;
    // One buffer shared by the vertex arrays of the meshes and refilled before each mesh draw.
    // Those arrays record its name, so it has to exist before the first Upload and keep that name.
    GLuint instanceBuffer = 0;
    std::vector<float> instanceData;
    // Keyed by address, which a new mesh can inherit from a dead one; the weak pointer in the
    // entry tells the two apart.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    // Copies of the submitted lists, drawn in the order of submission so that later ones cover
    // earlier ones.
    std::vector<DrawList2D> lists;
    GLuint vaoParticles = 0, vboParticles = 0;
    std::vector<ParticleQuad> particleQuads;
    std::vector<ParticleRun> particleRuns;

    // Returns the cache entry of a mesh, filling its buffers only when the version has changed.
    // The reference stays good until DropExpired erases the entry, which lets Render keep its
    // address for the frame.
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
        // True for a fresh entry and for another mesh allocated at a dead one's address. The GL
        // names are kept and only their contents get replaced.
        if (gpu.source.lock() != mesh) {
            gpu.source = mesh;
            gpu.version = 0;
        }
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        if (gpu.version == mesh->Version()) return gpu;
        gpu.version = mesh->Version();
        size_t n = mesh->positions.size();
        std::vector<float> data;
        // Eight floats per vertex: position, normal and texture coordinate, interleaved at byte
        // offsets 0, 12 and 24.
        data.reserve(n * 8);
        for (size_t i = 0; i < n; ++i) {
            // Shorter normal or texture coordinate arrays are allowed: missing normals point up
            // and missing coordinates are zero, so the vertex layout stays the same for each mesh.
            glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
            glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.f);
            const glm::vec3& p = mesh->positions[i];
            data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
        }
        // The vertex array is bound first because it records the index buffer binding and the
        // attribute pointers set below.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_DYNAMIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Vertex colours and joints have buffers of their own, so that meshes without them (the
        // ropes, refilled every frame) upload nothing more; a mesh without colours reads white.
        if (mesh->colors.size() == n) {
            // Reached only when there is exactly one colour per vertex; a partial colour array is
            // treated as no colours.
            if (gpu.colorVbo == 0) glGenBuffers(1, &gpu.colorVbo);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.colorVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(glm::vec4)), mesh->colors.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(10);
            glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        } else {
            // A disabled attribute reads the constant value that Render sets for location 10.
            // Disabling it also matters for a mesh that had colours at an earlier upload and has
            // lost them.
            glDisableVertexAttribArray(10);
        }
        // Skinned meshes need one joint entry and one weight entry for each position, since the
        // loop indexes both arrays up to n.
        if (mesh->IsSkinned()) {
            if (gpu.skinVbo == 0) glGenBuffers(1, &gpu.skinVbo);
            std::vector<float> skin;
            skin.reserve(n * 8);
            for (size_t i = 0; i < n; ++i) {
                const glm::u16vec4& j = mesh->joints[i];
                const glm::vec4& w = mesh->weights[i];
                // The joint numbers travel as floats because the shader declares a vec4 and casts
                // back to int; a float represents each 16-bit integer exactly.
                skin.insert(skin.end(), {float(j.x), float(j.y), float(j.z), float(j.w), w.x, w.y, w.z, w.w});
            }
            glBindBuffer(GL_ARRAY_BUFFER, gpu.skinVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(float)), skin.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(11);
            glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
            glEnableVertexAttribArray(12);
            glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        }
        // Per instance: the model matrix (4 columns) and the normal matrix (3 columns).
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei instanceStride = kInstanceFloats * sizeof(float);
        // A matrix attribute takes one location per column, so 3 to 6 hold the model matrix and 7
        // to 9 the normal matrix. For c = 5 this gives location 8, three floats, at float offset
        // 16 + 3 = 19, or byte 76.
        for (GLuint c = 0; c < 7; ++c) {
            GLuint location = 3 + c;
            GLint size = c < 4 ? 4 : 3;
            size_t offset = c < 4 ? c * 4 : 16 + (c - 4) * 3;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            // Advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
        // Unbinding keeps later index buffer bindings from being recorded in this mesh's vertex
        // array.
        glBindVertexArray(0);
        gpu.count = GLsizei(mesh->indices.size());
        return gpu;
    }

    // Returns the GL name for a texture, or the white texel for null. An upload binds the texture
    // to the active unit, so callers select the unit first and bind the returned name themselves.
    GLuint Upload(const std::shared_ptr<Texture>& texture) {
        if (!texture) return whiteTexture;
        GpuTexture& gpu = textures[texture.get()];
        if (gpu.source.lock() != texture) {
            gpu.source = texture;
            gpu.version = 0;
        }
        if (gpu.id == 0) glGenTextures(1, &gpu.id);
        if (gpu.version != texture->Version()) {
            gpu.version = texture->Version();
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 3
            // pixels wide would be read as 4 bytes per row and come out sheared.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (texture->IsAlphaOnly())
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->Width(), texture->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                             texture->Pixels().data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, texture->Pixels().data());
            // No mipmaps are uploaded, and GL's default minifying filter needs them; without this
            // line the texture would be incomplete and sample as black. Clamping makes coordinates
            // beyond 0 to 1 repeat the edge instead of tiling.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return gpu.id;
    }

    // Creates the depth texture and its framebuffer once, at the current shadowSize. It leaves the
    // default framebuffer bound, which matters because Render also calls it in the middle of the
    // colour pass.
    void EnsureShadowMap() {
        if (shadowTexture != 0) return;
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        // The null pointer reserves storage without filling it; the shadow pass clears it before
        // drawing.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Needed by the sampler2DShadow in the lit shader: a lookup compares the given depth with
        // the stored one and yields 1 where it is less or equal, and linear filtering blends the
        // results of neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // Only depth is attached, so colour output is switched off for this framebuffer.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: the shadow map framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Frees the GL objects of meshes and textures that no longer have an owner. It may run only
    // while no DrawItem or SkinnedItem points into the cache, hence its place at the start of
    // Render.
    void DropExpired() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                if (it->second.colorVbo) glDeleteBuffers(1, &it->second.colorVbo);
                if (it->second.skinVbo) glDeleteBuffers(1, &it->second.skinVbo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Compiles the programs and creates the objects whose layout never changes. Mesh buffers, the
// shadow map and the font texture wait until they are first needed.
Renderer::Renderer() : m_Impl(std::make_unique<Impl>()) {
    Impl& r = *m_Impl;
    r.lit.id = CompileProgram(SceneVertex(kLitVertex, false).c_str(), kLitFragment);
    r.depth.id = CompileProgram(SceneVertex(kDepthVertex, false).c_str(), kDepthFragment);
    // The skinned programs reuse the fragment shaders of the rigid ones, so lighting is the same
    // for both kinds.
    r.litSkinned.id = CompileProgram(SceneVertex(kLitVertex, true).c_str(), kLitFragment);
    r.depthSkinned.id = CompileProgram(SceneVertex(kDepthVertex, true).c_str(), kDepthFragment);
    r.flat.id = CompileProgram(k2DVertex, k2DFragment);
    r.particles.id = CompileProgram(kParticleVertex, kParticleFragment);
    glGenBuffers(1, &r.instanceBuffer);
    glGenTextures(1, &r.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, r.whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Avoids the default mipmap filter, with which a texture of this one level could not be
    // sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &r.vao2D);
    glGenBuffers(1, &r.vbo2D);
    glGenBuffers(1, &r.ibo2D);
    // The layout is recorded once here. Refilling a buffer later keeps its name, so these pointers
    // stay valid from frame to frame.
    glBindVertexArray(r.vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo2D);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    glGenVertexArrays(1, &r.vaoGui);
    glGenBuffers(1, &r.vboGui);
    glGenBuffers(1, &r.iboGui);
    glBindVertexArray(r.vaoGui);
    glBindBuffer(GL_ARRAY_BUFFER, r.vboGui);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.iboGui);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // ImGui packs a colour into four bytes; normalising turns 0 to 255 into 0 to 1, which lets the
    // 2D program serve both vertex formats.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));

    glGenVertexArrays(1, &r.vaoParticles);
    glGenBuffers(1, &r.vboParticles);
    glBindVertexArray(r.vaoParticles);
    glBindBuffer(GL_ARRAY_BUFFER, r.vboParticles);
    const GLsizei particleStride = sizeof(ParticleQuad);
    glEnableVertexAttribArray(0);
    // Four floats from position on: the fourth is the quad's size, which the shader reads as
    // aCentre.w.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<void*>(offsetof(ParticleQuad, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<void*>(offsetof(ParticleQuad, color)));
    glEnableVertexAttribArray(2);
    // Reads two floats, the angle and the aspect that follows it.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<void*>(offsetof(ParticleQuad, angle)));
    // Each quad record feeds a whole instance; the corners come from the vertex index and need no
    // buffer.
    for (GLuint location = 0; location < 3; ++location) glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
}

// Defined here because destroying the unique_ptr requires the complete Impl, which the header does
// not have.
Renderer::~Renderer() = default;

// Zero, negative and unchanged sizes are ignored. Otherwise the old map is deleted and its names
// set to 0, so the next EnsureShadowMap builds one at the new size.
void Renderer::SetShadowMapSize(int size) {
    if (size <= 0 || size == m_Impl->shadowSize) return;
    m_Impl->shadowSize = size;
    if (m_Impl->shadowTexture) {
        glDeleteTextures(1, &m_Impl->shadowTexture);
        glDeleteFramebuffers(1, &m_Impl->shadowFramebuffer);
        m_Impl->shadowTexture = m_Impl->shadowFramebuffer = 0;
    }
}

// Stores a copy, so the caller may change or drop its list before Render draws it.
void Renderer::Submit(const DrawList2D& list) { m_Impl->lists.push_back(list); }

// Copies the quads behind those already queued, so the caller's array need not outlive the call. A
// null pointer or a zero count adds no run.
void Renderer::SubmitParticles(const ParticleQuad* quads, size_t count, ParticleShape shape) {
    if (quads == nullptr || count == 0) return;
    Impl& r = *m_Impl;
    // Recorded before the quads are appended, because the old size is where they will start:
    // submitting 10 and then 5 quads gives runs starting at 0 and 10.
    r.particleRuns.push_back({r.particleQuads.size(), count, shape});
    r.particleQuads.insert(r.particleQuads.end(), quads, quads + count);
}

// Gathers what is to be drawn, then runs the shadow pass, the colour pass, the particles and the
// 2D lists in that order. The counters restart here and RenderGui adds its share.
void Renderer::Render() {
    Impl& r = *m_Impl;
    m_DrawCalls = 0;
    m_Triangles = 0;
    // Has to come before gathering, as erasing a cache entry afterwards would leave an item with a
    // dangling pointer.
    r.DropExpired();
    const int width = Screen::Width(), height = Screen::Height();
    Camera* camera = Camera::Main();

    std::vector<DrawItem> items;
    // Starts inside out, so that any point becomes both bounds; if nothing casts a shadow, min
    // stays above max, which is tested later.
    glm::vec3 boundsMin(1e30f), boundsMax(-1e30f);
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh() || renderer->GetMesh()->indices.empty()) continue;
        glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        Material* material = renderer->GetMaterial().get();
        // Without a material the mesh is drawn lit, untextured and in opaque magenta, which makes
        // the omission easy to see.
        items.push_back({renderer, &r.Upload(renderer->GetMesh()), model,
                         material ? material->GetColor() : glm::vec4(1.f, 0.f, 1.f, 1.f), !material || material->IsLit(),
                         material ? material->GetTexture().get() : nullptr});
        // Only casters widen the bounds, which keeps the shadow map's texels on them; receivers
        // beyond its edge are treated as lit by the shader.
        if (!renderer->CastShadows()) continue;
        glm::vec3 lo, hi;
        renderer->GetMesh()->Bounds(lo, hi);
        // The three bits of c choose a corner: 5 is binary 101 and gives hi.x, lo.y, hi.z. All
        // eight are transformed because a rotation can make any of them the outermost.
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
            glm::vec3 world = glm::vec3(model * glm::vec4(corner, 1.f));
            boundsMin = glm::min(boundsMin, world);
            boundsMax = glm::max(boundsMax, world);
        }
    }
    // Skinned parts draw one by one, bent by their joints' matrices.
    std::vector<SkinnedItem> skinned;
    size_t boneSets = 0;
    for (SkinnedMeshRenderer* renderer : FindObjectsOfType<SkinnedMeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || renderer->PartCount() == 0) continue;
        if (r.bones.size() <= boneSets) r.bones.resize(boneSets + 1);
        std::vector<glm::mat4>& bones = r.bones[boneSets];
        // The counter has not moved yet, so after a failure the next renderer overwrites the same
        // set.
        if (!renderer->JointMatrices(bones)) continue;
        ++boneSets;
        for (size_t part = 0; part < renderer->PartCount(); ++part) {
            const std::shared_ptr<Mesh>& mesh = renderer->GetMesh(part);
            if (!mesh->IsSkinned() || mesh->indices.empty()) continue;
            // The counter was already raised, so the set just filled is one below it; the parts of
            // one renderer share it.
            skinned.push_back({&r.Upload(mesh), renderer->GetMaterial(part).get(), boneSets - 1, renderer->CastShadows()});
        }
        if (!renderer->CastShadows()) continue;
        // The joints bound what the skin covers, give or take the limbs' thickness.
        for (GameObject* joint : renderer->Joints()) {
            // Joint entries can be null and then add nothing to the bounds.
            if (!joint) continue;
            glm::vec3 at = joint->GetTransform().GetPosition();
            boundsMin = glm::min(boundsMin, at - glm::vec3(0.4f));
            boundsMax = glm::max(boundsMax, at + glm::vec3(0.4f));
        }
    }
    // Draws the skinned parts with a program of the skinned kind (one instance each).
    const glm::mat4 identity(1.f);
    // Expects the matching program to be in use with its camera and light uniforms set, and
    // texture unit 0 active. The shadow pass leaves out colour, texture and blending because only
    // depth is written.
    auto drawSkinned = [&](Program& program, bool shadowPass) {
        for (const SkinnedItem& item : skinned) {
            if (shadowPass && !item.castShadows) continue;
            if (!shadowPass) {
                glm::vec4 color = item.material ? item.material->GetColor() : glm::vec4(1.f, 0.f, 1.f, 1.f);
                glUniform4fv(program["uColor"], 1, glm::value_ptr(color));
                glUniform1i(program["uLit"], !item.material || item.material->IsLit() ? 1 : 0);
                Material* material = const_cast<Material*>(item.material);
                glBindTexture(GL_TEXTURE_2D, material ? r.Upload(material->GetTexture()) : r.whiteTexture);
                if (color.a < 1.f) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                } else {
                    glDisable(GL_BLEND);
                }
            }
            const std::vector<glm::mat4>& bones = r.bones[item.bones];
            // Uploads as many matrices as the renderer has joints, which must not exceed the
            // shader's MAX_JOINTS. Taking front() also requires that JointMatrices never succeeds
            // with an empty set.
            glUniformMatrix4fv(program["uBones"], GLsizei(bones.size()), GL_FALSE, glm::value_ptr(bones.front()));
            // The rigid attributes are still read for the one instance: an identity is there to read.
            r.instanceData.assign(glm::value_ptr(identity), glm::value_ptr(identity) + 16);
            // Nine zeros complete the instance's 25 floats; the skinned shaders take their normals
            // from the joint matrices and do not use these.
            r.instanceData.insert(r.instanceData.end(), 9, 0.f);
            glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.instanceData.size() * sizeof(float)), r.instanceData.data(), GL_STREAM_DRAW);
            glBindVertexArray(item.mesh->vao);
            glDrawElementsInstanced(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr, 1);
            ++m_DrawCalls;
            m_Triangles += int64_t(item.mesh->count / 3);
        }
    };
    // Items that look alike become one instanced draw: sort them next to each other. Opaque
    // before transparent, so blending sees what lies behind.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool ta = a.color.a < 1.f, tb = b.color.a < 1.f;
        // When just one is transparent, a goes first exactly if b is the transparent one.
        if (ta != tb) return tb;
        // Pointer order means nothing in itself; it only brings equal meshes together, and the
        // texture comparison below works the same way.
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lit != b.lit) return a.lit < b.lit;
        return std::tie(a.color.r, a.color.g, a.color.b, a.color.a) < std::tie(b.color.r, b.color.g, b.color.b, b.color.a);
    });
    // Fills the instance buffer from a run of items and draws it once.
    auto drawRun = [&](size_t first, size_t last, bool normals) {
        // The items from first up to last must share one mesh, as only the first one's is bound.
        // The lambda reads whatever items holds at the time of the call, which the shadow pass
        // makes use of.
        r.instanceData.clear();
        for (size_t i = first; i < last; ++i) {
            const glm::mat4& m = items[i].model;
            r.instanceData.insert(r.instanceData.end(), glm::value_ptr(m), glm::value_ptr(m) + 16);
            // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2
            // along x multiplies the normal's x by 0.5. The depth shader reads no normals, so that
            // pass writes an identity and saves the inversion.
            glm::mat3 n = normals ? glm::inverseTranspose(glm::mat3(m)) : glm::mat3(1.f);
            r.instanceData.insert(r.instanceData.end(), glm::value_ptr(n), glm::value_ptr(n) + 9);
        }
        glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.instanceData.size() * sizeof(float)), r.instanceData.data(),
                     GL_STREAM_DRAW);
        GpuMesh& mesh = *items[first].mesh;
        glBindVertexArray(mesh.vao);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, GLsizei(last - first));
        ++m_DrawCalls;
        // Counts each instance: 36 indices drawn for 10 items add 120 triangles.
        m_Triangles += int64_t(mesh.count / 3) * int64_t(last - first);
    };

    Light* light = Light::Main();
    // Without a light the direction is only a valid filler, since the light colour is then black
    // and ambient light alone remains.
    glm::vec3 lightDir = light ? glm::normalize(light->Direction()) : glm::vec3(0.f, -1.f, 0.f);
    glm::mat4 lightViewProjection(1.f);
    // The comparison of the bounds fails when no caster was found, and the pass is skipped.
    bool shadows = light && light->Shadows() && boundsMin.x <= boundsMax.x;
    // Sets the state explicitly because the previous frame ended with the 2D drawing, which turns
    // depth testing off and blending on. With culling off, both sides of a triangle are drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    if (shadows) {
        r.EnsureShadowMap();
        glm::vec3 centre = 0.5f * (boundsMin + boundsMax);
        // The radius of a sphere around the bounds, which fits the light's view whichever way it
        // points. The floor of 0.01 keeps the projection from collapsing when the bounds are a
        // single point.
        float radius = std::max(0.5f * glm::length(boundsMax - boundsMin), 0.01f);
        // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
        // uses the z axis instead.
        glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAt(centre - lightDir * radius * 2.f, centre, up);
        // The eye sits two radii from the centre, so the sphere spans distances of one to three
        // radii, with half a radius to spare at each end. For radius 10, casters lie between 10
        // and 30 and the planes at 5 and 35.
        lightViewProjection = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f) * view;
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
        glViewport(0, 0, r.shadowSize, r.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(r.depth.id);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more so on steep slopes, so that lit
        // surfaces do not speckle with their own shadow. It works together with the small bias in
        // the lit shader.
        glPolygonOffset(1.5f, 4.f);
        glUniformMatrix4fv(r.depth["uViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        // Depth only: casters of one mesh share a draw whatever their material.
        std::vector<DrawItem> casters;
        for (const DrawItem& item : items)
            if (item.renderer->CastShadows()) casters.push_back(item);
        std::stable_sort(casters.begin(), casters.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
        // drawRun indexes items, so the casters take its place for this pass.
        std::swap(items, casters);
        for (size_t first = 0; first < items.size();) {
            size_t last = first + 1;
            while (last < items.size() && items[last].mesh == items[first].mesh) ++last;
            // Only the mesh has to match here, so a run can mix colours and textures.
            drawRun(first, last, false);
            first = last;
        }
        // Brings back the full list, still in the order that the colour pass relies on.
        std::swap(items, casters);
        if (!skinned.empty()) {
            glUseProgram(r.depthSkinned.id);
            glUniformMatrix4fv(r.depthSkinned["uViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            drawSkinned(r.depthSkinned, true);
        }
        // Left on, the offset would shift the depth of the colour pass as well.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The shadow pass changed the viewport to the size of its map.
    glViewport(0, 0, width, height);
    // Without a camera the screen is cleared to opaque black, and meshes and particles are skipped
    // while the 2D lists still appear.
    glm::vec4 clear = camera ? camera->BackgroundColor() : glm::vec4(0.f, 0.f, 0.f, 1.f);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        const glm::vec3 lightColor = light ? glm::vec3(light->GetColor()) * light->Intensity() : glm::vec3(0.f);
        const glm::vec3 ambient = RenderSettings::Ambient();
        // The light, the shadow and the camera, the same for the rigid and the skinned program.
        auto useLitProgram = [&](Program& program) {
            glUseProgram(program.id);
            glUniform3fv(program["uLightDir"], 1, glm::value_ptr(lightDir));
            glUniform3fv(program["uLightColor"], 1, glm::value_ptr(lightColor));
            glUniform3fv(program["uAmbient"], 1, glm::value_ptr(ambient));
            // With shadows off the shader returns before it looks at the map or the light matrix,
            // which is then the identity.
            glUniform1i(program["uShadowOn"], shadows ? 1 : 0);
            glUniform1f(program["uShadowStrength"], light ? light->ShadowStrength() : 0.f);
            glUniform1i(program["uTexture"], 0);
            // The two samplers have different types, and GL rejects a draw in which both refer to
            // the same texture unit.
            glUniform1i(program["uShadowMap"], 1);
            glUniformMatrix4fv(program["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(program["uLightViewProjection"], 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        };
        useLitProgram(r.lit);
        glActiveTexture(GL_TEXTURE1);
        // The shadow sampler needs a depth texture bound even when nothing casts.
        r.EnsureShadowMap();
        // Bound anew each frame, since SetShadowMapSize may have replaced the texture.
        glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
        // Back to unit 0, because Upload and the binds below act on the active unit.
        glActiveTexture(GL_TEXTURE0);
        // The constant colour read by meshes whose colour attribute is disabled. It is context
        // state and not part of a vertex array, so one call covers them all.
        glVertexAttrib4f(10, 1.f, 1.f, 1.f, 1.f);
        for (size_t first = 0; first < items.size();) {
            size_t last = first + 1;
            while (last < items.size() && SameLook(items[last], items[first])) ++last;
            const DrawItem& look = items[first];
            // The first item speaks for the whole run, as SameLook has made sure that colour,
            // lighting and texture agree. Three items alike followed by a different one give the
            // runs 0 to 3 and 3 to 4, the end excluded.
            glUniform4fv(r.lit["uColor"], 1, glm::value_ptr(look.color));
            glUniform1i(r.lit["uLit"], look.lit ? 1 : 0);
            Material* material = look.renderer->GetMaterial().get();
            glBindTexture(GL_TEXTURE_2D, material ? r.Upload(material->GetTexture()) : r.whiteTexture);
            if (look.color.a < 1.f) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            drawRun(first, last, true);
            first = last;
        }

        if (!skinned.empty()) {
            // Uniform values belong to a program, so the light and camera have to be set again for
            // the skinned one.
            useLitProgram(r.litSkinned);
            drawSkinned(r.litSkinned, false);
        }

        // Particles over the meshes: depth tested so that walls hide them, blended, and not
        // writing depth so that they do not hide one another.
        if (!r.particleRuns.empty()) {
            glUseProgram(r.particles.id);
            glUniformMatrix4fv(r.particles["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
            const glm::mat4 view = camera->ViewMatrix();
            // glm indexes by column first, so these pick the first and second rows of the view
            // rotation: the camera's right and up axes in world space, along which the shader
            // spreads each quad.
            const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
            const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
            glUniform3fv(r.particles["uRight"], 1, glm::value_ptr(right));
            glUniform3fv(r.particles["uUp"], 1, glm::value_ptr(up));
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glBindVertexArray(r.vaoParticles);
            glBindBuffer(GL_ARRAY_BUFFER, r.vboParticles);
            // The quads of all runs go up together, and the loop then picks out its ranges.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.particleQuads.size() * sizeof(ParticleQuad)),
                         r.particleQuads.data(), GL_STREAM_DRAW);
            for (const ParticleRun& run : r.particleRuns) {
                glUniform1i(r.particles["uDisc"], run.shape == ParticleShape::Disc ? 1 : 0);
                // The instance attributes start at the run's first quad.
                const GLsizei stride = sizeof(ParticleQuad);
                const uintptr_t base = uintptr_t(run.first) * sizeof(ParticleQuad);
                // ES 3.0 has no draw call with a first instance, so the attribute pointers are
                // moved: a run starting at quad 10 reads from 10 * sizeof(ParticleQuad) bytes on.
                glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, position)));
                glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, color)));
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ParticleQuad, angle)));
                // Vertex indices 0 to 3 become the corners (-1,-1), (1,-1), (-1,1) and (1,1), a
                // strip of two triangles.
                glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(run.count));
                ++m_DrawCalls;
                m_Triangles += 2 * int64_t(run.count);
            }
            // Clearing obeys the depth mask too, so if it stayed off the next frame could not
            // clear its depth buffers.
            glDepthMask(GL_TRUE);
            glBindVertexArray(0);
        }
    }
    // Emptied even when there is no camera, so that undrawn particles do not pile up.
    r.particleQuads.clear();
    r.particleRuns.clear();

    // The interface lists, over the scene.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.flat.id);
    // Gives the shader the pixel size that its mapping to clip space divides by.
    glUniform2f(r.flat["uScreen"], float(width), float(height));
    glUniform1i(r.flat["uTexture"], 0);
    glBindVertexArray(r.vao2D);
    for (const DrawList2D& list : r.lists) {
        if (list.Indices().empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, r.vbo2D);
        // Each list replaces the buffers' contents, so the first index of a command counts from
        // the start of its own list.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(Vertex2D)), list.Vertices().data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo2D);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        for (const DrawCommand2D& command : list.Commands()) {
            glBindTexture(GL_TEXTURE_2D, r.Upload(command.texture));
            // A command without a texture uses the white texel, which is RGBA, so it shows its
            // plain vertex colour.
            glUniform1i(r.flat["uAlphaOnly"], command.texture && command.texture->IsAlphaOnly() ? 1 : 0);
            // GL takes the start as a byte offset: first index 6 becomes byte 24.
            glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(command.firstIndex) * sizeof(uint32_t)));
            ++m_DrawCalls;
            m_Triangles += command.indexCount / 3;
        }
    }
    // The lists last for one frame and have to be submitted again for the next.
    r.lists.clear();
    glBindVertexArray(0);
}

// Draws the ImGui output over the finished frame with the same 2D program. With no engine, layer
// or valid draw data it skips the drawing but still publishes the counters.
void Renderer::RenderGui() {
    Impl& r = *m_Impl;
    Engine* engine = Engine::Current();
    ImGuiLayer* gui = engine ? engine->GetSubsystem<ImGuiLayer>() : nullptr;
    ImDrawData* data = gui ? gui->DrawData() : nullptr;
    if (data && data->Valid && data->CmdListsCount > 0 && ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        // Built once, on the first GUI frame drawn, so fonts have to be in the atlas before then.
        if (r.fontTexture == 0) {
            unsigned char* pixels = nullptr;
            int w = 0, h = 0;
            io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
            glGenTextures(1, &r.fontTexture);
            glBindTexture(GL_TEXTURE_2D, r.fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        const int width = Screen::Width(), height = Screen::Height();
        // The GUI may be laid out at another size than the back buffer (its display size).
        float sx = data->DisplaySize.x > 0 ? width / data->DisplaySize.x : 1.f;
        float sy = data->DisplaySize.y > 0 ? height / data->DisplaySize.y : 1.f;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Each command carries its own clip rectangle, applied below as the scissor.
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(r.flat.id);
        // ImGui's vertices are in display units, so the shader divides by the display size and the
        // viewport stretches the result to the back buffer.
        glUniform2f(r.flat["uScreen"], data->DisplaySize.x > 0 ? data->DisplaySize.x : float(width),
                    data->DisplaySize.y > 0 ? data->DisplaySize.y : float(height));
        glUniform1i(r.flat["uTexture"], 0);
        glUniform1i(r.flat["uAlphaOnly"], 0);
        glBindVertexArray(r.vaoGui);
        glBindTexture(GL_TEXTURE_2D, r.fontTexture);
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            glBindBuffer(GL_ARRAY_BUFFER, r.vboGui);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data,
                         GL_STREAM_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.iboGui);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                // A command with a callback asks for custom code instead of triangles and is
                // passed over.
                if (cmd.UserCallback) continue;
                ImVec2 origin = data->DisplayPos;
                // Moves the clip rectangle to the display's origin and scales it to pixels: a
                // display 1280 wide on a 1920 wide buffer has sx = 1.5, so x = 100 becomes 150.
                float x0 = (cmd.ClipRect.x - origin.x) * sx, y0 = (cmd.ClipRect.y - origin.y) * sy;
                float x1 = (cmd.ClipRect.z - origin.x) * sx, y1 = (cmd.ClipRect.w - origin.y) * sy;
                // Nothing would be visible, and glScissor reports an error for a negative size.
                if (x1 <= x0 || y1 <= y0) continue;
                // GL measures the scissor from the bottom edge: with height 600, a rectangle from
                // y 100 to 150 starts at 450 and is 50 high.
                glScissor(GLint(x0), GLint(height - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
                glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(uintptr_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
                ++m_DrawCalls;
                m_Triangles += cmd.ElemCount / 3;
            }
        }
        // The scissor limits clears as well, so it must not outlast the GUI.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
    // Published at the end, so the last-frame figures stay complete while the next frame is being
    // counted.
    m_LastDrawCalls = m_DrawCalls;
    m_LastTriangles = m_Triangles;
}

// Blocks until GL has completed the commands issued so far.
void Renderer::Finish() const { glFinish(); }

// Reads the back buffer's size and colours from the framebuffer bound at the time, four bytes per
// pixel, and returns them with the top row first.
std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) const {
    width = Screen::Width();
    height = Screen::Height();
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = size_t(width) * 4;
    // Row y comes from row height - 1 - y: with three rows, 0 takes 2, 1 stays and 2 takes 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + ptrdiff_t(size_t(height - 1 - y) * row), row, flipped.begin() + ptrdiff_t(size_t(y) * row));
    return flipped;
}

}  // namespace runtime
