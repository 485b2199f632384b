/*
 * Turns the bytes of a glTF file, text or binary, into a Model of meshes, materials, nodes, skins
 * and animation clips. The library parses the container while the callbacks here supply external
 * files and decoded images; the Read functions then check the parsed data and copy it out through
 * one shared Reader. Coordinates are mirrored in X as they are copied, so positions, rotations and
 * bind matrices must all pass through Mirror to stay in step. Meshes come first, then nodes, skins
 * and clips, because the later steps look things up in what the earlier ones stored. A problem
 * ends the import through Fail, so no half-read model is returned.
 */
#include "runtime/render/GltfImport.h"

// The library's own image and file readers stay out: images are decoded with our stb, files come
// through the asset source.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
// Its file writers are compiled even without file access and need the streams.
#include <fstream>
#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <set>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Model.h"
#include "runtime/render/Texture.h"

namespace runtime {

namespace {

// Larger images would not fit the asset budget anyway; refusing them bounds what a bad file costs.
constexpr int kMaxImageSide = 4096;

// glTF is right-handed, the engine left-handed (X right, Y up, Z forward): X is mirrored.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps a rotation's x part and flips y and z. A turn of +90 degrees about Y, (w
// 0.707, y 0.707), takes +Z to +X; mirrored it becomes y -0.707, which takes +Z to -X.
glm::quat Mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }
// The mirror is its own inverse, so s * m * s is the same transform expressed in mirrored axes: a
// mirrored point put through it gives the mirror image of the original result.
glm::mat4 Mirror(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f));
    return s * m * s;
}

// Checked access to the parsed file. It keeps a reference, so the tinygltf model must outlive it,
// and the path serves only the error messages.
struct Reader {
    const tinygltf::Model& gltf;
    std::string path;

    // Does not return, so each check that calls it is a precondition the lines after it can rely
    // on.
    [[noreturn]] void Fail(const std::string& problem) const { LoadContext{path, "", "", ""}.Fail(problem); }

    // The elements of an accessor as floats (normalised integers are scaled to 0..1), `width`
    // numbers each; refuses types, sizes and ranges that do not fit.
    std::vector<float> Floats(int index, int width, const char* what) const {
        std::vector<float> out;
        Read(index, width, what, true, [&](const unsigned char* p, int componentType) {
            for (int c = 0; c < width; ++c) out.push_back(Component(p, componentType, c, true));
        });
        return out;
    }

    // The elements of an accessor as unsigned integers (indices, joints).
    std::vector<uint32_t> Integers(int index, int width, const char* what) const {
        std::vector<uint32_t> out;
        Read(index, width, what, false, [&](const unsigned char* p, int componentType) {
            for (int c = 0; c < width; ++c) out.push_back(uint32_t(Component(p, componentType, c, false)));
        });
        return out;
    }

    size_t Count(int index) const { return gltf.accessors[size_t(index)].count; }

    // The common path behind Floats and Integers: follows accessor, buffer view and buffer, checks
    // each link, then hands `each` a pointer to the start of every element in order. The bounds
    // are proved once before the loop, so the callbacks read without checks of their own.
    template <class Each>
    void Read(int index, int width, const char* what, bool asFloat, Each each) const {
        const std::string name = std::string(what) + " (accessor " + std::to_string(index) + ")";
        if (index < 0 || size_t(index) >= gltf.accessors.size()) Fail(name + ": no such accessor");
        const tinygltf::Accessor& accessor = gltf.accessors[size_t(index)];
        if (accessor.sparse.isSparse) Fail(name + ": sparse accessors are not read");
        int components = tinygltf::GetNumComponentsInType(uint32_t(accessor.type));
        if (components != width) Fail(name + ": expected " + std::to_string(width) + " numbers per element");
        int ct = accessor.componentType;
        // Bytes and shorts pass in both modes; floats are taken only where floats are wanted, and
        // 32-bit integers only where integers are.
        bool fits = ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                    (asFloat ? ct == TINYGLTF_COMPONENT_TYPE_FLOAT : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        if (!fits) Fail(name + ": unexpected component type");
        if (asFloat && ct != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor.normalized) Fail(name + ": integers must be normalised");
        if (accessor.bufferView < 0 || size_t(accessor.bufferView) >= gltf.bufferViews.size()) Fail(name + ": no buffer view");
        const tinygltf::BufferView& view = gltf.bufferViews[size_t(accessor.bufferView)];
        if (view.buffer < 0 || size_t(view.buffer) >= gltf.buffers.size()) Fail(name + ": no buffer");
        const std::vector<unsigned char>& data = gltf.buffers[size_t(view.buffer)].data;
        const size_t element = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(ct))) * size_t(width);
        // A stride of zero means the elements are packed tightly. Three floats take 12 bytes, so
        // interleaved data with a stride of 32 puts element 2 at start + 64.
        const size_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) Fail(name + ": the stride is shorter than an element");
        const size_t start = view.byteOffset + accessor.byteOffset;
        // Comparing with what is left after the offset, instead of adding offset and length, keeps
        // huge values from wrapping around. The first test has to come first, or the subtraction
        // itself would wrap.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            Fail(name + ": the buffer view runs past its buffer");
        // Has to precede the next check, where count - 1 would wrap for an empty accessor.
        if (accessor.count == 0) return;
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes
        // with a stride of 16 need 2 * 16 + 12 = 44 bytes. Bounding count by the view's length
        // first keeps the product small.
        if (accessor.count > view.byteLength || accessor.byteOffset > view.byteLength ||
            (accessor.count - 1) * stride + element > view.byteLength - accessor.byteOffset)
            Fail(name + ": the elements run past the buffer view");
        for (size_t i = 0; i < accessor.count; ++i) each(data.data() + start + i * stride, ct);
    }

    // Reads number c of the element at p. Values wider than a byte are copied with memcpy because
    // the file does not guarantee an aligned address. The default case is float, the one type left
    // after the checks in Read.
    static float Component(const unsigned char* p, int componentType, int c, bool normalise) {
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalise ? p[c] / 255.f : float(p[c]);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                return normalise ? v / 65535.f : float(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p + 4 * c, 4);
                return float(v);
            }
            default: {
                float v;
                std::memcpy(&v, p + 4 * c, 4);
                return v;
            }
        }
    }
};

// True for an empty list too. It keeps infinities and NaN from the file out of later sums and
// normalisations.
bool AllFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// A negative index means the material has no texture and gives null; an index past the end is an
// error. Each call builds a new Texture, so two materials naming the same glTF texture get one
// each.
std::shared_ptr<Texture> ReadTexture(const Reader& r, int textureIndex) {
    if (textureIndex < 0) return nullptr;
    if (size_t(textureIndex) >= r.gltf.textures.size()) r.Fail("texture " + std::to_string(textureIndex) + ": no such texture");
    int source = r.gltf.textures[size_t(textureIndex)].source;
    if (source < 0 || size_t(source) >= r.gltf.images.size()) r.Fail("texture " + std::to_string(textureIndex) + ": no image");
    const tinygltf::Image& image = r.gltf.images[size_t(source)];
    // The layout DecodeImage leaves behind: four channels of 8 bits, with exactly width * height *
    // 4 bytes, so a 2 x 2 image must hold 16.
    if (image.component != 4 || image.bits != 8 || image.image.size() != size_t(image.width) * size_t(image.height) * 4)
        r.Fail("image " + std::to_string(source) + ": not decoded");
    return std::make_shared<Texture>(image.width, image.height, image.image);
}

// Starts from opaque white, which is also the result for a primitive without a material. Of the
// metallic-roughness values only the base colour factor and its texture are used.
std::shared_ptr<Material> ReadMaterial(const Reader& r, int index) {
    auto material = std::make_shared<Material>(glm::vec4(1.f));
    if (index < 0) return material;
    if (size_t(index) >= r.gltf.materials.size()) r.Fail("material " + std::to_string(index) + ": no such material");
    const tinygltf::Material& source = r.gltf.materials[size_t(index)];
    const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4) material->SetColor(glm::vec4(float(factor[0]), float(factor[1]), float(factor[2]), float(factor[3])));
    material->SetName(source.name);
    // The extension counts by its presence alone; its content is not looked at.
    material->SetLit(source.extensions.find("KHR_materials_unlit") == source.extensions.end());
    if (auto texture = ReadTexture(r, source.pbrMetallicRoughness.baseColorTexture.index)) material->SetTexture(texture);
    return material;
}

// Builds one mesh from a primitive. POSITION is required and its count n rules the rest: the other
// attributes must have n elements, and the indices must stay below n. Normals, texture
// coordinates, colours and skin data are optional, and `where` names the primitive in errors.
std::shared_ptr<Mesh> ReadPrimitive(const Reader& r, const tinygltf::Primitive& primitive, const std::string& where) {
    // A mode of -1 is one the file left out, and glTF's default is triangles.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) r.Fail(where + ": only triangles are drawn");
    auto attribute = [&](const char* name) {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    };
    auto mesh = std::make_shared<Mesh>();
    int position = attribute("POSITION");
    if (position < 0) r.Fail(where + ": no POSITION");
    std::vector<float> p = r.Floats(position, 3, "POSITION");
    if (!AllFinite(p)) r.Fail(where + ": a position is not a number");
    const size_t n = p.size() / 3;
    for (size_t i = 0; i < n; ++i) mesh->positions.push_back(Mirror(glm::vec3(p[3 * i], p[3 * i + 1], p[3 * i + 2])));
    auto sameCount = [&](int accessor, const char* name) {
        if (r.Count(accessor) != n) r.Fail(where + ": " + name + " has another count than POSITION");
    };
    if (int normal = attribute("NORMAL"); normal >= 0) {
        std::vector<float> v = r.Floats(normal, 3, "NORMAL");
        sameCount(normal, "NORMAL");
        for (size_t i = 0; i < n; ++i) mesh->normals.push_back(Mirror(glm::vec3(v[3 * i], v[3 * i + 1], v[3 * i + 2])));
    }
    if (int uv = attribute("TEXCOORD_0"); uv >= 0) {
        std::vector<float> v = r.Floats(uv, 2, "TEXCOORD_0");
        sameCount(uv, "TEXCOORD_0");
        for (size_t i = 0; i < n; ++i) mesh->uvs.emplace_back(v[2 * i], v[2 * i + 1]);
    }
    if (int color = attribute("COLOR_0"); color >= 0) {
        sameCount(color, "COLOR_0");
        int width = tinygltf::GetNumComponentsInType(uint32_t(r.gltf.accessors[size_t(color)].type)) == 3 ? 3 : 4;
        std::vector<float> v = r.Floats(color, width, "COLOR_0");
        // Colours without alpha are made opaque.
        for (size_t i = 0; i < n; ++i)
            mesh->colors.emplace_back(v[width * i], v[width * i + 1], v[width * i + 2], width == 4 ? v[width * i + 3] : 1.f);
    }
    int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
    // Neither is of use alone: a weight needs the joint it belongs to. The comparison is true when
    // exactly one of them is present.
    if ((joints < 0) != (weights < 0)) r.Fail(where + ": JOINTS_0 and WEIGHTS_0 come together");
    if (joints >= 0) {
        sameCount(joints, "JOINTS_0");
        sameCount(weights, "WEIGHTS_0");
        std::vector<uint32_t> j = r.Integers(joints, 4, "JOINTS_0");
        std::vector<float> w = r.Floats(weights, 4, "WEIGHTS_0");
        if (!AllFinite(w)) r.Fail(where + ": a weight is not a number");
        for (size_t i = 0; i < n; ++i) {
            glm::vec4 weight(w[4 * i], w[4 * i + 1], w[4 * i + 2], w[4 * i + 3]);
            float sum = weight.x + weight.y + weight.z + weight.w;
            // The weights are divided by their sum so that they add up to one: 0.6, 0.2, 0, 0 sums
            // to 0.8 and becomes 0.75, 0.25, 0, 0. A sum of zero would divide by zero, so it is
            // refused.
            if (!(sum > 0.f)) r.Fail(where + ": vertex " + std::to_string(i) + " has no weight");
            mesh->weights.push_back(weight / sum);
            glm::u16vec4 joint;
            for (int c = 0; c < 4; ++c) {
                // The mesh stores joints as 16-bit numbers; a larger index would be cut down
                // silently to another joint. Whether the joint exists is checked in ReadSkins,
                // since the skin is not known here.
                if (j[4 * i + size_t(c)] > 0xffff) r.Fail(where + ": a joint index is out of range");
                joint[c] = uint16_t(j[4 * i + size_t(c)]);
            }
            mesh->joints.push_back(joint);
        }
    }
    if (primitive.indices >= 0) {
        mesh->indices = r.Integers(primitive.indices, 1, "indices");
    } else {
        // Without indices the vertices are used in file order, three to a triangle, so the code
        // below handles both kinds alike.
        for (uint32_t i = 0; i < n; ++i) mesh->indices.push_back(i);
    }
    if (mesh->indices.size() % 3 != 0) r.Fail(where + ": the index count is not a multiple of three");
    // Must come before the normals are built, because that loop uses the indices to address
    // positions and normals directly.
    for (uint32_t index : mesh->indices)
        if (index >= n) r.Fail(where + ": an index names a vertex past the end");
    // Mirroring X turns the triangles inside out; their winding is turned back.
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    if (mesh->normals.empty()) {
        mesh->normals.assign(n, glm::vec3(0.f));
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const glm::vec3& a = mesh->positions[mesh->indices[t]];
            const glm::vec3& b = mesh->positions[mesh->indices[t + 1]];
            const glm::vec3& c = mesh->positions[mesh->indices[t + 2]];
            glm::vec3 face = glm::cross(c - a, b - a);
            for (int k = 0; k < 3; ++k) mesh->normals[mesh->indices[t + size_t(k)]] += face;
        }
        for (glm::vec3& normal : mesh->normals) {
            // A vertex that no triangle uses, or only triangles without area, has a zero sum; it
            // gets a normal pointing up instead of a division by zero.
            float length = glm::length(normal);
            normal = length > 0.f ? normal / length : glm::vec3(0.f, 1.f, 0.f);
        }
    }
    return mesh;
}

// Fills the nodes under their glTF indices, so meshes, skins and channels can keep naming them by
// number. Parents are set in a second pass, since a child may be listed before or after its
// parent, and the tree is then checked for cycles and for names that clash.
void ReadNodes(const Reader& r, Model& model) {
    const auto& nodes = r.gltf.nodes;
    model.nodes.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const tinygltf::Node& source = nodes[i];
        Model::Node& node = model.nodes[i];
        const std::string where = "node " + std::to_string(i);
        node.name = source.name.empty() ? "Node" + std::to_string(i) : source.name;
        if (node.name.find('/') != std::string::npos) r.Fail(where + " '" + node.name + "': a name with '/' cannot be a bone path");
        if (source.matrix.size() == 16) {
            glm::mat4 m;
            // glTF and glm both store matrices column by column, so the 16 numbers are copied
            // straight across.
            for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = float(source.matrix[size_t(k)]);
            glm::vec3 skew;
            glm::vec4 perspective;
            // The node keeps translation, rotation and scale apart, so a matrix has to be split
            // into them; the skew and perspective that come out are dropped.
            if (!glm::decompose(m, node.scale, node.rotation, node.translation, skew, perspective))
                r.Fail(where + ": the matrix is not a transform");
        } else {
            if (source.translation.size() == 3)
                node.translation = glm::vec3(float(source.translation[0]), float(source.translation[1]), float(source.translation[2]));
            // The file lists a quaternion as x, y, z, w, while this constructor takes w first.
            if (source.rotation.size() == 4)
                node.rotation = glm::quat(float(source.rotation[3]), float(source.rotation[0]), float(source.rotation[1]),
                                          float(source.rotation[2]));
            if (source.scale.size() == 3)
                node.scale = glm::vec3(float(source.scale[0]), float(source.scale[1]), float(source.scale[2]));
        }
        // Both ways of giving the transform meet here, so the mirroring happens once. Scale is
        // left alone: scaling along the axes is the same on either side of the mirror.
        node.translation = Mirror(node.translation);
        node.rotation = Mirror(node.rotation);
        const glm::vec3& t = node.translation;
        const glm::vec3& s = node.scale;
        const glm::quat& q = node.rotation;
        // One NaN or infinity among the ten values makes the sum non-finite, so a single test
        // covers them.
        if (!std::isfinite(t.x + t.y + t.z + s.x + s.y + s.z + q.x + q.y + q.z + q.w)) r.Fail(where + ": a transform value is not a number");
        // A quaternion this short has no usable direction, and normalising it would divide by
        // almost zero. Other lengths are accepted and brought to one below.
        if (glm::length(q) < 1e-6f) r.Fail(where + ": the rotation is not a unit quaternion");
        node.rotation = glm::normalize(q);
        if (source.mesh >= int(r.gltf.meshes.size())) r.Fail(where + ": no such mesh");
        if (source.skin >= int(r.gltf.skins.size())) r.Fail(where + ": no such skin");
        // Negative numbers mean no mesh or no skin and are stored uniformly as -1.
        node.mesh = std::max(source.mesh, -1);
        node.skin = std::max(source.skin, -1);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int child : nodes[i].children) {
            if (child < 0 || size_t(child) >= nodes.size()) r.Fail("node " + std::to_string(i) + ": no such child node");
            // A parent already set means a second node, or the same children list a second time,
            // names this child. A node listing itself is caught here as well.
            if (model.nodes[size_t(child)].parent >= 0 || size_t(child) == i)
                r.Fail("node " + std::to_string(child) + " has two parents");
            model.nodes[size_t(child)].parent = int(i);
        }
    // With one parent each, a node that cannot reach a top-level node is in a cycle.
    for (size_t i = 0; i < nodes.size(); ++i) {
        size_t steps = 0;
        // A walk up a proper tree visits each node at most once. With 3 nodes the longest chain
        // takes 3 steps, so a fourth proves that the walk is going round in a circle.
        for (int n = int(i); n >= 0; n = model.nodes[size_t(n)].parent)
            if (++steps > nodes.size()) r.Fail("node " + std::to_string(i) + " is its own ancestor");
    }
    // Bones are found by path: siblings need names of their own.
    std::set<std::pair<int, std::string>> seen;
    // Top-level nodes share the parent -1, so their names must differ from each other too. The
    // same name under different parents is fine, as the paths differ.
    for (const Model::Node& node : model.nodes)
        if (!seen.insert({node.parent, node.name}).second) r.Fail("two nodes under one parent are named '" + node.name + "'");
}

// Needs the meshes and nodes already in the model: joints are checked against the nodes, and the
// second half checks each skinned node's mesh against its skin.
void ReadSkins(const Reader& r, Model& model) {
    for (size_t i = 0; i < r.gltf.skins.size(); ++i) {
        const tinygltf::Skin& source = r.gltf.skins[i];
        const std::string where = "skin " + std::to_string(i);
        Model::Skin skin;
        skin.name = source.name;
        if (source.joints.empty()) r.Fail(where + ": no joints");
        for (int joint : source.joints) {
            if (joint < 0 || size_t(joint) >= model.nodes.size()) r.Fail(where + ": a joint names no node");
            // The order is kept because the joint numbers in the vertices are positions in this
            // list, not node indices.
            skin.joints.push_back(joint);
        }
        if (source.inverseBindMatrices >= 0) {
            std::vector<float> m = r.Floats(source.inverseBindMatrices, 16, "inverseBindMatrices");
            // Surplus matrices are tolerated and ignored; joint j takes the 16 numbers from 16 * j
            // on.
            if (m.size() / 16 < skin.joints.size()) r.Fail(where + ": fewer inverse bind matrices than joints");
            if (!AllFinite(m)) r.Fail(where + ": an inverse bind matrix is not a number");
            for (size_t j = 0; j < skin.joints.size(); ++j) skin.inverseBind.push_back(Mirror(glm::make_mat4(&m[16 * j])));
        } else {
            // With no matrices in the file, each joint gets the identity, so both lists keep the
            // same length.
            skin.inverseBind.assign(skin.joints.size(), glm::mat4(1.f));
        }
        model.skins.push_back(std::move(skin));
    }
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const Model::Node& node = model.nodes[i];
        // Mesh and skin meet only at a node, and one mesh may be used by nodes with different
        // skins, so the joint numbers are checked for each node that has both.
        if (node.skin < 0 || node.mesh < 0) continue;
        const size_t joints = model.skins[size_t(node.skin)].joints.size();
        for (const Model::Part& part : model.meshes[size_t(node.mesh)].parts) {
            if (!part.mesh->IsSkinned()) r.Fail("node " + std::to_string(i) + ": a skinned mesh needs JOINTS_0 and WEIGHTS_0");
            // A skin of 20 joints allows 0 to 19. All four numbers of a vertex are checked, even
            // those whose weight is zero.
            for (const glm::u16vec4& j : part.mesh->joints)
                if (j.x >= joints || j.y >= joints || j.z >= joints || j.w >= joints)
                    r.Fail("node " + std::to_string(i) + ": a vertex names a joint the skin does not have");
        }
    }
}

// Turns each animation into a clip with one curve per channel. It runs after ReadNodes because the
// curves name their bones by NodePath, which depends on names and parents being final.
void ReadClips(const Reader& r, Model& model) {
    for (size_t a = 0; a < r.gltf.animations.size(); ++a) {
        const tinygltf::Animation& source = r.gltf.animations[a];
        const std::string where = "animation " + std::to_string(a) + " '" + source.name + "'";
        AnimationClip clip;
        clip.name = source.name.empty() ? "Clip" + std::to_string(a) : source.name;
        // Made-up names take part as well: an animation really called "Clip1" clashes with an
        // unnamed second one.
        for (const AnimationClip& other : model.clips)
            if (other.name == clip.name) r.Fail(where + ": another animation has that name");
        // The loop flag is read from the animation's extras; if it is missing or not a boolean,
        // the clip keeps its default.
        if (source.extras.IsObject() && source.extras.Has("loop") && source.extras.Get("loop").IsBool())
            clip.loop = source.extras.Get("loop").Get<bool>();
        float end = 0.f;
        for (const tinygltf::AnimationChannel& channel : source.channels) {
            if (channel.target_path == "weights") continue;  // morph targets are not drawn
            if (channel.target_node < 0 || size_t(channel.target_node) >= model.nodes.size()) r.Fail(where + ": a channel names no node");
            if (channel.sampler < 0 || size_t(channel.sampler) >= source.samplers.size()) r.Fail(where + ": a channel names no sampler");
            const tinygltf::AnimationSampler& sampler = source.samplers[size_t(channel.sampler)];
            if (sampler.interpolation != "LINEAR" && sampler.interpolation != "STEP")
                r.Fail(where + ": interpolation '" + sampler.interpolation + "' is not read (linear and step are)");
            std::vector<float> times = r.Floats(sampler.input, 1, "animation input");
            if (times.empty()) r.Fail(where + ": a sampler has no keys");
            // Equal neighbouring times are allowed, falling ones are not. The order also makes the
            // last key the latest, which the clip length below relies on.
            for (size_t k = 0; k < times.size(); ++k)
                if (!std::isfinite(times[k]) || times[k] < 0.f || (k > 0 && times[k] < times[k - 1]))
                    r.Fail(where + ": key times must be numbers from 0 up, in order");
            // The clip lasts as long as its longest channel: channels ending at 0.5 and 1.2
            // seconds give 1.2.
            end = std::max(end, times.back());
            AnimationClip::Curve curve;
            curve.bone = model.NodePath(channel.target_node);
            curve.step = sampler.interpolation == "STEP";
            const bool rotation = channel.target_path == "rotation";
            if (!rotation && channel.target_path != "translation" && channel.target_path != "scale")
                r.Fail(where + ": unknown target path '" + channel.target_path + "'");
            const int width = rotation ? 4 : 3;
            std::vector<float> values = r.Floats(sampler.output, width, "animation output");
            // Linear and step samplers carry one value per key, so 5 rotation keys need 5 * 4 = 20
            // numbers. The loops below index the values by key and depend on this.
            if (values.size() != times.size() * size_t(width)) r.Fail(where + ": a sampler has as many values as keys");
            if (!AllFinite(values)) r.Fail(where + ": a key value is not a number");
            if (rotation) {
                std::vector<glm::quat> quats;
                for (size_t k = 0; k < times.size(); ++k) {
                    // Again x, y, z, w in the file and w first in the constructor.
                    glm::quat q(values[4 * k + 3], values[4 * k], values[4 * k + 1], values[4 * k + 2]);
                    if (glm::length(q) < 1e-6f) r.Fail(where + ": a rotation key is not a unit quaternion");
                    quats.push_back(Mirror(glm::normalize(q)));
                }
                curve.SetRotationQuats(times, std::move(quats));
            } else {
                auto& keys = channel.target_path == "translation" ? curve.position : curve.scale;
                for (size_t k = 0; k < times.size(); ++k) {
                    AnimationClip::Key key;
                    key.time = times[k];
                    key.value = glm::vec3(values[3 * k], values[3 * k + 1], values[3 * k + 2]);
                    // Only translations are mirrored, as for the nodes; a scale key is stored as
                    // it stands.
                    if (channel.target_path == "translation") key.value = Mirror(key.value);
                    keys.push_back(key);
                }
            }
            // Channels are not merged: a bone with both a translation and a rotation channel gets
            // two curves with the same path.
            clip.bones.push_back(std::move(curve));
        }
        // A single pose still needs a length to play.
        clip.length = std::max(end, 1.f / 30.f);
        model.clips.push_back(std::move(clip));
    }
}

// Called by the loader for each image it has bytes for. The size is taken from the image header
// and checked before the pixels are decoded, so an oversized image is refused before its memory is
// allocated. On failure the message goes to err and the image is left as it was.
bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        *err = "image " + std::to_string(index) + ": " + stbi_failure_reason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        *err = "image " + std::to_string(index) + ": larger than " + std::to_string(kMaxImageSide) + " texels a side";
        return false;
    }
    // The last argument asks for four channels whatever the file has; `channels` still reports the
    // file's own count, which is why the image is given a fixed 4 below.
    stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!data) {
        *err = "image " + std::to_string(index) + ": " + stbi_failure_reason();
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied because stb owns its buffer, which is freed right after.
    image->image.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

bool AssetExists(const std::string& path, void*) { return FileSystem::AssetExists(path); }
// The loader's hook for expanding paths; asset paths are used as they are.
std::string SamePath(const std::string& path, void*) { return path; }
// The way in for buffers and images kept in separate files. The message is appended, so text
// already in err survives.
bool ReadAssetFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
    std::optional<std::string> bytes = FileSystem::ReadAsset(path);
    if (!bytes) {
        if (err) *err += "'" + path + "' not found in the assets";
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}
// Fills the writer's place in the callback table and refuses each call.
bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are not written";
    return false;
}

}  // namespace

// Parses the bytes, then builds the model in dependency order. The result owns copies of what it
// needs, so the parsed file can be dropped on return.
std::shared_ptr<Model> GltfImport::Read(const std::string& path, const std::string& bytes) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(DecodeImage, nullptr);
    loader.SetFsCallbacks({AssetExists, SamePath, ReadAssetFile, WriteNothing, nullptr});
    tinygltf::Model gltf;
    std::string error, warning;
    const size_t slash = path.find_last_of('/');
    // Files the model refers to are looked up relative to its own folder: for "models/hero.gltf"
    // that is "models".
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    // The leading four bytes decide between binary and text, not the file's extension.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    // The loader takes the length as an unsigned int; a longer file would have its length cut off
    // in the casts below.
    if (bytes.size() > 0xffffffffu) LoadContext{path, "", "", ""}.Fail("the file is too large");
    bool ok = binary ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                   unsigned(bytes.size()), folder)
                     : loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(), unsigned(bytes.size()), folder);
    if (!ok) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        LoadContext{path, "", "", ""}.Fail("not a glTF 2.0 file: " + (error.empty() ? std::string("unreadable") : error));
    }
    Reader r{gltf, path};
    auto model = std::make_shared<Model>();
    // Materials are shared by index, so primitives with the same material point to one object.
    // Primitives without a material use the key -1 and share one white material.
    std::map<int, std::shared_ptr<Material>> materials;
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        Model::MeshEntry entry;
        entry.name = gltf.meshes[m].name.empty() ? "Mesh" + std::to_string(m) : gltf.meshes[m].name;
        for (size_t p = 0; p < gltf.meshes[m].primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = gltf.meshes[m].primitives[p];
            Model::Part part;
            part.mesh = ReadPrimitive(r, primitive, "mesh '" + entry.name + "', primitive " + std::to_string(p));
            // The lookup inserts a null entry the first time an index is seen, and the reference
            // lets the next line fill it in place.
            auto& material = materials[primitive.material];
            if (!material) material = ReadMaterial(r, primitive.material);
            part.material = material;
            entry.parts.push_back(std::move(part));
        }
        model->meshes.push_back(std::move(entry));
    }
    // The order matters: skins are checked against both nodes and meshes, and clips need the
    // finished node paths.
    ReadNodes(r, *model);
    ReadSkins(r, *model);
    ReadClips(r, *model);
    return model;
}

void GltfImport::RegisterFileTypes() {
    // Both extensions use the same reader, since Read tells the two forms apart by their content.
    for (const char* extension : {".glb", ".gltf"}) Assets::RegisterFileType(extension, [](const std::string& path, const std::string& bytes) {
        return std::static_pointer_cast<Asset>(GltfImport::Read(path, bytes));
    });
}

}  // namespace runtime
