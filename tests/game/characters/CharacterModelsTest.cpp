#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameLibrary.h"
#include "runtime/anim/AnimationClip.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/Model.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

// The shipped runner's body: the model's skin is bound to the ragdoll's bodies (one joint per body,
// no object added), its rest pose matches theirs, and the model's clips animate those bones. (The
// enemy, which needs a level around it, is checked in EnemyTest.)
TEST(CharacterModels, SkinFollowsTheRagdollBonesAndTheModelsClipsFitThem) {
    testing_support::TestEngine engine;
    RegisterGameLibrary();
    auto source = runtime::Assets::LoadTemplate("templates/gameplay/RunnerBody.json");
    auto character = runtime::Instantiate(*source);
    engine.Load({character});
    auto* skin = character->GetComponentInChildren<runtime::SkinnedMeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    ASSERT_GT(skin->PartCount(), 0u);
    std::vector<runtime::GameObject*> joints = skin->Joints();
    size_t bodies = 0;
    for (runtime::Rigidbody* body : character->GetComponentsInChildren<runtime::Rigidbody>(true)) {
        ++bodies;
        EXPECT_NE(std::find(joints.begin(), joints.end(), &body->GetGameObject()), joints.end()) << body->GetGameObject().GetName();
    }
    EXPECT_EQ(joints.size(), bodies);
    // At rest each joint's skinning matrix is the character's own placement: the model was
    // built on the same bones.
    std::vector<glm::mat4> matrices;
    ASSERT_TRUE(skin->JointMatrices(matrices));
    const glm::mat4& placement = skin->GetTransform().LocalToWorldMatrix();
    for (const glm::mat4& m : matrices)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], placement[c][r], 1e-4f);

    // The model carries the clips an animator asset can take with "clipsFrom", on the same bones.
    const auto& clips = skin->GetModel()->clips;
    for (const char* clip : {"Idle", "Run", "Victory", "Fall"})
        EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const runtime::AnimationClip& c) { return c.name == clip; })) << clip;
    for (const runtime::AnimationClip& clip : clips)
        for (const runtime::AnimationClip::Curve& curve : clip.bones) EXPECT_NE(character->FindChild(curve.bone), nullptr) << curve.bone;
}

}  // namespace
