/*
 * Plays the states of a controller on the bones below its object. Ready binds the controller on
 * first use, filling the parameter values and the bone list. Evaluate then advances the state
 * times, finishes a due cross-fade, tries the transitions and writes the pose, in that order. At
 * rest only m_Current is set; during a fade m_Next is the state coming in, and it counts as the
 * active one for transitions and queries.
 */
#include "runtime/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/anim/AnimationSystem.h"
#include "runtime/anim/AnimatorController.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Transform.h"

namespace runtime {

namespace {
constexpr int kAnyKind = -1;
}

Animator::Animator() = default;

Animator::~Animator() {
    // The system lists animators by bare pointer, so an entry left behind would dangle.
    if (m_System) m_System->Remove(*this);
}

void Animator::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("controller", _controller);
    v.Visit("speed", _speed);
}

void Animator::OnEnable() {
    if (Engine* engine = Engine::Current()) AnimationSystem::Ensure(*engine).Add(*this);
}

void Animator::OnDisable() {
    if (m_System) m_System->Remove(*this);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    // Forgetting the bound controller makes the next Ready bind afresh, even when the same
    // controller is set again, so one that failed before gets another try.
    m_Bound.reset();
    m_Broken = false;
}

// Cheap once bound: the work below runs only when the controller differs from the one bound last.
// Binding resets the parameters to their defaults and drops the running state.
bool Animator::Ready() {
    if (!_controller) return false;
    if (m_Bound == _controller) return !m_Broken;
    // Recorded before preparing, so a controller that fails is reported once and later calls stop
    // at the check above with m_Broken set.
    m_Bound = _controller;
    m_Broken = false;
    if (!_controller->IsPrepared()) {
        try {
            _controller->Prepare();
        } catch (const std::invalid_argument& e) {
            Log::Error("Animator on '" + GetGameObject().GetName() + "': the controller '" + _controller->GetName() +
                       "' is unusable: " + e.what());
            m_Broken = true;
            return false;
        }
    }
    m_Values.assign(_controller->parameters.size(), {});
    for (size_t i = 0; i < m_Values.size(); ++i) {
        m_Values[i].flag = _controller->parameters[i].defaultBool;
        m_Values[i].number = _controller->parameters[i].defaultFloat;
    }
    // -1 stands for no state; Evaluate enters the default state when it finds this.
    m_Current = -1;
    m_Next = -1;
    Rebind();
    return true;
}

// Builds one entry for each of the controller's bone paths, in their order, because SamplePose
// addresses bones by index.
void Animator::Rebind() {
    if (!m_Bound) return;
    std::vector<Bone> bones;
    for (const std::string& path : m_Bound->BonePaths()) {
        Bone bone;
        GameObject* object = path.empty() || path == "." ? &GetGameObject() : GetGameObject().FindChild(path);
        if (object == nullptr) {
            // The insert succeeds only the first time, which limits the warning to one for each
            // path.
            if (m_Warned.insert("bone:" + path).second)
                Log::Warning("Animator on '" + GetGameObject().GetName() + "': no bone '" + path + "' below it");
        } else {
            // A bone found again keeps the rest pose taken when it was first bound.
            bool known = false;
            // Reading the transform again could mistake a pose written by Pose for the rest pose.
            for (const Bone& old : m_Bones)
                if (old.object.Get() == object) {
                    bone = old;
                    known = true;
                }
            if (!known) {
                bone.object = Ref<GameObject>::FromRaw(object);
                bone.bindPosition = object->GetTransform().GetLocalPosition();
                bone.bindRotation = object->GetTransform().GetLocalRotation();
                bone.bindScale = object->GetTransform().GetLocalScale();
            }
        }
        // A missing bone is added too, with no object, so that the indexes of the bones after it
        // do not shift; Pose passes over it.
        bones.push_back(bone);
    }
    m_Bones = std::move(bones);
}

// Turns a name into an index shared by the controller's parameters and m_Values, or -1 when the
// name is unknown or its type differs.
int Animator::Parameter(const std::string& name, int expectedKind) const {
    int index = _controller ? _controller->FindParameter(name) : -1;
    bool fits = index >= 0 && (expectedKind == kAnyKind ||
                               static_cast<int>(_controller->parameters[static_cast<size_t>(index)].kind) == expectedKind);
    if (!fits) {
        if (m_Warned.insert("param:" + name).second)
            Log::Warning("Animator on '" + (HasGameObject() ? GetGameObject().GetName() : std::string("?")) +
                         "': parameter '" + name + "' does not exist with that type");
        return -1;
    }
    // The const getters do not call Ready, so the values may not be filled yet for this
    // controller; the index could then run past their end.
    if (m_Values.size() != _controller->parameters.size()) return -1;
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    // Binding has to come before the write, since it resets the values to their defaults and would
    // wipe out the new one. The other setters follow the same order.
    Ready();
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool)); i >= 0) m_Values[static_cast<size_t>(i)].flag = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool));
    return i >= 0 && m_Values[static_cast<size_t>(i)].flag;
}

// The flag stays up across frames until a transition that tests it is taken, ResetTrigger clears
// it or a new binding restores the defaults.
void Animator::SetTrigger(const std::string& name) {
    Ready();
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger)); i >= 0)
        m_Values[static_cast<size_t>(i)].flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
    Ready();
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger)); i >= 0)
        m_Values[static_cast<size_t>(i)].flag = false;
}

void Animator::SetFloat(const std::string& name, float value) {
    Ready();
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Float)); i >= 0)
        m_Values[static_cast<size_t>(i)].number = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Parameter(name, static_cast<int>(AnimatorParameterType::Float));
    return i >= 0 ? m_Values[static_cast<size_t>(i)].number : 0.f;
}

void Animator::SetInteger(const std::string& name, int value) {
    Ready();
    // Integers share the float field, which holds whole numbers exactly up to 16,777,216.
    if (int i = Parameter(name, static_cast<int>(AnimatorParameterType::Int)); i >= 0)
        m_Values[static_cast<size_t>(i)].number = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) const {
    int i = Parameter(name, static_cast<int>(AnimatorParameterType::Int));
    return i >= 0 ? static_cast<int>(m_Values[static_cast<size_t>(i)].number) : 0;
}

bool Animator::Play(const std::string& state) { return CrossFade(state, 0.f); }

bool Animator::CrossFade(const std::string& state, float seconds) {
    if (!Ready()) return false;
    int index = m_Bound->FindState(state);
    if (index < 0) return false;
    // A negative or non-finite time becomes 0, which Enter treats as a cut. Asking for the state
    // already playing restarts it.
    Enter(index, std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
    return true;
}

std::string Animator::GetCurrentStateName() const {
    if (!m_Bound) return {};
    // During a fade the state coming in is reported, not the one going out.
    int state = m_Next >= 0 ? m_Next : m_Current;
    return state >= 0 ? m_Bound->states[static_cast<size_t>(state)].name : std::string();
}

float Animator::GetNormalizedTime() const {
    if (!m_Bound) return 0.f;
    int state = m_Next >= 0 ? m_Next : m_Current;
    if (state < 0) return 0.f;
    int clip = m_Bound->states[static_cast<size_t>(state)].clipIndex;
    float length = clip >= 0 ? m_Bound->clips[static_cast<size_t>(clip)].length : 1.f;
    // Not wrapped for loops: 5 seconds into a clip of 2 gives 2.5. A state without a clip counts
    // as 1 second long.
    return (m_Next >= 0 ? m_NextTime : m_Time) / length;
}

int Animator::SubscribeStateEntered(std::function<void(const std::string&)> listener) {
    int token = m_NextToken++;
    m_Listeners[token] = std::move(listener);
    return token;
}

void Animator::UnsubscribeStateEntered(int token) { m_Listeners.erase(token); }

void Animator::Enter(int state, float fade) {
    // The first state has nothing to fade from, so it starts at once whatever the fade time. A cut
    // also drops a fade under way.
    if (m_Current < 0 || fade <= 0.f) {
        m_Current = state;
        m_Time = 0.f;
        m_Next = -1;
    } else {
        if (m_Next >= 0) {
            // A new fade starts from the state that was fading in.
            m_Current = m_Next;
            m_Time = m_NextTime;
        }
        m_Next = state;
        m_NextTime = 0.f;
        m_FadeElapsed = 0.f;
        m_FadeDuration = fade;
    }
    const std::string name = m_Bound->states[static_cast<size_t>(state)].name;
    // The name and the listeners are copied so that a listener may subscribe, unsubscribe or
    // change the controller while this loop runs. One removed during the round is still called in
    // it.
    auto listeners = m_Listeners;
    for (auto& [token, listener] : listeners) listener(name);
}

// All conditions must hold, so a transition without conditions passes.
bool Animator::ConditionsHold(int transition) const {
    const auto& t = m_Bound->transitions[static_cast<size_t>(transition)];
    for (const auto& c : t.conditions) {
        const Value& value = m_Values[static_cast<size_t>(c.parameterIndex)];
        bool holds = false;
        switch (c.kind) {
            case AnimatorConditionMode::If: holds = value.flag; break;
            case AnimatorConditionMode::IfNot: holds = !value.flag; break;
            case AnimatorConditionMode::Greater: holds = value.number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value.number < c.threshold; break;
            // Both sides are rounded to whole numbers, so 2.4 equals a threshold of 2 while 2.6
            // does not.
            case AnimatorConditionMode::Equals: holds = std::lround(value.number) == std::lround(c.threshold); break;
            case AnimatorConditionMode::NotEqual: holds = std::lround(value.number) != std::lround(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes at most one transition a call, the first that fits, so the order in the controller decides
// between several that could fire.
bool Animator::TryTransitions() {
    int active = m_Next >= 0 ? m_Next : m_Current;
    float activeTime = m_Next >= 0 ? m_NextTime : m_Time;
    const auto& transitions = m_Bound->transitions;
    // "Any" transitions come first, then those of the active state, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const auto& t = transitions[i];
            // A fromIndex of -1 marks an "any" transition; the second pass accepts only those
            // leaving the active state.
            if (pass == 0 ? t.fromIndex != -1 : t.fromIndex != active) continue;
            // Without this, an "any" transition whose condition stays true would restart its own
            // target again and again.
            if (pass == 0 && t.toIndex == active && !t.canTransitionToSelf) continue;
            // A cross-fade under way is not interrupted by the transitions of its source.
            if (m_Next >= 0 && pass == 1) continue;
            if (t.hasExitTime) {
                const auto& state = m_Bound->states[static_cast<size_t>(active)];
                float length = state.clipIndex >= 0 ? m_Bound->clips[static_cast<size_t>(state.clipIndex)].length : 1.f;
                // Exit time is measured in plays of the clip: with a length of 2 and an exit time
                // of 0.75, the transition is open from 1.5 seconds on.
                if (activeTime / length < t.exitTime) continue;
            }
            if (!ConditionsHold(static_cast<int>(i))) continue;
            // Triggers are used up only once the whole transition is accepted, so a failed attempt
            // leaves them set. Clearing them before Enter also keeps a trigger that a listener
            // raises during the call.
            for (const auto& c : t.conditions)
                if (m_Bound->parameters[static_cast<size_t>(c.parameterIndex)].kind == AnimatorParameterType::Trigger)
                    m_Values[static_cast<size_t>(c.parameterIndex)].flag = false;
            Enter(t.toIndex, t.duration);
            return true;
        }
    }
    return false;
}

void Animator::Evaluate(float deltaTime) {
    if (!Ready()) return;
    if (m_Current < 0) Enter(m_Bound->defaultStateIndex, 0.f);
    // A negative or non-finite frame time counts as 0.
    float step = (std::isfinite(deltaTime) ? std::max(0.f, deltaTime) : 0.f) * _speed;
    m_Time += step * m_Bound->states[static_cast<size_t>(m_Current)].speed;
    if (m_Next >= 0) {
        m_NextTime += step * m_Bound->states[static_cast<size_t>(m_Next)].speed;
        // The fade follows the animator's speed but not the speeds of the states: at speed 2, a
        // fade of 0.5 seconds is over in 0.25.
        m_FadeElapsed += step;
        if (m_FadeElapsed >= m_FadeDuration) {
            m_Current = m_Next;
            // The incoming state keeps the time it has already played, so its motion does not
            // start over when the fade ends.
            m_Time = m_NextTime;
            m_Next = -1;
        }
    }
    // Comes before Pose so that a state entered now already shows in this frame.
    TryTransitions();
    Pose();
}

void Animator::SamplePose(int state, float time, std::vector<glm::vec3>& positions,
                          std::vector<glm::quat>& rotations, std::vector<glm::vec3>& scales) const {
    size_t count = m_Bones.size();
    positions.resize(count);
    rotations.resize(count);
    scales.resize(count);
    for (size_t b = 0; b < count; ++b) {
        // Starting from the rest pose matters because the samplers leave their output alone for a
        // track without keys; a bone with only rotation keys keeps its rest position and scale.
        positions[b] = m_Bones[b].bindPosition;
        rotations[b] = m_Bones[b].bindRotation;
        scales[b] = m_Bones[b].bindScale;
    }
    int clipIndex = m_Bound->states[static_cast<size_t>(state)].clipIndex;
    if (clipIndex < 0) return;
    const AnimationClip& clip = m_Bound->clips[static_cast<size_t>(clipIndex)];
    const auto& curveBones = m_Bound->CurveBones()[static_cast<size_t>(clipIndex)];
    float clipTime = clip.ClipTime(time);
    for (size_t c = 0; c < clip.bones.size(); ++c) {
        // Curves are numbered within their clip and bones across the controller; this table leads
        // from one to the other.
        auto b = static_cast<size_t>(curveBones[c]);
        AnimationClip::SamplePosition(clip.bones[c], clipTime, positions[b]);
        AnimationClip::SampleRotation(clip.bones[c], clipTime, rotations[b]);
        AnimationClip::SampleScale(clip.bones[c], clipTime, scales[b]);
    }
}

void Animator::Pose() {
    SamplePose(m_Current, m_Time, m_PosA, m_RotA, m_ScaleA);
    float weight = 0.f;
    if (m_Next >= 0) {
        SamplePose(m_Next, m_NextTime, m_PosB, m_RotB, m_ScaleB);
        // At 0.1 seconds into a fade of 0.4, the weight is 0.25, a quarter of the way to the
        // incoming pose.
        weight = m_FadeDuration > 0.f ? std::clamp(m_FadeElapsed / m_FadeDuration, 0.f, 1.f) : 1.f;
    }
    for (size_t b = 0; b < m_Bones.size(); ++b) {
        // Every bone the controller animates is written, in its rest pose where the playing clips
        // leave it out, so that nothing keeps the pose of a state that has ended.
        GameObject* object = m_Bones[b].object.Get();
        if (object == nullptr) continue;
        glm::vec3 position = m_PosA[b];
        glm::quat rotation = m_RotA[b];
        glm::vec3 scale = m_ScaleA[b];
        if (m_Next >= 0) {
            position = position + (m_PosB[b] - position) * weight;
            rotation = glm::slerp(rotation, m_RotB[b], weight);
            scale = scale + (m_ScaleB[b] - scale) * weight;
        }
        Transform& transform = object->GetTransform();
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        if (scale != transform.GetLocalScale()) transform.SetLocalScale(scale);
    }
}

}  // namespace runtime
