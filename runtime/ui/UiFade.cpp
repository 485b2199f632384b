/*
 * Plays appearing, disappearing and swelling effects by writing a CanvasGroup's alpha and a
 * RectTransform's draw scale. In and Punch each run a 0 to 1 tween whose callback derives the look
 * from the progress, while Out hands the fade to the current EventSystem and puts the object
 * itself back to normal. The group remembers the fade-in, so a later In or Out can stop it before
 * writing its own values.
 */
#include "runtime/ui/UiFade.h"

#include <cmath>

#include "runtime/scene/GameObject.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

namespace {
// Adds the group when the object has none, so In has somewhere to write the alpha and keep its
// tween.
CanvasGroup& GroupOf(GameObject& object) {
    if (auto* group = object.GetComponent<CanvasGroup>()) return *group;
    return *object.AddComponent<CanvasGroup>();
}

// Writes only to components that exist: without a group the alpha is dropped, without a rect the
// scale is.
void Place(GameObject& object, float alpha, float scale) {
    if (auto* group = object.GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
    if (auto* rect = object.GetComponent<RectTransform>()) rect->SetDrawScale(scale);
}
}  // namespace

std::shared_ptr<Tween> UiFade::In(GameObject& object, float seconds, float fromScale) {
    CanvasGroup& group = GroupOf(object);
    group.StopFade();
    // Written as a negation so that NaN also takes the immediate path, along with zero and
    // negative durations.
    if (!(seconds > 0.f)) {
        Place(object, 1.f, 1.f);
        return nullptr;
    }
    // The starting look is set at once, so the object is not at full strength before the tween's
    // first step.
    Place(object, 0.f, fromScale);
    GameObject* target = &object;
    auto tween = Tweens::Value(&object, 0.f, 1.f, seconds, [target, fromScale](float t) {
        const float alpha = EvaluateEase(Ease::OutQuad, t);
        // From 0.8 the scale covers the remaining 0.2: an eased value of 0 gives 0.8 and 1 gives
        // 1. OutBack passes 1 on the way, which makes the overshoot.
        const float scale = fromScale + (1.f - fromScale) * EvaluateEase(Ease::OutBack, t, 1.2f);
        Place(*target, alpha, scale);
    });
    tween->SetUnscaled(true);
    group.SetFade(tween);
    return tween;
}

void UiFade::Out(GameObject& object, float seconds, float toScale) {
    // This must come before the lines below, which reset the very look that is to fade out.
    // Without a current EventSystem nothing is left fading, but the reset still happens.
    if (EventSystem* events = EventSystem::Current()) events->FadeOut(object, seconds, toScale);
    // The running fade-in has to stop before Place, or its next step would overwrite the reset
    // values.
    if (auto* group = object.GetComponent<CanvasGroup>()) group->StopFade();
    Place(object, 1.f, 1.f);
}

std::shared_ptr<Tween> UiFade::Punch(GameObject& object, float seconds, float amount) {
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr || !(seconds > 0.f)) return nullptr;
    auto tween = Tweens::Value(rect, 0.f, 1.f, seconds, [rect, amount](float t) {
        // Half a sine wave: with amount 0.1 the scale is 1 at the start, 1.1 at t = 0.5 and 1 at
        // the end. The end is set exactly, since the sine of a rounded pi is not quite zero.
        rect->SetDrawScale(t >= 1.f ? 1.f : 1.f + amount * std::sin(3.14159265f * t));
    });
    tween->SetUnscaled(true);
    return tween;
}

}  // namespace runtime
