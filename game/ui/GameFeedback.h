#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/common/Action.h"
#include "runtime/components/Component.h"

namespace Engine {
class Senser;
class Store;
}  // namespace Engine

namespace Main::UI {

// The game's sounds and vibration: a tap on every button, a select sound for a new skin or a
// selected rope anchor or box, a swish
// when a rope is sent to an anchor, a thud and a pulse for each enemy down, and the win and lose
// sounds (a pulse on a loss). Sound plays only while the sound switch is on and stops at once when
// it goes off; pulses only while the vibration switch is on.
class GameFeedback : public runtime::Component {
public:
    // After the scene's other first-frame work, so the store's cards exist when buttons are bound.
    int ExecutionOrder() const override { return 10; }
    // Finds the switches, mutes by the sound switch, and starts listening.
    void Start() override;
    // A select sound when a rope anchor or a box has just been selected.
    void Update() override;
    // Stops listening to the channels that outlive the scene.
    void OnDestroy() override;

    // Plays one of the game's sounds by name (tap, select, rope_hit, enemy_down, win, lose).
    static void PlaySound(const char* name);
    // A vibration pulse when the vibration switch is on; strength in [0, 1].
    void Vibrate(float strength, unsigned milliseconds);

private:
    struct Listeners;
    std::shared_ptr<Engine::Senser> m_Audio;
    std::shared_ptr<Engine::Senser> m_Vibration;
    std::shared_ptr<Engine::Store> m_Store;
    std::shared_ptr<Listeners> m_Listeners;
    Main::Action<> m_EnemyKilled;
    Main::Action<glm::vec3> m_RopeSent;
    bool m_WasSelecting = false;
};

}  // namespace Main::UI
