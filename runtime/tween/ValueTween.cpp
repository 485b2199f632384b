/*
 * Turns the eased fraction into a number between two ends and passes it to a setter.
 */
#include "runtime/tween/ValueTween.h"

namespace runtime {

ValueTween::ValueTween(Object* target, float from, float to, float duration, std::function<void(float)> apply)
    : Tween(duration),
      m_Target(Ref<Object>::FromRaw(target)),
      m_HasTarget(target != nullptr),
      m_From(from),
      m_To(to),
      m_Apply(std::move(apply)) {}

void ValueTween::Apply(float fraction) {
    if (m_Apply) m_Apply(m_From + (m_To - m_From) * fraction);
}

// The flag tells a tween made without a target from one whose target has since gone.
bool ValueTween::TargetAlive() const { return !m_HasTarget || m_Target.Get() != nullptr; }

}  // namespace runtime
