/*
 * Holds an alpha clamped to 0..1 and a weak link to the tween that fades it, so the group doesn't
 * keep a finished fade alive.
 */
#include "runtime/ui/CanvasGroup.h"

#include <algorithm>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/tween/Tween.h"

namespace runtime {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("alpha", _alpha);
    if (v.IsReading()) _alpha = std::clamp(_alpha, 0.f, 1.f);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.f, 1.f); }

void CanvasGroup::SetFade(std::shared_ptr<Tween> fade) {
    StopFade();
    m_Fade = fade;
}

void CanvasGroup::StopFade() {
    // Killed without completing: the alpha stays where it is and the fade's completion callback
    // doesn't run.
    if (auto running = m_Fade.lock()) running->Kill();
    m_Fade.reset();
}

}  // namespace runtime
