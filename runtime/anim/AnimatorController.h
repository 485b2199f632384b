#pragma once

#include <string>
#include <vector>

#include <memory>

#include "runtime/anim/AnimationClip.h"
#include "runtime/anim/IClipSource.h"
#include "runtime/assets/Asset.h"

namespace runtime {

// The kinds of animator parameter.
enum class AnimatorParameterType { Bool, Trigger, Float, Int };

// How a transition condition tests its parameter.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// An animator asset: parameters, clips, states playing the clips and transitions between states.
// The file is checked whole when it is read.
class AnimatorController final : public Asset {
public:
    // A named parameter with its starting value.
    class Parameter : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        std::string name;
        // "Bool", "Trigger", "Float" or "Int".
        std::string type = "Bool";
        bool defaultBool = false;
        float defaultFloat = 0.f;
        AnimatorParameterType kind = AnimatorParameterType::Bool;
    };

    // A test of one parameter.
    class Condition : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        std::string parameter;
        // "If", "IfNot" (bools and triggers), "Greater", "Less" (numbers), "Equals", "NotEqual" (ints).
        std::string mode = "If";
        float threshold = 0.f;
        AnimatorConditionMode kind = AnimatorConditionMode::If;
        int parameterIndex = -1;
    };

    // A state playing a clip.
    class State : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        std::string name;
        std::string clip;
        float speed = 1.f;
        int clipIndex = -1;
    };

    // A change of state when every condition holds (and, with an exit time, once the state has
    // played that fraction of its clip), cross-fading over duration seconds.
    class Transition : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        // The source state, or "Any" for every state.
        std::string from;
        std::string to;
        float duration = 0.25f;
        bool hasExitTime = false;
        float exitTime = 1.f;
        // An "Any" transition may restart its own target state.
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
        int fromIndex = -1;
        int toIndex = -1;
    };

    void VisitFields(FieldVisitor& v) override;

    // Resolves names and checks the whole controller; throws std::invalid_argument naming the
    // problem. Done when the file is read; controllers made in code call it themselves.
    void Prepare();
    // True once Prepare succeeded.
    bool IsPrepared() const { return m_Prepared; }

    // Index of a state, parameter or clip by name; -1 when absent.
    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    int FindClip(const std::string& name) const;
    // Every distinct bone path the clips animate, and per clip and curve its index in that list.
    const std::vector<std::string>& BonePaths() const { return m_BonePaths; }
    const std::vector<std::vector<int>>& CurveBones() const { return m_CurveBones; }

    // The fields of the file.
    std::vector<Parameter> parameters;
    std::vector<AnimationClip> clips;
    // A model whose clips are added after the file's own (a state names them like the others).
    std::shared_ptr<IClipSource> clipsFrom;
    std::vector<State> states;
    // The state entered first; the first state when empty.
    std::string defaultState;
    std::vector<Transition> transitions;
    // The default state's index, set by Prepare.
    int defaultStateIndex = 0;

private:
    std::vector<std::string> m_BonePaths;
    std::vector<std::vector<int>> m_CurveBones;
    bool m_Prepared = false;
    // How many of the clips are the file's own; the rest came from clipsFrom at the last Prepare.
    size_t m_OwnClips = 0;
    bool m_ClipsAdded = false;
};

}  // namespace runtime
