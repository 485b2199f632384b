/*
 * Holds key tracks for bones and samples them at a given time. Prepare has to run first: it
 * validates the clip, sorts the keys and turns Euler rotations into quaternions, which
 * SampleRotation reads. A caller then maps a state time through ClipTime and passes the result to
 * the samplers, which find the surrounding keys with Bracket and blend between them.
 */
#include "runtime/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/Transform.h"

namespace runtime {

void AnimationClip::Key::VisitFields(FieldVisitor& v) {
    v.Visit("time", time);
    v.Visit("value", value);
}

void AnimationClip::Curve::VisitFields(FieldVisitor& v) {
    v.Visit("bone", bone);
    v.Visit("position", position);
    v.Visit("rotation", rotation);
    v.Visit("scale", scale);
    v.Visit("step", step);
}

void AnimationClip::Curve::SetRotationQuats(const std::vector<float>& times, std::vector<glm::quat> quats) {
    // The keys carry only the times here and their values stay zero; the rotations themselves sit
    // at the same indexes in rotationQuats.
    rotation.assign(times.size(), Key{});
    for (size_t i = 0; i < times.size(); ++i) rotation[i].time = times[i];
    rotationQuats = std::move(quats);
    m_QuatKeys = true;
}

void AnimationClip::VisitFields(FieldVisitor& v) {
    v.Visit("name", name);
    v.Visit("length", length);
    v.Visit("loop", loop);
    v.Visit("bones", bones);
}

void AnimationClip::Prepare() {
    if (name.empty()) throw std::invalid_argument("a clip has no name");
    if (!std::isfinite(length) || length <= 0.f) throw std::invalid_argument("clip '" + name + "' needs a length above 0");
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    for (Curve& curve : bones) {
        // Adding the components tests them together, since a NaN or an infinity in one of them
        // makes the sum non-finite.
        for (auto* keys : {&curve.position, &curve.rotation, &curve.scale})
            for (const Key& key : *keys)
                if (!std::isfinite(key.time) || !std::isfinite(key.value.x + key.value.y + key.value.z))
                    throw std::invalid_argument("clip '" + name + "', bone '" + curve.bone + "': a key is not a number");
        // The stable sort keeps keys with equal times in their given order, so a pair of them can
        // form a sudden jump.
        std::stable_sort(curve.position.begin(), curve.position.end(), byTime);
        std::stable_sort(curve.scale.begin(), curve.scale.end(), byTime);
        if (curve.m_QuatKeys) {
            // Sorting the keys alone would part them from their quaternions, so wrong order is
            // rejected instead.
            if (curve.rotationQuats.size() != curve.rotation.size() || !std::is_sorted(curve.rotation.begin(), curve.rotation.end(), byTime))
                throw std::invalid_argument("clip '" + name + "', bone '" + curve.bone + "': rotation keys out of order");
            // Going on would replace the given quaternions with ones built from the zero key
            // values.
            continue;
        }
        std::stable_sort(curve.rotation.begin(), curve.rotation.end(), byTime);
        // Cleared first so that preparing the clip again does not append a second set.
        curve.rotationQuats.clear();
        for (const Key& key : curve.rotation) curve.rotationQuats.push_back(EulerToQuat(key.value));
    }
}

float AnimationClip::ClipTime(float stateTime) const {
    if (length <= 0.f) return 0.f;
    if (loop) {
        // With a length of 2, a state time of 5 gives 1, and -0.5 gives -0.5 from fmod, which the
        // next line lifts to 1.5.
        float t = std::fmod(stateTime, length);
        return t < 0.f ? t + length : t;
    }
    return std::clamp(stateTime, 0.f, length);
}

namespace {

// The pair of keys around a time and the blend between them.
template <class Keys>
bool Bracket(const Keys& keys, float time, size_t& a, size_t& b, float& t) {
    if (keys.empty()) return false;
    if (time <= keys.front().time || keys.size() == 1) {
        a = b = 0;
        t = 0.f;
        return true;
    }
    if (time >= keys.back().time) {
        a = b = keys.size() - 1;
        t = 0.f;
        return true;
    }
    // Finds the first key later than the time. For keys at 0, 1 and 3 and a time of 1.5, b is 2, a
    // is 1 and t is 0.25. The end checks above guarantee a key on both sides.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float value, const auto& key) { return value < key.time; });
    b = static_cast<size_t>(it - keys.begin());
    a = b - 1;
    float span = keys[b].time - keys[a].time;
    t = span > 0.f ? (time - keys[a].time) / span : 0.f;
    return true;
}

// A vector key track at a time: blended between the keys around it, or the earlier one's value.
bool SampleVector(const std::vector<AnimationClip::Key>& keys, bool step, float time, glm::vec3& out) {
    size_t a, b;
    float t;
    if (!Bracket(keys, time, a, b, t)) return false;
    if (step) t = 0.f;
    out = keys[a].value + (keys[b].value - keys[a].value) * t;
    return true;
}

}  // namespace

bool AnimationClip::SamplePosition(const Curve& curve, float time, glm::vec3& out) {
    return SampleVector(curve.position, curve.step, time, out);
}

bool AnimationClip::SampleScale(const Curve& curve, float time, glm::vec3& out) {
    return SampleVector(curve.scale, curve.step, time, out);
}

bool AnimationClip::SampleRotation(const Curve& curve, float time, glm::quat& out) {
    size_t a, b;
    float t;
    // Differing sizes mean the quaternions do not match the keys, as before Prepare; out is then
    // left as the caller set it.
    if (curve.rotationQuats.size() != curve.rotation.size() || !Bracket(curve.rotation, time, a, b, t)) return false;
    out = a == b || curve.step ? curve.rotationQuats[a] : glm::slerp(curve.rotationQuats[a], curve.rotationQuats[b], t);
    return true;
}

}  // namespace runtime
