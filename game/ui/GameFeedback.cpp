#include "game/ui/GameFeedback.h"

#include <functional>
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
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "game/ui/Sensers.h"
#include "runtime/app/Engine.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundSynth.h"
#include "runtime/haptics/Haptics.h"
#include "runtime/ui/Button.h"

namespace Main::UI {

namespace {

using runtime::Tone;
using Wave = runtime::Tone::Wave;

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

class LevelListener : public Engine::ILevelCompleted, public Engine::ILevelFailed {
public:
    explicit LevelListener(GameFeedback& owner) : m_Owner(owner) {}
    void LevelCompleted() override { GameFeedback::PlaySound("win"); }
    void LevelFailed() override {
        GameFeedback::PlaySound("lose");
        m_Owner.Vibrate(1.f, 250);
    }

private:
    GameFeedback& m_Owner;
};

class StoreListener : public Engine::IProductUpdated {
public:
    explicit StoreListener(std::weak_ptr<Engine::Store> store) : m_Store(std::move(store)) {}
    void OnProductUpdated(Engine::StoreUpdateInfo info) override {
        auto store = m_Store.lock();
        // A change is told twice, once for the old selection and once for the new one.
        if (store && info.product && info.product == store->GetSelectedProduct())
            GameFeedback::PlaySound("select");
    }

private:
    std::weak_ptr<Engine::Store> m_Store;
};

void SetMuted(bool muted) {
    if (auto* audio = runtime::AudioSystem::Get()) audio->SetMuted(muted);
}

}  // namespace

struct GameFeedback::Listeners {
    std::shared_ptr<SenserListener> audio;
    std::shared_ptr<LevelListener> level;
    std::shared_ptr<StoreListener> store;
};

void GameFeedback::Start() {
    m_Audio = Sensers::Last(Engine::SenserType::Audio);
    m_Vibration = Sensers::Last(Engine::SenserType::Vibration);
    m_Listeners = std::make_shared<Listeners>();
    m_WasSelecting = ActivatedHandler::isSometgingActivated;
    SetMuted(m_Audio && !m_Audio->isEnable());
    if (m_Audio) {
        m_Listeners->audio = std::make_shared<SenserListener>([](bool enable) { SetMuted(!enable); });
        m_Audio->OnProductUpdated().Subscribe(m_Listeners->audio);
    }
    m_Listeners->level = std::make_shared<LevelListener>(*this);
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(m_Listeners->level);
    Engine::GameStatue<Engine::ILevelFailed>::Subscribe(m_Listeners->level);
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::IStore>())
        if (auto store = std::dynamic_pointer_cast<Engine::Store>(entry.Lock());
            store && store->type() == Engine::StoreType::Skin)
            m_Store = store;
    if (m_Store) {
        m_Listeners->store = std::make_shared<StoreListener>(m_Store);
        m_Store->OnProductUpdated().Subscribe(m_Listeners->store);
    }
    m_EnemyKilled = Main::Action<>([this] {
        PlaySound("enemy_down");
        Vibrate(0.6f, 80);
    });
    main::Enemy::OnEnemyKilled.Add(m_EnemyKilled);
    m_RopeSent = Main::Action<glm::vec3>([](glm::vec3) { PlaySound("rope_hit"); });
    RopeObstacle::OnClickedOnEndPoint.Add(m_RopeSent);
    if (runtime::Engine* engine = runtime::Engine::Current())
        for (runtime::Button* button : engine->FindObjectsOfType<runtime::Button>(true))
            button->AddListener([] { PlaySound("tap"); });
}

void GameFeedback::Update() {
    // The selection lives in one flag shared by every anchor and box; a rise is a new selection.
    const bool selecting = ActivatedHandler::isSometgingActivated;
    if (selecting && !m_WasSelecting) PlaySound("select");
    m_WasSelecting = selecting;
}

void GameFeedback::OnDestroy() {
    main::Enemy::OnEnemyKilled.Remove(m_EnemyKilled);
    RopeObstacle::OnClickedOnEndPoint.Remove(m_RopeSent);
    if (!m_Listeners) return;
    if (m_Audio && m_Listeners->audio) m_Audio->OnProductUpdated().Unsubscribe(m_Listeners->audio);
    if (m_Store && m_Listeners->store) m_Store->OnProductUpdated().Unsubscribe(m_Listeners->store);
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(m_Listeners->level);
    Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(m_Listeners->level);
}

void GameFeedback::PlaySound(const char* name) {
    auto* audio = runtime::AudioSystem::Get();
    if (audio == nullptr) return;
    const auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end()) audio->Play(it->second);
}

void GameFeedback::Vibrate(float strength, unsigned milliseconds) {
    if (m_Vibration && m_Vibration->isEnable()) runtime::Haptics::Pulse(strength, milliseconds);
}

}  // namespace Main::UI
