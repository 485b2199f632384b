#pragma once

#include <memory>

#include "runtime/components/Component.h"

namespace runtime {

class Tween;

// Fades everything its object and the objects below it draw: alpha multiplies their colours, and
// nested groups multiply. Pointer hits are not changed.
class CanvasGroup : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    float GetAlpha() const { return _alpha; }
    // Sets the alpha, kept within [0, 1].
    void SetAlpha(float alpha);
    // The fade driving this group; a new one kills the one before.
    void SetFade(std::shared_ptr<Tween> fade);
    // Stops the fade driving this group, if any, where it is.
    void StopFade();

private:
    float _alpha = 1.f;
    std::weak_ptr<Tween> m_Fade;
};

}  // namespace runtime
