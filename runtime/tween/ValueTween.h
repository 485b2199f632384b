#pragma once

#include <functional>

#include "runtime/scene/Object.h"
#include "runtime/tween/Tween.h"

namespace runtime {

// Drives one number from a start to an end value through a setter, for as long as its target (an
// engine object the setter touches) lives; a tween without a target plays to its end.
class ValueTween final : public Tween {
public:
    // A tween of the value from..to over duration seconds; apply receives each eased value.
    ValueTween(Object* target, float from, float to, float duration, std::function<void(float)> apply);

protected:
    void Apply(float fraction) override;
    bool TargetAlive() const override;

private:
    Ref<Object> m_Target;
    bool m_HasTarget;
    float m_From;
    float m_To;
    std::function<void(float)> m_Apply;
};

}  // namespace runtime
