/*
 * Checks which fields the debug inspector draws for a selected object, and when. A component with
 * one field of each kind is selected, the toggle key is pressed through the input system, and the
 * list of drawn paths is compared with the expected order after a few frames. Destroying the
 * object must empty that list.
 */
#include <gtest/gtest.h>

#include "runtime/app/Application.h"
#include "runtime/imgui/DebugInspector.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "tests/support/TestEngine.h"

namespace {

// A component with one field of each kind the inspector draws.
class Tunable : public runtime::Component {
public:
    // A nested object gets an entry for itself and then one for each of its fields, here
    // "._limits" followed by "._limits.max".
    struct Limits : runtime::Serializable {
        void VisitFields(runtime::FieldVisitor& v) override { v.Visit("max", max); }
        float max = 2.f;
    };
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_on", _on);
        v.Visit("_count", _count);
        v.Visit("_name", _name);
        v.Visit("_offset", _offset);
        // Two elements, so the list yields three entries: itself, [0] and [1].
        v.Visit("_steps", _steps);
        v.Visit("_limits", _limits);
        v.Visit("_target", _target);
    }
    bool _on = true;
    int _count = 3;
    std::string _name = "tune";
    glm::vec3 _offset{1.f};
    std::vector<int> _steps{4, 5};
    Limits _limits;
    runtime::Ref<runtime::GameObject> _target;
};

// The fields come from their registration.
TEST(DebugInspectorTest, ShowsSelectedFieldsTogglesOnKey) {
    testing_support::TestEngine engine;
    runtime::Screen::SetSize(1080, 1920);
    engine.Get().AddSubsystem(std::make_shared<runtime::ImGuiLayer>());
    auto tools = runtime::GameObject::Create("Tools");
    auto* inspector = tools->AddComponent<runtime::DebugInspector>().get();
    auto subject = runtime::GameObject::Create("Subject");
    auto* tunable = subject->AddComponent<Tunable>().get();
    tunable->_target = runtime::Ref<runtime::GameObject>(tools);
    engine.Load({tools, subject});
    inspector->Select(subject.get());

    engine.Frames(2);
    // The subject is already selected, so an empty list here means that the inspector is still
    // hidden.
    EXPECT_TRUE(inspector->Drawn().empty());

    // The key is held for one frame and released before the next, so that the press toggles once
    // and the release does not toggle back.
    runtime::Input::Key(inspector->_toggleKey, true);
    engine.Frames(1);
    runtime::Input::Key(inspector->_toggleKey, false);
    engine.Frames(1);
    EXPECT_TRUE(inspector->_visible);
    const std::vector<std::string> expected = {
        "._on", "._count", "._name", "._offset", "._steps", "._steps.[0]",
        "._steps.[1]", "._limits", "._limits.max", "._target"};
    ASSERT_EQ(inspector->Drawn().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& drawn = inspector->Drawn()[i];
        // Only the part from the first dot on is compared, leaving out whatever precedes the field
        // path. An entry without a dot would make substr throw.
        EXPECT_EQ(drawn.substr(drawn.find('.')), expected[i]) << drawn;
    }

    // The subject going away leaves nothing selected and nothing dangling.
    runtime::Object::Destroy(subject.get());
    // The local handle still keeps the object's memory alive, so the list must empty because of
    // the Destroy call, not because the last owner let go.
    engine.Frames(2);
    EXPECT_TRUE(inspector->Drawn().empty());
}

}  // namespace
