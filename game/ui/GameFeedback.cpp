/*
 * Turns what happens in a level into sounds, vibration and spawned effects. Start hooks callbacks
 * to static game channels, the switches, the skin store and the buttons, while Update polls what
 * is not announced here: new selections and the runner's death. Both routes end in PlaySound,
 * Vibrate and Spawn; the last two test their own switch, and sound is silenced through the audio
 * system's mute. Enemy and runner deaths are remembered, so the effects of a death reported twice
 * play once. OnDestroy must undo the subscriptions, because their callbacks point back to this
 * component.
 */
#include "game/ui/GameFeedback.h"

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <string>

#include "engine/core/GameStatue.h"
#include "engine/core/ILevelCompleted.h"
#include "engine/core/ILevelFailed.h"
#include "engine/di/DIContainer.h"
#include "engine/senser/ISenserUpdated.h"
#include "engine/senser/Senser.h"
#include "engine/store/IProductUpdated.h"
#include "engine/store/IStore.h"
#include "engine/store/Store.h"
#include "game/gameplay/ActivatedHandler.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/FInishLine.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeCollisionDetection.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/SolverProvider.h"
#include "game/gameplay/main/Enemy.h"
#include "game/store/ProductSO.h"
#include "game/store/ProductView.h"
#include "game/ui/HitFlash.h"
#include "game/ui/Sensers.h"
#include "game/ui/VisualEffects.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundSynth.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/haptics/Haptics.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/ColliderRegistry.h"
#include "runtime/rope/RopeSolver.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/UiFade.h"

namespace Main::UI {

namespace {

using runtime::Tone;
using Wave = runtime::Tone::Wave;

// Where a rope touched an enemy's body this step, or the middle of the enemy when no contact
// names it (a kill by other means).
glm::vec3 ContactPoint(const main::Enemy& enemy) {
    // One unit above the enemy's origin; also the answer when the provider, its solver or the
    // collider registry is absent.
    const glm::vec3 fallback = enemy.GetTransform().GetPosition() + glm::vec3(0.f, 1.f, 0.f);
    auto provider = Engine::DI::DIContainer::AsSingle<SolverProvider>();
    runtime::RopeSolver* solver = provider ? provider->Solver() : nullptr;
    runtime::ColliderRegistry* registry = solver ? solver->GetColliderRegistry() : nullptr;
    if (registry == nullptr) return fallback;
    for (const runtime::RopeContact& contact : solver->GetContacts()) {
        // The limit is the kill check's own distance, so looser contacts are ignored. Written as a
        // negated less-than, it skips a NaN distance too.
        if (!(contact.distance < RopeCollisionDetection::kKillDistance)) continue;
        // The collider may sit on a child of the enemy, so the owner is looked up through the
        // parents. The first match in the solver's order wins, not the nearest.
        runtime::GameObject* touched = registry->GetGameObject(contact.bodyB);
        if (touched && touched->GetComponentInParent<main::Enemy>() == &enemy) return contact.point;
    }
    return fallback;
}

// Built on the first call and kept for the life of the program, so references into the map stay
// valid. The keys are the names PlaySound accepts.
const std::map<std::string, runtime::AudioClip>& Clips() {
    static const std::map<std::string, runtime::AudioClip> s_Clips = [] {
        std::map<std::string, runtime::AudioClip> clips;
        auto add = [&clips](const std::string& name, std::vector<Tone> tones) {
            clips[name] = runtime::SoundSynth::Make(name, tones);
        };
        add("tap", {{900.f, 700.f, 0.05f, 0.35f, Wave::Sine}});
        add("select",
            {{660.f, 660.f, 0.06f, 0.35f, Wave::Triangle}, {990.f, 990.f, 0.09f, 0.35f, Wave::Triangle}});
        add("rope_hit",
            {{300.f, 1200.f, 0.12f, 0.18f, Wave::Noise}, {500.f, 250.f, 0.08f, 0.3f, Wave::Sine}});
        add("enemy_down", {{220.f, 70.f, 0.18f, 0.5f, Wave::Square}});
        add("win", {{523.f, 523.f, 0.12f, 0.35f, Wave::Triangle},
                    {659.f, 659.f, 0.12f, 0.35f, Wave::Triangle},
                    {784.f, 784.f, 0.12f, 0.35f, Wave::Triangle},
                    {1047.f, 1047.f, 0.3f, 0.35f, Wave::Triangle}});
        add("lose", {{392.f, 370.f, 0.18f, 0.35f, Wave::Square}, {330.f, 180.f, 0.4f, 0.35f, Wave::Square}});
        return clips;
    }();
    return s_Clips;
}

class SenserListener : public Engine::ISenserUpdated {
public:
    explicit SenserListener(std::function<void(bool)> call) : m_Call(std::move(call)) {}
    void OnSenserUpdated(bool isEnable) override { m_Call(isEnable); }

private:
    std::function<void(bool)> m_Call;
};

// Holds a plain reference to its owner, so it must be unsubscribed before the owner goes;
// OnDestroy does that.
class LevelListener : public Engine::ILevelCompleted, public Engine::ILevelFailed {
public:
    explicit LevelListener(GameFeedback& owner) : m_Owner(owner) {}
    void LevelCompleted() override { m_Owner.LevelCompleted(); }
    void LevelFailed() override { m_Owner.LevelFailed(); }

private:
    GameFeedback& m_Owner;
};

// Passes on only updates about the product that is selected now. The store is held weakly, so this
// listener does not keep it alive.
class StoreListener : public Engine::IProductUpdated {
public:
    StoreListener(GameFeedback& owner, std::weak_ptr<Engine::Store> store) : m_Owner(owner), m_Store(std::move(store)) {}
    void OnProductUpdated(Engine::StoreUpdateInfo info) override {
        auto store = m_Store.lock();
        // A change is told twice, once for the old selection and once for the new one.
        if (store && info.product && info.product == store->GetSelectedProduct()) m_Owner.ProductSelected(info.product.get());
    }

private:
    GameFeedback& m_Owner;
    std::weak_ptr<Engine::Store> m_Store;
};

void SetMuted(bool muted) {
    if (auto* audio = runtime::AudioSystem::Get()) audio->SetMuted(muted);
}

// The objects of a type that a send to a point moves: those still selected (when this runs before
// they hear the send) and those that have just set off for it, still tappable on the way.
template <class T>
std::vector<runtime::GameObject*> Movers(const glm::vec3& point) {
    std::vector<runtime::GameObject*> movers;
    for (T* each : runtime::FindObjectsOfType<T>()) {
        runtime::Collider* collider = each->tapCollider();
        // The points are compared exactly, so a destination matches only if it has the very
        // coordinates that were sent. The collider test leaves out objects with the same
        // destination that can no longer be tapped.
        const bool onItsWay = each->destinationPoint() == point && collider && collider->IsEnabled();
        if (each->isActivated || onItsWay) movers.push_back(&each->GetGameObject());
    }
    return movers;
}

// Walks every object of the type in the scene, which is why Update calls it only after a new tap.
template <class T>
size_t CountSelected() {
    size_t count = 0;
    for (T* each : runtime::FindObjectsOfType<T>()) count += each->isActivated ? 1 : 0;
    return count;
}

}  // namespace

// Keeps the listeners alive and lets OnDestroy unsubscribe the same pointers. The audio and store
// entries stay null when there is no such switch or store.
struct GameFeedback::Listeners {
    std::shared_ptr<SenserListener> audio;
    std::shared_ptr<LevelListener> level;
    std::shared_ptr<StoreListener> store;
};

void GameFeedback::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_killBurst", _killBurst);
    v.Visit("_deathBurst", _deathBurst);
    v.Visit("_confetti", _confetti);
    v.Visit("_sendTrail", _sendTrail);
    v.Visit("_shakeAmplitude", _shakeAmplitude);
    v.Visit("_shakeSeconds", _shakeSeconds);
    v.Visit("_flashSeconds", _flashSeconds);
}

void GameFeedback::Start() {
    m_Audio = Sensers::Last(Engine::SenserType::Audio);
    m_Vibration = Sensers::Last(Engine::SenserType::Vibration);
    m_Listeners = std::make_shared<Listeners>();
    // The flag is static and may already be up when the scene starts; taking its present value
    // keeps the first Update from hearing that as a new selection.
    m_WasSelecting = ActivatedHandler::isSometgingActivated;
    // Applies the switch's present state, as the listener below handles later changes. With no
    // audio switch the sound is unmuted.
    SetMuted(m_Audio && !m_Audio->isEnable());
    if (m_Audio) {
        m_Listeners->audio = std::make_shared<SenserListener>([](bool enable) { SetMuted(!enable); });
        m_Audio->OnProductUpdated().Subscribe(m_Listeners->audio);
    }
    m_Listeners->level = std::make_shared<LevelListener>(*this);
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(m_Listeners->level);
    Engine::GameStatue<Engine::ILevelFailed>::Subscribe(m_Listeners->level);
    // The loop does not stop at a match, so the last skin store in the container is used.
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::IStore>())
        if (auto store = std::dynamic_pointer_cast<Engine::Store>(entry.Lock());
            store && store->type() == Engine::StoreType::Skin)
            m_Store = store;
    if (m_Store) {
        m_Listeners->store = std::make_shared<StoreListener>(*this, m_Store);
        m_Store->OnProductUpdated().Subscribe(m_Listeners->store);
    }
    // Filled before the kill channel is joined, so the first kill already has a list to search.
    FindEnemies();
    // The three actions are kept as members because OnDestroy has to hand the same ones to Remove.
    // They capture this component, so none may stay in its channel after it is gone.
    m_EnemyKilled = Main::Action<>([this] { EnemiesDown(); });
    main::Enemy::OnEnemyKilled.Add(m_EnemyKilled);
    m_RopeSent = Main::Action<glm::vec3>([this](glm::vec3 point) { Sent(Movers<RopeObstacle>(point)); });
    RopeObstacle::OnClickedOnEndPoint.Add(m_RopeSent);
    m_BoxesSent = Main::Action<glm::vec3>([this](glm::vec3 point) { Sent(Movers<ControllBox>(point)); });
    EndPoint::OnActivate.Add(m_BoxesSent);
    // Reaches only buttons that exist now. The callback captures nothing, so it does not depend on
    // this component's lifetime.
    if (runtime::Engine* engine = runtime::Engine::Current())
        for (runtime::Button* button : engine->FindObjectsOfType<runtime::Button>(true))
            button->AddListener([] { PlaySound("tap"); });
}

void GameFeedback::Update() {
    // The rope selection lives in one flag shared by every anchor; a rise is a new selection.
    const bool selecting = ActivatedHandler::isSometgingActivated;
    // True only on the frame the flag goes up: held for three frames, it gives one sound.
    bool selected = selecting && !m_WasSelecting;
    m_WasSelecting = selecting;
    // Each box keeps its own selection, which only a tap on a scene object changes.
    if (auto* events = runtime::EventSystem::Current(); events && events->WorldTaps() != m_WorldTaps) {
        m_WorldTaps = events->WorldTaps();
        const size_t boxes = CountSelected<ControllBox>();
        // Only growth counts: going from one selected box to two is a selection, from two to one
        // just updates the count. Rope and box selections in the same frame share one sound and
        // pulse.
        selected = selected || boxes > m_SelectedBoxes;
        m_SelectedBoxes = boxes;
    }
    if (selected) {
        PlaySound("select");
        Vibrate(0.2f, 20);
    }
    // A rope can still kill the runner after the level is won; that death fails nothing.
    if (m_RunnerDown) return;
    // Looked up again each frame until the container has a runner, then kept.
    if (!m_Runner) m_Runner = runtime::Ref<Player>(Engine::DI::DIContainer::AsSingle<Player>());
    if (Player* runner = m_Runner.Get(); runner && runner->isDead()) RunnerDown();
}

void GameFeedback::OnDestroy() {
    main::Enemy::OnEnemyKilled.Remove(m_EnemyKilled);
    RopeObstacle::OnClickedOnEndPoint.Remove(m_RopeSent);
    EndPoint::OnActivate.Remove(m_BoxesSent);
    // Null when Start never ran, in which case there are no listeners to take off.
    if (!m_Listeners) return;
    if (m_Audio && m_Listeners->audio) m_Audio->OnProductUpdated().Unsubscribe(m_Listeners->audio);
    if (m_Store && m_Listeners->store) m_Store->OnProductUpdated().Unsubscribe(m_Listeners->store);
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(m_Listeners->level);
    Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(m_Listeners->level);
}

// RunnerDown may already have run from Update; its latch then skips the pulse and burst, but the
// lose sound still plays.
void GameFeedback::LevelFailed() {
    PlaySound("lose");
    RunnerDown();
}

void GameFeedback::LevelCompleted() {
    PlaySound("win");
    if (auto* finish = runtime::FindObjectOfType<FInishLine>())
        Spawn(_confetti, finish->GetTransform().GetPosition());
}

void GameFeedback::ProductSelected(const Engine::IProduct* product) {
    PlaySound("select");
    Vibrate(0.25f, 25);
    if (!VisualEffects::Enabled()) return;
    // Products are matched by identity, not by content. The cast brings both sides to the same
    // base type before their addresses are compared.
    for (Store::ProductView* card : runtime::FindObjectsOfType<Store::ProductView>())
        if (card->product() && static_cast<const Engine::IProduct*>(card->product().get()) == product)
            runtime::UiFade::Punch(card->GetGameObject(), 0.3f, 0.12f);
}

void GameFeedback::EnemiesDown() {
    PlaySound("enemy_down");
    Vibrate(0.35f, 40);
    // The channel names no enemy: the ones fallen since the last call are the ones killed. The
    // level's enemies are known from the start; a search finds any made since.
    auto showFalls = [this] {
        bool any = false;
        for (const auto& each : m_Enemies) {
            main::Enemy* enemy = each.Get();
            // The order matters: the id is inserted only once the enemy is known to have fallen,
            // so a standing enemy is never marked as shown. A failed insert means its fall was
            // shown before.
            if (!enemy || !enemy->isRagdoll() || !m_Fallen.insert(enemy->GetInstanceId()).second) continue;
            // Set before the effects check, so a fall counts as found even with effects off and no
            // needless search follows.
            any = true;
            if (!VisualEffects::Enabled()) continue;
            Spawn(_killBurst, ContactPoint(*enemy));
            HitFlash::Flash(enemy->GetGameObject(), _flashSeconds);
        }
        return any;
    };
    // If two enemies fall before the first call, that call shows both. The second finds nothing
    // new, searches the scene again and shows nothing, though its sound and pulse still play.
    if (showFalls()) return;
    FindEnemies();
    showFalls();
}

void GameFeedback::FindEnemies() {
    m_Enemies.clear();
    for (main::Enemy* enemy : runtime::FindObjectsOfType<main::Enemy>())
        m_Enemies.push_back(runtime::Ref<main::Enemy>::FromRaw(enemy));
}

void GameFeedback::RunnerDown() {
    // Both LevelFailed and Update lead here, so the latch lets the first one through and stops the
    // other.
    if (m_RunnerDown) return;
    m_RunnerDown = true;
    Vibrate(1.f, 250);
    if (!VisualEffects::Enabled()) return;
    // A pointer from the container can outlast its scene object, hence the separate check that the
    // runner is alive.
    if (auto runner = Engine::DI::DIContainer::AsSingle<Player>(); runner && runtime::IsAlive(runner.get()))
        Spawn(_deathBurst, runner->GetTransform().GetPosition() + glm::vec3(0.f, 1.f, 0.f));
    if (runtime::Engine* engine = runtime::Engine::Current())
        if (auto* brain = engine->GetSubsystem<runtime::CameraBrain>()) brain->Shake(_shakeAmplitude, _shakeSeconds);
}

// The sound plays even when no mover is found. Each trail is made a child of its mover and so
// travels with it.
void GameFeedback::Sent(const std::vector<runtime::GameObject*>& movers) {
    PlaySound("rope_hit");
    for (runtime::GameObject* mover : movers) Spawn(_sendTrail, mover->GetTransform().GetPosition(), mover);
}

runtime::GameObject* GameFeedback::Spawn(const std::shared_ptr<runtime::Template>& effect, const glm::vec3& position,
                                         runtime::GameObject* parent) {
    // A template left unset is allowed and simply shows nothing.
    if (!effect || !VisualEffects::Enabled()) return nullptr;
    auto made = runtime::Instantiate(*effect, parent);
    if (!made) return nullptr;
    // The effect's own place in its file is an offset from where it is spawned.
    if (parent == nullptr) made->GetTransform().SetPosition(position + made->GetTransform().GetLocalPosition());
    return made.get();
}

// Static, so button callbacks can use it without an instance. An unknown name or an absent audio
// system plays nothing.
void GameFeedback::PlaySound(const char* name) {
    auto* audio = runtime::AudioSystem::Get();
    if (audio == nullptr) return;
    const auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) audio->Play(it->second);
}

// The switch is read at every call, so a change needs no listener. Without a vibration switch
// there is no pulse, whereas sound without its switch does play.
void GameFeedback::Vibrate(float strength, unsigned milliseconds) {
    if (m_Vibration && m_Vibration->isEnable()) runtime::Haptics::Pulse(strength, milliseconds);
}

}  // namespace Main::UI
