/*
 * Moves an animator asset between its file fields and the indexed form used at run time. The field
 * visitors carry names and mode strings, and once a read is complete the controller is prepared,
 * which turns those strings into enum values and list indices. Preparation follows a fixed order:
 * parameters and clips first, then states, which refer to clips, then transitions, which refer to
 * states and parameters, and last the shared bone table. The first problem found is thrown as an
 * exception and leaves the controller marked unprepared.
 */
#include "runtime/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/LoadError.h"

namespace runtime {

// The enum kind is not visited, because Prepare derives it from the type string. After changing
// type in code, Prepare has to run again.
void AnimatorController::Parameter::VisitFields(FieldVisitor& v) {
    v.Visit("name", name);
    v.Visit("type", type);
    v.Visit("defaultBool", defaultBool);
    v.Visit("defaultFloat", defaultFloat);
}

void AnimatorController::Condition::VisitFields(FieldVisitor& v) {
    v.Visit("parameter", parameter);
    v.Visit("mode", mode);
    v.Visit("threshold", threshold);
}

void AnimatorController::State::VisitFields(FieldVisitor& v) {
    v.Visit("name", name);
    v.Visit("clip", clip);
    v.Visit("speed", speed);
}

// The two state indices are not part of the file. Prepare works them out from the names in from
// and to.
void AnimatorController::Transition::VisitFields(FieldVisitor& v) {
    v.Visit("from", from);
    v.Visit("to", to);
    v.Visit("duration", duration);
    v.Visit("hasExitTime", hasExitTime);
    v.Visit("exitTime", exitTime);
    v.Visit("canTransitionToSelf", canTransitionToSelf);
    v.Visit("conditions", conditions);
}

void AnimatorController::VisitFields(FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("parameters", parameters);
    // Relies on the clip list being unchanged since the last Prepare: with 2 own clips and 3 taken
    // from the model, the list holds 5 and the first 2 are written.
    if (m_ClipsAdded && !v.IsReading()) {
        // The clips taken from clipsFrom belong to the model: only the file's own are written.
        std::vector<AnimationClip> own(clips.begin(), clips.begin() + std::ptrdiff_t(m_OwnClips));
        v.Visit("clips", own);
    } else {
        v.Visit("clips", clips);
    }
    v.VisitAsset("clipsFrom", clipsFrom);
    v.Visit("states", states);
    v.Visit("defaultState", defaultState);
    v.Visit("transitions", transitions);
    if (v.IsReading()) {
        // Checked here, while the file is being read, so that a bad controller is refused whole.
        try {
            // Has to come after all the visits above, since names can only be resolved once clips,
            // states, parameters and transitions are present.
            Prepare();
        } catch (const std::invalid_argument& e) {
            LoadContext{GetPath(), "", "AnimatorController", ""}.Fail(e.what());
        }
    }
}

// Returns the first match, and Prepare depends on that to detect duplicates. The comparison is
// exact, including case.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Prepare() {
    // Cleared first, so that an exception from any check below leaves IsPrepared false, even if an
    // earlier call had succeeded.
    m_Prepared = false;
    using std::invalid_argument;
    for (size_t i = 0; i < parameters.size(); ++i) {
        Parameter& p = parameters[i];
        if (p.name.empty()) throw invalid_argument("a parameter has no name");
        // The lookup yields the first entry of that name, so a repeat finds an index other than
        // its own. With "Speed", "Jump", "Speed", the third entry has index 2 but finds 0 and is
        // refused.
        if (FindParameter(p.name) != static_cast<int>(i)) throw invalid_argument("parameter '" + p.name + "' is listed twice");
        if (p.type == "Bool") p.kind = AnimatorParameterType::Bool;
        else if (p.type == "Trigger") p.kind = AnimatorParameterType::Trigger;
        else if (p.type == "Float") p.kind = AnimatorParameterType::Float;
        else if (p.type == "Int") p.kind = AnimatorParameterType::Int;
        else throw invalid_argument("parameter '" + p.name + "' has the unknown type '" + p.type + "'");
    }
    // Drops the clips appended by the previous call before counting the own ones. Without this, a
    // second call would count the model's clips as own, append them again and then refuse them as
    // duplicates.
    if (m_ClipsAdded) clips.resize(m_OwnClips);
    m_OwnClips = clips.size();
    m_ClipsAdded = clipsFrom != nullptr;
    if (clipsFrom) clips.insert(clips.end(), clipsFrom->Clips().begin(), clipsFrom->Clips().end());
    // Runs over the joined list, so an own clip and a model clip may not share a name either.
    for (size_t i = 0; i < clips.size(); ++i) {
        clips[i].Prepare();
        if (FindClip(clips[i].name) != static_cast<int>(i))
            throw invalid_argument("clip '" + clips[i].name + "' is listed twice");
    }
    if (states.empty()) throw invalid_argument("there is no state");
    for (size_t i = 0; i < states.size(); ++i) {
        State& s = states[i];
        // "Any" is reserved because a transition uses it as its source to mean no particular
        // state.
        if (s.name.empty() || s.name == "Any") throw invalid_argument("a state needs a name other than 'Any'");
        if (FindState(s.name) != static_cast<int>(i)) throw invalid_argument("state '" + s.name + "' is listed twice");
        // A state without a clip is allowed and keeps index -1. Code that uses clipIndex must test
        // for that before indexing the clip list.
        s.clipIndex = s.clip.empty() ? -1 : FindClip(s.clip);
        if (!s.clip.empty() && s.clipIndex < 0)
            throw invalid_argument("state '" + s.name + "' plays the unknown clip '" + s.clip + "'");
        if (!std::isfinite(s.speed)) throw invalid_argument("state '" + s.name + "' has a speed that is not a number");
    }
    // An empty name selects state 0, which exists because an empty state list was refused above.
    defaultStateIndex = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultStateIndex < 0) throw invalid_argument("the default state '" + defaultState + "' is unknown");
    for (Transition& t : transitions) {
        std::string label = "transition '" + t.from + "' -> '" + t.to + "'";
        // After this check, -1 can only mean "Any", since an unknown source name has thrown. The
        // target has no such wildcard and must name a state.
        t.fromIndex = t.from == "Any" ? -1 : FindState(t.from);
        if (t.from != "Any" && t.fromIndex < 0) throw invalid_argument(label + " starts at an unknown state");
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) throw invalid_argument(label + " leads to an unknown state");
        // Zero is accepted; infinities and NaN are refused along with negative values.
        if (!std::isfinite(t.duration) || t.duration < 0.f) throw invalid_argument(label + " has a negative duration");
        if (!std::isfinite(t.exitTime)) throw invalid_argument(label + " has an exit time that is not a number");
        // Without conditions a transition waits for the end of the clip, never fires every frame.
        if (t.conditions.empty() && !t.hasExitTime) {
            // This changes the file fields themselves, so writing the controller later stores the
            // exit time of 1 set here.
            t.hasExitTime = true;
            t.exitTime = 1.f;
        }
        for (Condition& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0) throw invalid_argument(label + " tests the unknown parameter '" + c.parameter + "'");
            AnimatorParameterType type = parameters[static_cast<size_t>(c.parameterIndex)].kind;
            // Bools and triggers take only the flag modes, while floats and ints take only the
            // comparing modes. A "Greater" test on a Bool is therefore refused here and need not
            // be handled during playback.
            bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            if (c.mode == "If") c.kind = AnimatorConditionMode::If;
            else if (c.mode == "IfNot") c.kind = AnimatorConditionMode::IfNot;
            else if (c.mode == "Greater") c.kind = AnimatorConditionMode::Greater;
            else if (c.mode == "Less") c.kind = AnimatorConditionMode::Less;
            else if (c.mode == "Equals") c.kind = AnimatorConditionMode::Equals;
            else if (c.mode == "NotEqual") c.kind = AnimatorConditionMode::NotEqual;
            else throw invalid_argument(label + " has the unknown condition mode '" + c.mode + "'");
            bool flagMode = c.kind == AnimatorConditionMode::If || c.kind == AnimatorConditionMode::IfNot;
            if (flag != flagMode)
                throw invalid_argument(label + ": mode '" + c.mode + "' does not fit parameter '" + c.parameter + "'");
            if (type == AnimatorParameterType::Trigger && c.kind == AnimatorConditionMode::IfNot)
                throw invalid_argument(label + ": trigger '" + c.parameter + "' can only be tested with 'If'");
        }
    }
    m_BonePaths.clear();
    // One inner list per clip, filled in the order of that clip's curves, so the entry at position
    // k belongs to curve k. If clip 0 animates hips and spine, and clip 1 spine and arm, the paths
    // become hips, spine, arm and the lists {0, 1} and {1, 2}.
    m_CurveBones.assign(clips.size(), {});
    for (size_t c = 0; c < clips.size(); ++c)
        for (const auto& curve : clips[c].bones) {
            int index = -1;
            for (size_t b = 0; b < m_BonePaths.size(); ++b)
                if (m_BonePaths[b] == curve.bone) index = static_cast<int>(b);
            if (index < 0) {
                index = static_cast<int>(m_BonePaths.size());
                m_BonePaths.push_back(curve.bone);
            }
            m_CurveBones[c].push_back(index);
        }
    // Reached only when no check has thrown.
    m_Prepared = true;
}

}  // namespace runtime
