/*
 * Moves a pulsing hand over the next object the player should tap, and hides it when there is
 * nothing to point at. Start stores the original positions; Update then decides each frame between
 * hiding and pointing, using the saved win, the game state, how far the objects have moved and
 * which are already selected.
 */
#include "game/tutorial/TutorialHint.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/RopeObstacle.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

namespace Main::Tutorial {
namespace {

// Farther than this from its place, an object to select has been sent.
constexpr float kMovedDistance = 0.1f;

// An object with neither component never counts as selected, so the hand would stay on it.
bool Selected(runtime::GameObject& object) {
    if (auto* rope = object.GetComponent<RopeObstacle>()) return rope->isActivated;
    if (auto* box = object.GetComponent<ControllBox>()) return box->isActivated;
    return false;
}

}  // namespace

void TutorialHint::Start() {
    m_StartPositions.clear();
    // An empty reference still adds an entry, which keeps the positions aligned with _select by
    // index.
    for (const auto& reference : _select)
        m_StartPositions.push_back(reference.Get() ? reference.Get()->GetTransform().GetPosition() : glm::vec3(0.f));
    Hide();
}

bool TutorialHint::isDone() { return _done.value() != 0; }

runtime::GameObject* TutorialHint::NextTarget() const {
    // The list is searched from the start each time, so deselecting an earlier object brings the
    // hand back to it.
    for (const auto& reference : _select)
        if (runtime::GameObject* object = reference.Get(); object && !Selected(*object)) return object;
    return _destination.Get();
}

bool TutorialHint::AnyMoved() const {
    for (size_t i = 0; i < _select.size() && i < m_StartPositions.size(); ++i)
        if (runtime::GameObject* object = _select[i].Get();
            object && glm::distance(object->GetTransform().GetPosition(), m_StartPositions[i]) > kMovedDistance)
            return true;
    return false;
}

void TutorialHint::Hide() {
    m_Target.Reset();
    if (runtime::GameObject* hand = _hand.Get(); hand && hand->ActiveSelf()) hand->SetActive(false);
}

void TutorialHint::Update() {
    if (isDone()) return Hide();
    // This has to come before the AnyMoved check: a won attempt has usually moved its objects, and
    // returning there first would leave the win unsaved.
    if (GameManager::isCompleted()) {
        _done.value(1);
        return Hide();
    }
    // Sent this attempt: the hand comes back on the next one until the level is won.
    if (AnyMoved()) return Hide();
    runtime::GameObject* hand = _hand.Get();
    runtime::GameObject* target = GameManager::isPlaying() ? NextTarget() : nullptr;
    if (hand == nullptr || target == nullptr) return Hide();
    m_Target = runtime::Ref<runtime::GameObject>::FromRaw(target);
    // Advances only while the hand is shown, so the pulse resumes where it stopped.
    m_Clock += runtime::Time::DeltaTime();
    float wave = std::sin(m_Clock * _pulseSpeed);
    // With the default height of 1.2 the hand bobs between 1.0 and 1.4 above the target, while its
    // scale swings from 0.85 to 1.15. At speed 5 one pulse takes about 1.26 s.
    hand->GetTransform().SetPosition(target->GetTransform().GetPosition() +
                                     glm::vec3(0.f, _height + 0.2f * wave, 0.f));
    hand->GetTransform().SetLocalScale(glm::vec3(1.f + 0.15f * wave));
    // Switched on after being placed, so it does not appear at its old position.
    if (!hand->ActiveSelf()) hand->SetActive(true);
}

void TutorialHint::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_select", _select);
    v.Visit("_destination", _destination);
    v.Visit("_hand", _hand);
    v.Visit("_height", _height);
    v.Visit("_pulseSpeed", _pulseSpeed);
    v.Visit("_done", _done);
}

}  // namespace Main::Tutorial
