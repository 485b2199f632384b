#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "runtime/assets/Serializable.h"

namespace runtime {

// Key-framed local positions and rotations of named bones over time.
class AnimationClip : public Serializable {
public:
    // One key: a time in seconds and a value (a position, or Euler angles in degrees).
    class Key : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        float time = 0.f;
        glm::vec3 value{0.f};
    };

    // The keys of one bone, found by its path below the animator's object ("Hips/Torso/Head").
    class Curve : public Serializable {
    public:
        void VisitFields(FieldVisitor& v) override;
        std::string bone;
        std::vector<Key> position;
        std::vector<Key> rotation;
        // Scale factors per axis; none leaves the bone's own scale.
        std::vector<Key> scale;
        // Holds each key's value until the next key instead of blending between them.
        bool step = false;
        // Rotation keys as quaternions, filled by Prepare (or by SetRotationQuats).
        std::vector<glm::quat> rotationQuats;
        // Rotation keys given as quaternions (imported clips), kept as they are by Prepare;
        // the times must be ascending.
        void SetRotationQuats(const std::vector<float>& times, std::vector<glm::quat> quats);

    private:
        friend class AnimationClip;
        bool m_QuatKeys = false;
    };

    void VisitFields(FieldVisitor& v) override;

    // Sorts the keys and checks them; throws std::invalid_argument naming the problem.
    void Prepare();
    // The clip time for a state time: wrapped when looping, clamped otherwise.
    float ClipTime(float stateTime) const;
    // The position of a curve at a clip time; false when the curve has no position keys.
    static bool SamplePosition(const Curve& curve, float time, glm::vec3& out);
    // The rotation of a curve at a clip time; false when the curve has no rotation keys.
    static bool SampleRotation(const Curve& curve, float time, glm::quat& out);
    // The scale of a curve at a clip time; false when the curve has no scale keys.
    static bool SampleScale(const Curve& curve, float time, glm::vec3& out);

    std::string name;
    // Seconds of one play.
    float length = 1.f;
    bool loop = true;
    std::vector<Curve> bones;
};

}  // namespace runtime
