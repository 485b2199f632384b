/*
 * Checks the glTF importer from both sides: what it makes of a sound model, and how it refuses a
 * damaged one. The tests start from the same in-memory quad; a refusal case changes one detail of
 * it, packs it and compares the text of the LoadError. The last test goes the long way round
 * instead, through files on disk, the asset loader, a controller and an animator, and ends at the
 * transforms of two game objects. Expected X values have the opposite sign to the fixture's, since
 * the importer mirrors that axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "runtime/anim/AnimLibrary.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/render/GltfImport.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/Model.h"
#include "runtime/render/Texture.h"
#include "tests/runtime/render/GltfFixture.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

// Returns the LoadError's text, or an empty string when the bytes were accepted; the callers look
// for text in it, so an accepted file fails their checks. Another type of exception passes through
// and fails the test.
std::string Refusal(const std::string& path, const std::string& bytes) {
    try {
        GltfImport::Read(path, bytes);
    } catch (const LoadError& error) {
        return error.what();
    }
    return "";
}

TEST(GltfImportTest, ReadsNodesMeshSkinMaterialAndClip) {
    gltf_test::Quad quad;
    auto model = GltfImport::Read("models/Quad.glb", quad.Glb());

    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->NodePath(2), "Hips/Spine");
    // Paths leave out the top node: Spine lies under Armature and Hips, and Armature's own path is
    // empty.
    EXPECT_EQ(model->NodePath(0), "");
    // glTF is right-handed: X comes in mirrored.
    EXPECT_EQ(model->nodes[1].translation, glm::vec3(-1.f, 0.f, 0.f));

    const Model::MeshEntry* body = model->FindMesh("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->parts.size(), 1u);
    const Mesh& mesh = *body->parts[0].mesh;
    ASSERT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.positions[1], glm::vec3(-0.5f, 0.f, 0.f));
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    EXPECT_TRUE(mesh.IsSkinned());
    EXPECT_EQ(mesh.joints[2].x, 1);
    EXPECT_FLOAT_EQ(mesh.weights[2].x, 1.f);  // 2 normalised
    EXPECT_EQ(mesh.colors[1], glm::vec4(0.f, 1.f, 0.f, 1.f));
    ASSERT_EQ(mesh.normals.size(), 4u);  // made from the faces: the quad faces along Z
    // Only the axis is checked; a normal along +Z or -Z passes.
    EXPECT_NEAR(std::abs(mesh.normals[0].z), 1.f, 1e-5f);

    const Material& material = *body->parts[0].material;
    EXPECT_EQ(material.GetColor(), glm::vec4(0.5f, 1.f, 1.f, 1.f));
    auto texture = const_cast<Material&>(material).GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    // At four bytes a texel, byte 4 is the red of the second texel, the first grey one.
    EXPECT_EQ(texture->Pixels()[4], 128);

    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{1, 2}));
    // Matrix 1, column 3, row 1: the Y translation, which mirroring X leaves as it was.
    EXPECT_FLOAT_EQ(model->skins[0].inverseBind[1][3][1], -1.f);

    ASSERT_EQ(model->clips.size(), 1u);
    // Taken by value, so Prepare() runs on a copy and not on the model's own clip.
    AnimationClip clip = model->clips[0];
    clip.Prepare();
    EXPECT_EQ(clip.name, "Wave");
    EXPECT_FLOAT_EQ(clip.length, 1.f);
    // One entry for each channel, not for each bone: Spine has two, rotation at 0 and scale at 2.
    ASSERT_EQ(clip.bones.size(), 3u);
    glm::quat rotation;
    ASSERT_TRUE(AnimationClip::SampleRotation(clip.bones[0], 0.5f, rotation));
    // Halfway between no turn and 90 degrees. The angle has no sign, so the direction of the turn
    // is not checked here.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.f, 0.01f);
    EXPECT_EQ(clip.bones[0].bone, "Hips/Spine");
    glm::vec3 position;
    ASSERT_TRUE(AnimationClip::SamplePosition(clip.bones[1], 0.5f, position));
    // Halfway between the keys 1 and 3 is 2, mirrored to -2.
    EXPECT_NEAR(position.x, -2.f, 1e-5f);
    glm::vec3 scale;
    ASSERT_TRUE(AnimationClip::SampleScale(clip.bones[2], 0.99f, scale));
    EXPECT_EQ(scale, glm::vec3(1.f));  // step: held until the next key
    ASSERT_TRUE(AnimationClip::SampleScale(clip.bones[2], 1.f, scale));
    EXPECT_EQ(scale, glm::vec3(2.f));
}

struct Broken {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(gltf_test::Quad&)> breakIt;
    // A part of the expected message, not the whole of it.
    const char* reason;
};

class GltfRefusalTest : public ::testing::TestWithParam<Broken> {};

TEST_P(GltfRefusalTest, IsRefusedWithTheFileAndTheReason) {
    gltf_test::Quad quad;
    GetParam().breakIt(quad);
    std::string message = Refusal("models/Broken.glb", quad.Glb());
    // rfind() from position 0 can match only at the start, so this asks that the message begins
    // with the path.
    EXPECT_EQ(message.rfind("models/Broken.glb", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// At namespace scope, so the lambdas below can use it without a capture.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each edit leaves the rest of the quad valid, so the reason can come only from that edit.
// CountPastTheView asks for 400 positions of 12 bytes from a view of 48; Cycle hangs Armature
// under Spine, its own grandchild; RotationOfThreeNumbers points the rotation at accessor 7, the
// VEC3 translations.
INSTANTIATE_TEST_SUITE_P(
    Cases, GltfRefusalTest,
    ::testing::Values(
        Broken{"NoVersion", [](auto& q) { q.doc["asset"].erase("version"); }, "not a glTF 2.0 file"},
        Broken{"IndexPastTheEnd", [](auto& q) { q.bin[gltf_test::Quad::kIndices] = 9; }, "an index names a vertex past the end"},
        Broken{"CountPastTheView", [](auto& q) { q.doc["accessors"][0]["count"] = 400; }, "run past"},
        Broken{"ViewPastTheBuffer", [](auto& q) { q.doc["bufferViews"][0]["byteLength"] = 100000; }, "buffer"},
        Broken{"JointTheSkinLacks", [](auto& q) { q.bin[gltf_test::Quad::kJoints] = 7; }, "a joint the skin does not have"},
        Broken{"JointsWithoutWeights", [](auto& q) { q.doc["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); }, "come together"},
        Broken{"NoWeight", [](auto& q) { q.SetFloat(gltf_test::Quad::kWeights, 0.f); }, "has no weight"},
        Broken{"PositionNotANumber", [](auto& q) { q.SetFloat(gltf_test::Quad::kPositions + 4, kNaN); }, "not a number"},
        Broken{"Lines", [](auto& q) { q.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles"},
        Broken{"SparseAccessor", [](auto& q) {
                   // The accessor keeps its view and count, so the sparse block is the one
                   // difference.
                   q.doc["accessors"][0]["sparse"] = {{"count", 1}, {"indices", {{"bufferView", 3}, {"componentType", 5123}}}, {"values", {{"bufferView", 0}}}};
               }, "sparse"},
        Broken{"ChildOutOfRange", [](auto& q) { q.doc["nodes"][2]["children"] = {17}; }, "node"},
        Broken{"Cycle", [](auto& q) { q.doc["nodes"][2]["children"] = {0}; }, "own ancestor"},
        Broken{"TwoParents", [](auto& q) { q.doc["nodes"][3]["children"] = {2}; }, "two parents"},
        Broken{"SiblingsOfOneName", [](auto& q) { q.doc["nodes"][3]["name"] = "Armature"; }, "two nodes under one parent"},
        Broken{"FewInverseBinds", [](auto& q) { q.doc["accessors"][4]["count"] = 1; }, "fewer inverse bind matrices"},
        Broken{"CubicSpline", [](auto& q) { q.doc["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }, "CUBICSPLINE"},
        Broken{"KeysOutOfOrder", [](auto& q) { q.SetFloat(gltf_test::Quad::kTimes, 2.f); }, "in order"},
        Broken{"RotationOfThreeNumbers", [](auto& q) { q.doc["animations"][0]["samplers"][0]["output"] = 7; }, "expected 4 numbers"},
        Broken{"ChannelWithoutNode", [](auto& q) { q.doc["animations"][0]["channels"][0]["target"]["node"] = 40; }, "names no node"},
        Broken{"ImageNotAnImage", [](auto& q) { q.bin[gltf_test::Quad::kImage + 1] = 'X'; }, "image 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GltfImportTest, TruncatedAndForeignBytesAreRefused) {
    gltf_test::Quad quad;
    std::string glb = quad.Glb();
    // Half a file, the 12-byte header with a chunk header and 10 bytes of JSON, JSON text that
    // breaks off, and nothing at all: the four share one message.
    for (const std::string& bytes : {glb.substr(0, glb.size() / 2), glb.substr(0, 30), std::string("{\"asset\":"), std::string()}) {
        std::string message = Refusal("models/Cut.glb", bytes);
        EXPECT_NE(message.find("models/Cut.glb: not a glTF 2.0 file"), std::string::npos) << message;
    }
}

// A .gltf text file with its buffer beside it, read through the asset source; a controller takes
// the model's clips and an animator plays one on the bones of the same names.
TEST(GltfImportTest, LoadsThroughTheAssetsAndFeedsTheAnimator) {
    testing_support::TempDir assets;
    gltf_test::Quad quad;
    // A buffer without a uri means the binary chunk of a .glb; a text file has none and must name
    // its buffer.
    quad.doc["buffers"][0]["uri"] = "Quad.bin";
    // The whole entry is replaced, so that the image no longer names a buffer view as well.
    quad.doc["images"][0] = {{"uri", "Cloth.png"}};
    assets.Write("models/Quad.gltf", quad.doc.dump());
    assets.Write("models/Quad.bin", quad.bin);
    assets.Write("models/Cloth.png", quad.bin.substr(gltf_test::Quad::kImage));
    assets.Write("anim/Quad.json", R"({"type": "AnimatorController", "clipsFrom": "models/Quad.gltf",
        "states": [{"name": "Waving", "clip": "Wave"}]})");
    // Quad.gltf is already written, so this change reaches only Outside.gltf.
    quad.doc["buffers"][0]["uri"] = "../outside.bin";
    assets.Write("models/Outside.gltf", quad.doc.dump());
    testing_support::TestEngine engine;
    GltfImport::RegisterFileTypes();
    RegisterAnimLibrary();
    FileSystem::SetAssetsRoot(assets.Path().string());
    Assets::Clear();

    auto model = Assets::Load<Model>("models/Quad.gltf");
    EXPECT_EQ(model->GetName(), "Quad");
    EXPECT_EQ(model->FindMesh("")->parts[0].material->GetTexture()->Height(), 2);
    try {
        Assets::Load("models/Outside.gltf");
        ADD_FAILURE() << "a buffer outside the assets was read";
    } catch (const LoadError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("models/Outside.gltf", 0), 0u) << error.what();
    }

    // The animator sits on the root and the clip's bone paths start below it, so the children must
    // form Hips/Spine; the root's own name is in no path.
    auto root = GameObject::Create("Quad");
    auto hips = GameObject::Create("Hips");
    hips->SetParent(root.get());
    auto spine = GameObject::Create("Spine");
    spine->SetParent(hips.get());
    auto animator = root->AddComponent<Animator>();
    animator->SetController(Assets::Load<AnimatorController>("anim/Quad.json"));
    engine.Load({root});
    // The same halfway values as in the first test, now seen on the transforms.
    animator->Evaluate(0.5f);
    EXPECT_NEAR(hips->GetTransform().GetLocalPosition().x, -2.f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(spine->GetTransform().GetLocalRotation())), 45.f, 0.1f);
}

}  // namespace
