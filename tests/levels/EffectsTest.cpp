/*
 * Plays real levels headless and checks the visual and audible effects against the game events
 * that cause them. Each test builds a LevelSession on a fresh data folder, gives it a script of
 * taps and steps it frame by frame, looking at the scene between steps. The small helpers count
 * emitters, flashing enemies and fallen enemies in the current frame. The last test records camera
 * and particle positions over a fixed number of frames, to show that a run repeats exactly and
 * that switching effects off leaves the outcome alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "game/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "game/ui/PanelWin.h"
#include "game/ui/VisualEffects.h"
#include "runtime/app/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/NullAudioDevice.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/particles/ParticleEmitter.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "runtime/time/Time.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"
#include "tests/levels/LevelSession.h"
#include "tests/support/TestEngine.h"

namespace levels_test {
namespace {

// Live emitters by their object's name.
std::map<std::string, int> Effects(runtime::Engine& engine) {
    std::map<std::string, int> found;
    // A name seen for the first time starts at 0, so looking up an effect that isn't playing also
    // gives 0 instead of failing.
    for (runtime::ParticleEmitter* emitter : engine.FindObjectsOfType<runtime::ParticleEmitter>()) ++found[emitter->GetGameObject().GetName()];
    return found;
}

// A kill flash is recognised by its material: unlit and pure opaque white. A lit white mesh
// doesn't count.
bool AnyWhiteEnemy(runtime::Engine& engine) {
    for (main::Enemy* enemy : engine.FindObjectsOfType<main::Enemy>())
        for (runtime::MeshRenderer* mesh : enemy->GetGameObject().GetComponentsInChildren<runtime::MeshRenderer>())
            if (mesh->GetMaterial() && !mesh->GetMaterial()->IsLit() && mesh->GetMaterial()->GetColor() == glm::vec4(1.f)) return true;
    return false;
}

int Fallen(runtime::Engine& engine) {
    int count = 0;
    for (main::Enemy* enemy : engine.FindObjectsOfType<main::Enemy>()) count += enemy->isRagdoll() ? 1 : 0;
    return count;
}

size_t Emitters(runtime::Engine& engine) {
    auto* system = engine.GetSubsystem<runtime::ParticleSystem>();
    return system ? system->EmitterCount() : 0;
}

// The first level won: a trail from the send, a burst and a flash at each kill, confetti at the
// finish, the win panel coming in only behind the tap hold-off, and every effect gone at the end.
TEST(Effects, EachStartsFromItsEventAndEnds) {
    // Declared before the session, so the folder is removed only after the session has been
    // destroyed.
    testing_support::TempDir data;
    LevelSession session(data.Path(), 0);
    session.UseScript(SourceText("tests/levels/level_0.win"), "level 0");
    session.Begin();
    runtime::Engine& engine = session.Get();

    bool sent = false;
    // The handler writes to a local through a reference, so it must be removed from the static
    // event before this test returns. That is why Remove comes before the fatal ASSERT_TRUE below.
    Main::Action<glm::vec3> onSend([&sent](glm::vec3) { sent = true; });
    RopeObstacle::OnClickedOnEndPoint.Add(onSend);
    while (!sent && runtime::Time::GetTime() < 5.f) {
        EXPECT_TRUE(Effects(engine).empty()) << "nothing plays before the first send";
        session.Frames(1);
    }
    RopeObstacle::OnClickedOnEndPoint.Remove(onSend);
    ASSERT_TRUE(sent);
    ASSERT_EQ(Effects(engine)["SendTrail"], 1);
    // Nothing was playing before the send, so the first emitter found is taken to be the trail.
    runtime::ParticleEmitter* trail = engine.FindObjectOfType<runtime::ParticleEmitter>();
    ASSERT_NE(trail->GetGameObject().GetParent(), nullptr);
    EXPECT_NE(trail->GetGameObject().GetParent()->GetComponent<RopeObstacle>(), nullptr) << "the trail rides on the anchor sent";

    int fallen = 0, bursts = 0, flashes = 0;
    float farthest = 0.f;
    while (!GameManager::isFinished() && runtime::Time::GetTime() < 30.f) {
        session.Frames(1);
        const int now = Fallen(engine);
        // A kill is noticed as a change in the number of fallen enemies. Two enemies falling in
        // the same frame take the count from 0 to 2 and make one burst here, not two.
        if (now == fallen) continue;
        fallen = now;
        ++bursts;
        // The burst of this kill was made this frame, at the rope's contact with the body.
        std::vector<runtime::ParticleEmitter*> fresh;
        // A burst is fresh when its first particle is younger than 1.5 frames, 0.025 s. At sixty
        // frames a second a particle one frame old (0.017 s) passes and one two frames old (0.033
        // s) doesn't, so bursts of earlier kills are left out.
        for (runtime::ParticleEmitter* emitter : engine.FindObjectsOfType<runtime::ParticleEmitter>())
            if (emitter->GetGameObject().GetName() == "KillBurst" && !emitter->Particles().empty() &&
                emitter->Particles().front().age < 1.5f / 60.f)
                fresh.push_back(emitter);
        ASSERT_FALSE(fresh.empty()) << "kill " << bursts;
        // The distance goes to the closest fallen enemy, whichever kill felled it. The worst of
        // these is kept: distances of 0.8 and 1.4 over two kills leave farthest at 1.4.
        float nearest = 1e9f;
        for (main::Enemy* enemy : engine.FindObjectsOfType<main::Enemy>())
            if (enemy->isRagdoll())
                nearest = std::min(nearest, glm::distance(fresh.back()->GetTransform().GetPosition(), enemy->GetTransform().GetPosition()));
        farthest = std::max(farthest, nearest);
        // Adds at most one per noticed kill, so the sum equals bursts only if a white enemy was
        // seen in the very frame of each.
        flashes += AnyWhiteEnemy(engine) ? 1 : 0;
    }
    ASSERT_TRUE(GameManager::isCompleted());
    EXPECT_GT(bursts, 0);
    EXPECT_EQ(flashes, bursts) << "each kill flashes the enemy";
    EXPECT_LT(farthest, 2.5f) << "bursts are where the rope met the body";
    EXPECT_EQ(Effects(engine)["Confetti"], 1);
    // Twelve frames are 0.2 s, the longest the last flash may stay visible.
    session.Frames(12);
    EXPECT_FALSE(AnyWhiteEnemy(engine)) << "the flash is short";

    // The win panel moves only while taps on the interface are held off.
    auto* win = engine.FindObjectOfType<Main::UI::PanelWin>(true);
    ASSERT_NE(win, nullptr);
    // The panel is still moving while its group is partly transparent or a growing part is drawn
    // at a scale other than 1. A missing group or an empty slot doesn't hold it back.
    auto settled = [&] {
        auto* group = win->GetGameObject().GetComponent<runtime::CanvasGroup>();
        if (group && group->GetAlpha() < 1.f) return false;
        for (const auto& part : win->_grow)
            if (part.Get() && part.Get()->GetComponent<runtime::RectTransform>()->DrawScale() != 1.f) return false;
        return true;
    };
    while (!win->isVisible()) session.Frames(1);
    int moving = 0;
    // The state is looked at before each step, so the first visible frame of the panel is covered
    // too. The hold-off is required only while the panel moves; nothing is asked of it afterwards.
    for (int frame = 0; frame < 60; ++frame) {
        if (!settled()) {
            ++moving;
            EXPECT_TRUE(runtime::EventSystem::Current()->UiPressesHeldOff()) << "frame " << frame << " of the panel";
        }
        session.Frames(1);
    }
    EXPECT_GT(moving, 5) << "the panel comes in over several frames";
    EXPECT_TRUE(settled());

    session.Frames(4 * 60);
    EXPECT_TRUE(Effects(engine).empty());
    // The scene search above sees components, this one the particle system's own count, so an
    // emitter left registered after its object is gone would show here.
    EXPECT_EQ(Emitters(engine), 0u);
    EXPECT_TRUE(session.Errors().empty());
}

// A runner hit by the rope: a burst where it fell and a short shake, both over soon after.
TEST(Effects, DeathBurstsAndShakesThenSettles) {
    testing_support::TempDir data;
    LevelSession session(data.Path(), 0);
    // The script starts the run but never sends a rope, so nothing clears the runner's way. The
    // loop below gives up at 30 s, and the assertion after it then fails.
    session.UseScript("0.5 tap-ui StartButton\n", "start only");
    session.Begin();
    runtime::Engine& engine = session.Get();
    auto* brain = engine.GetSubsystem<runtime::CameraBrain>();
    auto runner = Engine::DI::DIContainer::AsSingle<Player>();
    ASSERT_TRUE(runner);
    while (!runner->isDead() && runtime::Time::GetTime() < 30.f) session.Frames(1);
    ASSERT_TRUE(runner->isDead());
    EXPECT_EQ(Effects(engine)["DeathBurst"], 1);
    EXPECT_TRUE(brain->GetShake().IsActive());
    // The shake is active in the frame of the death already, but its offset is read one step
    // later.
    session.Frames(1);
    EXPECT_NE(brain->GetShake().Offset(), glm::vec3(0.f));
    session.Frames(2 * 60);
    EXPECT_FALSE(brain->GetShake().IsActive());
    EXPECT_EQ(Effects(engine)["DeathBurst"], 0);
}

// Boxes keep their own selections: each one tapped into a selection sounds, and one send of two
// boxes lays a trail behind each.
TEST(Effects, BoxSelectionsSoundAndBothBoxesTrail) {
    testing_support::TempDir data;
    LevelSession session(data.Path(), 1);
    session.UseScript(SourceText("tests/levels/level_1.win"), "level 1");
    session.Begin();
    // A cast to a reference throws if the device is of another type, which fails the test at once
    // instead of leaving a null pointer.
    auto& device = dynamic_cast<runtime::NullAudioDevice&>(runtime::AudioSystem::Get()->Device());
    // The two stops bracket the script: both selecting taps have to come before 1.3, and the send
    // before 1.5 with its trails still alive then.
    session.RunUntil(1.3);
    const auto& played = device.Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "select"), 2);
    session.RunUntil(1.5);
    EXPECT_EQ(Effects(session.Get())["SendTrail"], 2);
}

// Everything a headless frame shows of the effects, and where the game stands.
struct Trace {
    // One flat list: three floats for the camera, then three for each particle, frame after frame.
    // A single extra particle changes its length, so comparing two lists catches differences in
    // number as well as in position.
    std::vector<float> frames;
    bool completed = false;
    glm::vec3 runner{0.f};
};

Trace Record(uint64_t seed) {
    testing_support::TempDir data;
    // Seeded before the session is built, so that random draws made while the level loads follow
    // the seed too.
    runtime::Random::InitState(seed);
    LevelSession session(data.Path(), 0);
    session.UseScript(SourceText("tests/levels/level_0.win"), "level 0");
    session.Begin();
    Trace trace;
    // A fixed 660 frames, 11 s, and not a wait for the finish, so that traces cover equal
    // stretches and include the effects after the win.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        session.Frames(1);
        const glm::vec3 camera = runtime::Camera::Main()->GetTransform().GetPosition();
        trace.frames.insert(trace.frames.end(), {camera.x, camera.y, camera.z});
        for (runtime::ParticleEmitter* emitter : session.Get().FindObjectsOfType<runtime::ParticleEmitter>())
            for (const auto& particle : emitter->Particles())
                trace.frames.insert(trace.frames.end(), {particle.position.x, particle.position.y, particle.position.z});
    }
    trace.completed = GameManager::isCompleted();
    trace.runner = Engine::DI::DIContainer::AsSingle<Player>()->GetTransform().GetPosition();
    return trace;
}

TEST(Effects, HeadlessRunsReplayExactly) {
    const Trace first = Record(11);
    const Trace again = Record(11);
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.frames, again.frames) << "camera and particles, frame by frame";

    // Without the effects the level plays the same: they never touch the game's randomness.
    Main::UI::VisualEffects::SetEnabled(false);
    const Trace plain = Record(11);
    // The switch is static and outlives this run, so it is turned back on before anything else can
    // play.
    Main::UI::VisualEffects::SetEnabled(true);
    // Only the outcome and the runner's final place are compared, since the frame list holds
    // particles that a run without effects doesn't have.
    EXPECT_EQ(plain.completed, first.completed);
    EXPECT_EQ(plain.runner, first.runner);
}

}  // namespace
}  // namespace levels_test
