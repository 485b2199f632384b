#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <string>

#include "game/gameplay/ActivatedHandler.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/RopeObstacle.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

class SelectionLook : public GameplayTest {
protected:
    SelectionLook() { ActivatedHandler::isSometgingActivated = false; }
    void SetUp() override {
        Load(R"({"template": "templates/gameplay/RopeObstacle.json", "name": "RopeA", "position": [0, 0.9, 0]},
            {"template": "templates/gameplay/RopeObstacle.json", "name": "RopeB", "position": [4, 0.9, 0]},
            {"template": "templates/gameplay/ControllBox.json", "name": "BoxA", "position": [-3, 0.5, 0]})");
        engine.Frames(1);
    }
    void Tap(const std::string& piece) {
        for (const auto& component : engine.Get().FindGameObject(piece)->GetAllComponents()) component->OnTap();
    }
    runtime::GameObject& Part(const std::string& piece, const std::string& part) {
        return *engine.Get().FindGameObject(piece)->FindChild(part);
    }
};

// While selected the piece and its mark swell and shrink; deselected, both are back to their size.
TEST_F(SelectionLook, SelectedPiecesPulseAndRestExactly) {
    struct Case {
        const char* piece;
        const char* deselectBy;  // the tap that ends the selection: a rope is sent, a box tapped again
    };
    const Case cases[] = {{"RopeA", "RopeB"}, {"BoxA", "BoxA"}};
    for (const Case& c : cases) {
        runtime::GameObject& visual = Part(c.piece, "Visual");
        const glm::vec3 base = visual.GetTransform().GetLocalScale();
        const glm::vec3 markBase = Part(c.piece, "SelectionMark").GetTransform().GetLocalScale();
        Tap(c.piece);
        float largest = 0.f;
        for (int frame = 0; frame < 30; ++frame) {
            engine.Frames(1);
            largest = std::max(largest, visual.GetTransform().GetLocalScale().x / base.x);
        }
        EXPECT_GT(largest, 1.08f) << c.piece;
        EXPECT_TRUE(Part(c.piece, "SelectionMark").ActiveSelf()) << c.piece;
        Tap(c.deselectBy);
        engine.Frames(2);
        EXPECT_EQ(visual.GetTransform().GetLocalScale(), base) << c.piece;
        EXPECT_EQ(Part(c.piece, "SelectionMark").GetTransform().GetLocalScale(), markBase) << c.piece;
    }
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
float Luminance(glm::vec3 c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The mark is a dark rim round a bright disc, unlit: one of the two stands out on any ground,
// from a night-dark one to snow, whatever the level's light.
TEST_F(SelectionLook, TheMarkReadsOnAnyGround) {
    for (const char* piece : {"RopeA", "BoxA"}) {
        float rim = -1.f, fill = -1.f;
        for (runtime::MeshRenderer* mesh : Part(piece, "SelectionMark").GetComponentsInChildren<runtime::MeshRenderer>(true)) {
            ASSERT_FALSE(mesh->GetMaterial()->IsLit()) << piece;
            const float l = Luminance(glm::vec3(mesh->GetMaterial()->GetColor()));
            (mesh->GetGameObject().GetName() == "Rim" ? rim : fill) = l;
        }
        ASSERT_GE(rim, 0.f);
        ASSERT_GE(fill, 0.f);
        for (float ground = 0.f; ground <= 1.001f; ground += 0.05f)
            EXPECT_GE(std::max(Contrast(rim, ground), Contrast(fill, ground)), 3.f) << piece << " on luminance " << ground;
    }
}

}  // namespace
}  // namespace gameplay_test
