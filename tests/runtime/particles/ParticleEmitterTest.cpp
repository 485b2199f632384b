/*
 * Runs particle emitters in a test engine and checks what they hold after a given number of
 * frames: births, deaths, caps, pausing and replay by seed. A test fills in settings, makes the
 * emitter, loads the scene and then steps it, as the roots are handed over on loading. Times count
 * 60 frames to the second, so many frame counts sit just short of or just past a lifetime. The
 * last test reads scene text instead and looks at the errors for bad settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/particles/ParticleEmitter.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/particles/ParticlesLibrary.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "tests/support/TestEngine.h"

using namespace runtime;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine already exists when the library is
    // registered, and no scene has been loaded yet.
    ParticleTest() { RegisterParticlesLibrary(); }

    // An emitter on a fresh root object of the loaded scene.
    ParticleEmitter* Make(const ParticleSettings& settings, const std::string& name = "Effect") {
        auto object = GameObject::Create(name);
        auto emitter = object->AddComponent<ParticleEmitter>();
        emitter->Settings() = settings;
        roots.push_back(object);
        // The list of roots holds a share of the object, so this plain pointer outlives the local
        // shares.
        return emitter.get();
    }
    void Load() { engine.Load(roots); }
    ParticleSystem* System() { return engine.Get().GetSubsystem<ParticleSystem>(); }

    testing_support::TestEngine engine;
    std::vector<std::shared_ptr<GameObject>> roots;
};

// With no duration the whole count is born at once, and since both ends of the lifetime range are
// 0.5 s, the particles also die together.
ParticleSettings Burst(int count) {
    ParticleSettings settings;
    settings.burst = count;
    settings.duration = 0.f;
    settings.lifetime = {0.5f, 0.5f};
    return settings;
}

TEST_F(ParticleTest, BurstEndsAndTakesItsObject) {
    ParticleEmitter* emitter = Make(Burst(12));
    // A share of its own, so that the object can still be asked whether it is destroyed after the
    // scene has dropped it.
    auto kept = roots.front();
    Load();
    EXPECT_TRUE(emitter->Particles().empty()) << "it plays at the first step, once it has been placed";
    engine.Frames(1);
    EXPECT_EQ(emitter->Particles().size(), 12u);
    EXPECT_EQ(System()->EmitterCount(), 1u);
    engine.Frames(28);  // 29 frames: 0.483 s
    EXPECT_EQ(emitter->Particles().size(), 12u);
    EXPECT_FALSE(kept->IsDestroyed());
    // That makes 31 frames, 31 / 60 = 0.517 s, just past the lifetime of 0.5 s.
    engine.Frames(2);
    EXPECT_TRUE(kept->IsDestroyed()) << "finished emitters take their object with them";
    EXPECT_EQ(System()->EmitterCount(), 0u);
}

TEST_F(ParticleTest, KeptEmitterPlaysAgain) {
    ParticleSettings settings = Burst(5);
    settings.destroyWhenDone = false;
    settings.flashSize = 2.f;
    settings.flashSeconds = 0.1f;
    ParticleEmitter* emitter = Make(settings);
    Load();
    // 40 frames are 0.667 s, enough for the burst (0.5 s) and the flash (0.1 s) to end.
    engine.Frames(40);
    EXPECT_TRUE(emitter->IsFinished());
    EXPECT_FALSE(emitter->GetGameObject().IsDestroyed());
    // Play emits at once, without waiting for a frame: 5 burst particles and 1 flash are there on
    // the next line.
    emitter->Play();
    EXPECT_EQ(emitter->Particles().size(), 6u) << "the burst and its flash";
    // 7 frames are 0.117 s: past the flash's 0.1 s, well within the burst's 0.5 s.
    engine.Frames(7);
    EXPECT_EQ(emitter->Particles().size(), 5u) << "the flash is over first";
}

// The same seed gives the same particles; drawing them leaves the game's own sequence alone.
TEST_F(ParticleTest, SeedReplaysAndLeavesGameDraws) {
    auto run = [this](uint64_t seed, float& gameDraw) {
        // Seeding comes before the emitter is made and played, so whatever it draws on the way
        // follows from the seed.
        Random::InitState(seed);
        ParticleSettings settings = Burst(20);
        settings.colors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
        settings.volume = EmitVolume::Sphere;
        settings.volumeSize = glm::vec3(1.f);
        // Drops the emitter of the run before, so that Load gets the new one alone.
        roots.clear();
        ParticleEmitter* emitter = Make(settings);
        Load();
        // 10 frames are 0.167 s of a 0.5 s life, so all 20 particles are still there to compare,
        // six numbers for each.
        engine.Frames(10);
        gameDraw = Random::Value();
        std::vector<float> values;
        for (const auto& p : emitter->Particles())
            values.insert(values.end(), {p.position.x, p.position.y, p.position.z, p.color.r, p.size, p.angle});
        return values;
    };
    float drawA = 0.f, drawB = 0.f, drawC = 0.f;
    const auto a = run(7, drawA);
    const auto b = run(7, drawB);
    const auto c = run(8, drawC);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Drawing right after seeding gives the first number of the game's sequence. The first run
    // drew its number after 20 particles had been made, so equal numbers mean that the particles
    // took none from that sequence.
    Random::InitState(7);
    EXPECT_EQ(drawA, Random::Value()) << "the effects draw from their own side of the generator";
}

TEST_F(ParticleTest, TrailFollowsTheWayMoved) {
    ParticleSettings settings;
    settings.duration = 5.f;
    // Particles come by distance here: 4 per unit over the 10 units moved below make 40. Speed and
    // gravity are zero, so they stay where they are born.
    settings.ratePerUnit = 4.f;
    settings.speed = {0.f, 0.f};
    settings.gravity = glm::vec3(0.f);
    settings.lifetime = {2.f, 2.f};
    settings.maxParticles = 200;
    ParticleEmitter* emitter = Make(settings);
    Load();
    engine.Frames(3);
    EXPECT_TRUE(emitter->Particles().empty());
    emitter->GetTransform().SetPosition({10.f, 0.f, 0.f});
    engine.Frames(1);
    ASSERT_EQ(emitter->Particles().size(), 40u);
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& p : emitter->Particles()) {
        lowest = std::min(lowest, p.position.x);
        highest = std::max(highest, p.position.x);
    }
    // 40 particles over 10 units lie 0.25 apart. Checking both ends shows that they are spread
    // along the way moved in that one frame, not heaped at its end.
    EXPECT_LT(lowest, 0.5f);
    EXPECT_FLOAT_EQ(highest, 10.f);
    // Standing still adds no particles, and 2 s of life keeps the 40 from dying meanwhile.
    engine.Frames(5);
    EXPECT_EQ(emitter->Particles().size(), 40u);
}

TEST_F(ParticleTest, FallingParticlesRestOnTheFloor) {
    ParticleSettings settings = Burst(16);
    settings.lifetime = {3.f, 3.f};
    settings.floor = true;
    // The height counts from the emitter: placed at y = 2, it has its floor at 2 - 1 = 1 in the
    // world. A particle's centre rests half its size above that.
    settings.floorHeight = -1.f;
    settings.spin = {90.f, 90.f};
    ParticleEmitter* emitter = Make(settings);
    emitter->GetTransform().SetPosition({0.f, 2.f, 0.f});
    Load();
    engine.Frames(90);
    std::vector<glm::vec3> rested;
    for (const auto& p : emitter->Particles()) {
        EXPECT_FLOAT_EQ(p.position.y, 1.f + 0.5f * p.size) << "standing on the floor";
        rested.push_back(p.position);
    }
    const float angle = emitter->Particles().front().angle;
    // This brings the total to 120 frames, 2 s of a 3 s life. No particle has died, so the same
    // index still means the same particle.
    engine.Frames(30);
    for (size_t i = 0; i < rested.size(); ++i) EXPECT_EQ(emitter->Particles()[i].position, rested[i]);
    EXPECT_EQ(emitter->Particles().front().angle, angle) << "what lies on the floor no longer turns";
}

TEST_F(ParticleTest, LoopingCapsAndStopEnds) {
    ParticleSettings settings;
    settings.looping = true;
    settings.duration = 0.25f;
    settings.burst = 10;
    // Uncapped, this would go far beyond 30: 100 a second from the rate and 10 more for each 0.25
    // s loop, with particles living 1 s.
    settings.rate = 100.f;
    settings.maxParticles = 30;
    settings.lifetime = {1.f, 1.f};
    ParticleEmitter* emitter = Make(settings);
    auto kept = roots.front();
    Load();
    for (int frame = 0; frame < 180; ++frame) {
        engine.Frames(1);
        ASSERT_LE(emitter->Particles().size(), 30u);
    }
    EXPECT_EQ(emitter->Particles().size(), 30u);
    EXPECT_FALSE(emitter->IsFinished());
    emitter->Stop();
    // Stop lets the living particles finish. 62 frames are 1.03 s, past the 1 s lifetime, so the
    // last one is gone and the object goes with it.
    engine.Frames(62);
    EXPECT_TRUE(kept->IsDestroyed());
}

TEST_F(ParticleTest, PauseFreezesParticles) {
    ParticleSettings settings = Burst(8);
    settings.lifetime = {1.f, 1.f};
    ParticleEmitter* emitter = Make(settings);
    Load();
    engine.Frames(5);
    const glm::vec3 before = emitter->Particles().front().position;
    const float age = emitter->Particles().front().age;
    Application::NotifyPause(true);
    // 2 s is twice the lifetime: had time gone on for the particles, there would be no front
    // particle left to read.
    engine.Frames(120);
    EXPECT_EQ(emitter->Particles().front().position, before);
    EXPECT_EQ(emitter->Particles().front().age, age);
    Application::NotifyPause(false);
    engine.Frames(1);
    EXPECT_GT(emitter->Particles().front().age, age);
}

TEST_F(ParticleTest, BadSettingsRefusedByField) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // Each row gives the JSON fields to try and the field name the error must mention. A flash
    // takes a place of its own: a burst of 8 with a flash needs 9, which does not fit a maximum of
    // 8, and the burst gets the blame.
    const Case cases[] = {
        {R"("maxParticles": 0)", "maxParticles"},
        {R"("maxParticles": 8, "burst": 9)", "burst"},
        {R"("lifetime": [1, 0.5])", "lifetime"},
        {R"("lifetime": [0, 0])", "lifetime"},
        {R"("speed": [-1, 2])", "speed"},
        {R"("spread": 200)", "spread"},
        {R"("shape": 2)", "shape"},
        {R"("volume": 5)", "volume"},
        {R"("fadeOut": 0)", "fadeOut"},
        {R"("looping": true, "duration": 0)", "duration"},
        {R"("rate": -3)", "rate"},
        {R"("maxParticles": 8, "burst": 8, "flashSize": 1)", "burst"},
        {R"("flashSize": 1, "flashSeconds": 0)", "flashSeconds"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"objects": [{"name": "Spark", "components": [{"type": "ParticleEmitter", )") +
                                 c.fields + "}]}]}";
        try {
            SceneLoader::LoadSceneText(text, "effects.json");
            // Reached when loading did not throw. The failure is not fatal, so the remaining rows
            // are still tried.
            ADD_FAILURE() << c.fields << " was accepted";
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
