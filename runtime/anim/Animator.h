#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {

class AnimatorController;
class AnimationSystem;

// Plays the state machine of an animator asset on the bones below its object, driven by bool,
// trigger, float and int parameters. While disabled it does not pose the bones (a ragdoll can take
// over).
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    // Uses another controller; the machine restarts at its default state.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& GetController() const { return _controller; }

    // Parameter access by name; an unknown name or a parameter of another type logs one warning.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Sets a trigger; it stays set until a transition uses it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Jumps to a state (no cross-fade); false when the state is unknown.
    bool Play(const std::string& state);
    // Cross-fades to a state over seconds; false when the state is unknown.
    bool CrossFade(const std::string& state, float seconds);
    // The current state's name (the target once a cross-fade is under way), empty before the first step.
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
    // Plays of the current state's clip so far (1 = once).
    float GetNormalizedTime() const;
    // True while a cross-fade is under way.
    bool IsInTransition() const { return m_Next >= 0; }

    // Adds a listener told each time a state is entered; returns its token.
    int SubscribeStateEntered(std::function<void(const std::string&)> listener);
    void UnsubscribeStateEntered(int token);

    // Advances the machine by seconds and poses the bones (the animation system's step).
    void Evaluate(float deltaTime);
    // Finds the bones again (after the object tree changed).
    void Rebind();

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The animator asset played.
    std::shared_ptr<AnimatorController> _controller;
    // Playback speed of every state.
    float _speed = 1.f;

private:
    friend class AnimationSystem;

    struct Bone {
        Ref<GameObject> object;
        glm::vec3 bindPosition{0.f};
        glm::quat bindRotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 bindScale{1.f};
    };
    struct Value {
        bool flag = false;
        float number = 0.f;
    };

    bool Ready();
    int Parameter(const std::string& name, int expectedKind) const;
    void Enter(int state, float fade);
    bool TryTransitions();
    bool ConditionsHold(int transition) const;
    void Pose();
    void SamplePose(int state, float time, std::vector<glm::vec3>& positions, std::vector<glm::quat>& rotations,
                    std::vector<glm::vec3>& scales) const;

    std::shared_ptr<AnimatorController> m_Bound;
    std::vector<Bone> m_Bones;
    std::vector<Value> m_Values;
    int m_Current = -1;
    float m_Time = 0.f;
    int m_Next = -1;
    float m_NextTime = 0.f;
    float m_FadeElapsed = 0.f;
    float m_FadeDuration = 0.f;
    bool m_Broken = false;
    mutable std::set<std::string> m_Warned;
    std::map<int, std::function<void(const std::string&)>> m_Listeners;
    int m_NextToken = 1;
    AnimationSystem* m_System = nullptr;
    // Scratch buffers of the pose, kept to avoid allocating every frame.
    std::vector<glm::vec3> m_PosA, m_PosB;
    std::vector<glm::quat> m_RotA, m_RotB;
    std::vector<glm::vec3> m_ScaleA, m_ScaleB;
};

}  // namespace runtime
