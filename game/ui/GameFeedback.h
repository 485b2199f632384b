#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <vector>

#include "game/common/Action.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

class Player;

namespace main {
class Enemy;
}

namespace Engine {
class IProduct;
class Senser;
class Store;
}  // namespace Engine

namespace runtime {
class GameObject;
class Template;
}  // namespace runtime

namespace Main::UI {

// The game's answer to what the player does and sees: sounds, vibration and effects for the
// events of a level and its screens. A tap sound on every button; a select sound and a tick when
// a rope anchor or a box is selected; a swish and a short trail when one is sent; a burst at the
// contact, a white flash, a thud and a light pulse for each enemy a rope kills; a heavier burst,
// a camera shake and a strong pulse when the runner dies; confetti over the finish line and the
// win sound at completion, the lose sound at failure; a select sound, a swell of the card and a
// tick for a new skin. Sound plays only while the sound switch is on and stops at once when it
// goes off; pulses only while the vibration switch is on; the visual effects follow
// VisualEffects.
class GameFeedback : public runtime::Component {
public:
    // After the scene's other first-frame work, so the store's cards exist when buttons are bound.
    int ExecutionOrder() const override { return 10; }
    // Finds the switches, mutes by the sound switch, and starts listening.
    void Start() override;
    // A new selection of an anchor or a box; a runner that died without failing the level.
    void Update() override;
    // Stops listening to the channels that outlive the scene.
    void OnDestroy() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    // Plays one of the game's sounds by name (tap, select, rope_hit, enemy_down, win, lose).
    static void PlaySound(const char* name);
    // A vibration pulse when the vibration switch is on; strength in [0, 1].
    void Vibrate(float strength, unsigned milliseconds);

    // The failed level's feedback: the lose sound, and the runner's death if not yet shown.
    void LevelFailed();
    // The completed level's feedback: the win sound and the confetti.
    void LevelCompleted();
    // A product of the skin store became the selected one.
    void ProductSelected(const Engine::IProduct* product);

    // Effect templates: the kill burst, the runner's death burst, the confetti over the finish line
    // and the send trail. A template's own position is an offset from where it plays.
    std::shared_ptr<runtime::Template> _killBurst;
    std::shared_ptr<runtime::Template> _deathBurst;
    std::shared_ptr<runtime::Template> _confetti;
    std::shared_ptr<runtime::Template> _sendTrail;
    // The death's camera shake, in world units and seconds.
    float _shakeAmplitude = 0.25f;
    float _shakeSeconds = 0.45f;
    // Seconds a killed enemy flashes white.
    float _flashSeconds = 0.1f;

private:
    struct Listeners;

    void EnemiesDown();
    void FindEnemies();
    void RunnerDown();
    void Sent(const std::vector<runtime::GameObject*>& movers);
    // An effect from a template at a world position (plus the template's own offset), or under a
    // parent where it is; null when off.
    runtime::GameObject* Spawn(const std::shared_ptr<runtime::Template>& effect, const glm::vec3& position,
                               runtime::GameObject* parent = nullptr);

    std::shared_ptr<Engine::Senser> m_Audio;
    std::shared_ptr<Engine::Senser> m_Vibration;
    std::shared_ptr<Engine::Store> m_Store;
    std::shared_ptr<Listeners> m_Listeners;
    Main::Action<> m_EnemyKilled;
    Main::Action<glm::vec3> m_RopeSent;
    Main::Action<glm::vec3> m_BoxesSent;
    runtime::Ref<Player> m_Runner;
    // Boxes selected after the last tap on a scene object, and the taps counted then.
    size_t m_SelectedBoxes = 0;
    int m_WorldTaps = 0;
    std::vector<runtime::Ref<main::Enemy>> m_Enemies;
    // Enemies whose fall has been shown, by instance id.
    std::set<uint64_t> m_Fallen;
    bool m_WasSelecting = false;
    bool m_RunnerDown = false;
};

}  // namespace Main::UI
