/*
 * Routes pointer presses to buttons or, where no interface is hit, to objects in the scene, and
 * collects the interface's quads for the renderer. A press remembers its button in m_Pressed, and
 * the release clicks it only if it lands on that same button. Hit tests, drawing and the point
 * lookup for buttons rebuild the layouts first, so they work on current rectangles. Fading copies
 * of hidden parts are kept apart and drawn last.
 */
#include "runtime/ui/EventSystem.h"

#include <algorithm>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RaycastHit.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

namespace {
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->IsActiveAndEnabled()) continue;
        GameObject* parent = canvas->GetGameObject().GetParent();
        // A canvas below another canvas is reached through its root, so listing it too would draw
        // it twice.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    // Ascending order draws higher canvases later and so on top; the stable sort keeps canvases of
    // equal order as they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

// What a part of the interface does to the quads below it: positions become p x scale + offset,
// alphas are multiplied.
struct DrawEffect {
    float scale = 1.f;
    glm::vec2 offset{0.f};
    float alpha = 1.f;

    bool Changes() const { return scale != 1.f || offset != glm::vec2(0.f) || alpha != 1.f; }
    // Adds an object's own draw scale and group alpha under this effect.
    DrawEffect Under(const GameObject& object) const {
        DrawEffect effect = *this;
        if (auto* rect = object.GetComponent<RectTransform>(); rect && rect->DrawScale() != 1.f) {
            // About the pivot c: p -> c + (p - c) s, placed under the parents' effect.
            const float own = rect->DrawScale();
            // The offset must use the parents' scale before it is multiplied. With no parent
            // effect, pivot 100 and own scale 0.9, the offset is 10: point 100 stays at 100 and
            // point 200 moves to 190.
            effect.offset += effect.scale * rect->PivotScreenPoint() * (1.f - own);
            effect.scale *= own;
        }
        if (auto* group = object.GetComponent<CanvasGroup>(); group && group->IsEnabled())
            effect.alpha *= group->GetAlpha();
        return effect;
    }
};

// The effect of an object's parents, from the top of its interface down.
DrawEffect EffectAbove(const GameObject& object) {
    std::vector<const GameObject*> parents;
    for (const GameObject* at = object.GetParent(); at != nullptr; at = at->GetParent()) parents.push_back(at);
    DrawEffect effect;
    // Gathered from the object upwards but applied from the top down, because each step builds on
    // the effect of the parent above it.
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) effect = effect.Under(**it);
    return effect;
}

// Draws an active object's graphics and those below it, depth first in file order.
void DrawTree(const GameObject& object, DrawList2D& list, const DrawEffect& above) {
    // Checking the object alone is enough below the start, since an inactive parent already ends
    // the walk; callers make sure that the starting object is active.
    if (!object.ActiveSelf()) return;
    const DrawEffect effect = above.Under(object);
    // A fully faded part draws nothing, and nothing below it shows either.
    if (effect.alpha <= 0.f) return;
    for (const auto& component : object.GetAllComponents()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
        // Marks where this graphic's vertices begin, so the transform touches only them. Children
        // receive the combined effect and transform their own, so no vertex is changed twice.
        const size_t first = list.Vertices().size();
        graphic->Populate(list);
        if (effect.Changes()) list.Transform(first, effect.scale, effect.offset, effect.alpha);
    }
    for (const auto& child : object.GetChildren()) DrawTree(*child, list, effect);
}
}  // namespace

EventSystem::EventSystem() {
    // The default way to find a tapped object. The layers are read at each call, so a change to
    // them counts from the next press.
    m_WorldRaycast = [this](const Ray& ray) -> GameObject* {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, Physics::Infinity, m_TapLayers)) return nullptr;
        return hit.GetGameObject();
    };
}

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSubsystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Install(Engine& engine) {
    // A second call returns the system already there and leaves the resolvers as they are.
    if (auto* existing = engine.GetSubsystem<EventSystem>()) return *existing;
    auto system = std::make_shared<EventSystem>();
    engine.AddSubsystem(system);
    // Scripted taps find their points through the engine running at the time.
    ScriptedInput::SetUiResolver([](const std::string& name) -> std::optional<glm::vec2> {
        EventSystem* current = Current();
        return current ? current->ButtonScreenPoint(name) : std::nullopt;
    });
    ScriptedInput::SetObjectResolver([](const std::string& name) -> std::optional<glm::vec2> {
        EventSystem* current = Current();
        return current ? current->ColliderScreenPoint(name) : std::nullopt;
    });
    return *system;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    RefreshLayouts();
    std::vector<RaycastResult> results;
    std::vector<Canvas*> canvases = RootCanvases();
    // Walks the canvases in reverse drawing order, so the one drawn last is asked first; Press and
    // Release take the first result as the top-most.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (GraphicRaycaster* raycaster : (*it)->GetGameObject().GetComponentsInChildren<GraphicRaycaster>())
            raycaster->Raycast(screenPoint, results);
    return results;
}

bool EventSystem::IsPointerOverUi(glm::vec2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

void EventSystem::SceneLoaded(Scene&) { HoldOffUiPresses(kSceneLoadHoldOff); }

void EventSystem::SceneUnloading(Scene&) {
    // Tap layers and running fades belong to the scene being left and don't carry over to the
    // next.
    m_TapLayers = Physics::DefaultRaycastLayers;
    m_Fades.clear();
}

void EventSystem::HoldOffUiPresses(float seconds) {
    // The later end wins: with 2 seconds still to go, a new request for 0.5 seconds changes
    // nothing.
    m_HoldOffUntil = std::max(m_HoldOffUntil, Time::UnscaledTimeAsDouble() + double(seconds));
}

// The small margin keeps rounding in the summed times from holding presses off for one frame more.
bool EventSystem::UiPressesHeldOff() const { return Time::UnscaledTimeAsDouble() < m_HoldOffUntil - 1e-9; }

void EventSystem::DispatchPointer() {
    glm::vec2 position = Input::MousePosition();
    if (Input::PressCanceled()) {
        // The press ended without a release (a lost finger, the app left): no click.
        if (Button* old = m_Pressed.Get()) old->SetPressed(false);
        // Forgetting the button here also means that a release reported in the same frame finds
        // nothing to click.
        m_Pressed.Reset();
    }
    bool down = Input::GetMouseButtonDown(0);
    bool up = Input::GetMouseButtonUp(0);
    // Released and pressed again within one frame: the old press ends before the new one begins.
    if (down && up && Input::GetMouseButton(0)) {
        Release(position);
        Press(position);
        return;
    }
    // When both happen in one frame and the button is up again, it was a quick tap: press first,
    // then release, or the click would be lost.
    if (down) Press(position);
    if (up) Release(position);
}

void EventSystem::Press(glm::vec2 position) {
    Engine* engine = Engine::Current();
    ImGuiLayer* gui = engine ? engine->GetSubsystem<ImGuiLayer>() : nullptr;
    // Immediate-mode windows (simulated ads, debug tools) lie over everything: a press on one
    // reaches neither the interface below nor the scene. Judged where this press lands.
    bool onGui = gui && gui->WantsPointerAt(position);
    std::vector<RaycastResult> hits = onGui ? std::vector<RaycastResult>{} : RaycastAll(position);
    // Set even when the press is then held off, since it still landed on the interface.
    m_PressOnUi = !hits.empty() || onGui;
    // Lets go of a button whose release never came, without a click, so that this system holds at
    // most one at a time.
    if (Button* old = m_Pressed.Get()) old->SetPressed(false);
    m_Pressed.Reset();
    if (onGui || (!hits.empty() && UiPressesHeldOff())) {
        // Nothing below the window is touched; an interface changing under the finger takes the
        // press and does nothing with it.
    } else if (!hits.empty()) {
        // The top-most element takes the press; it goes to its nearest button.
        if (Button* button = hits.front().gameObject->GetComponentInParent<Button>();
            button && button->Interactable() && button->IsActiveAndEnabled()) {
            // A button that can't be used still takes the press: the scene behind it is reached
            // only when no element was hit.
            button->SetPressed(true);
            m_Pressed = Ref<Button>::FromRaw(button);
        }
    } else if (m_WorldRaycast) {
        if (Camera* camera = Camera::Main()) {
            if (GameObject* hit = m_WorldRaycast(camera->ScreenPointToRay({position, 0.f}))) {
                // The copied shared pointers keep the components alive and the loop valid even if
                // an OnTap changes or destroys the object.
                std::vector<std::shared_ptr<Component>> components = hit->GetAllComponents();
                // Counts objects tapped, not components called.
                ++m_WorldTaps;
                for (auto& component : components)
                    if (component->IsActiveAndEnabled())
                        Engine::Invoke(*component, "OnTap", [&] { component->OnTap(); });
            }
        }
    }
}

void EventSystem::Release(glm::vec2 position) {
    Button* pressed = m_Pressed.Get();
    // Cleared before Click, whose handlers may run arbitrary code and should find no press in
    // progress.
    m_Pressed.Reset();
    if (!pressed) return;
    pressed->SetPressed(false);
    // Hit again at the release point: sliding off the button cancels the click, while sliding off
    // and back on still gives one.
    std::vector<RaycastResult> hits = RaycastAll(position);
    if (!hits.empty() && hits.front().gameObject->GetComponentInParent<Button>() == pressed) pressed->Click();
}

void EventSystem::RefreshLayouts() {
    // A canvas with a rectangle is rebuilt as a whole; without one, each enabled layout group
    // below it is laid out separately.
    for (Canvas* canvas : RootCanvases())
        if (auto* rect = canvas->GetGameObject().GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        else
            for (LayoutGroup* group : canvas->GetGameObject().GetComponentsInChildren<LayoutGroup>())
                if (group->IsEnabled()) group->SetLayout();
}

void EventSystem::BuildDrawList(DrawList2D& list) {
    RefreshLayouts();
    // A root canvas may itself sit below objects with a draw scale or a group alpha, so their
    // effect is worked out first.
    for (Canvas* canvas : RootCanvases()) DrawTree(canvas->GetGameObject(), list, EffectAbove(canvas->GetGameObject()));
    AppendFades(list);
}

void EventSystem::FadeOut(const GameObject& object, float seconds, float endScale) {
    Engine* engine = Engine::Current();
    // The object must still be active, so call this before hiding it. The negated test also
    // refuses a NaN duration, which would never expire.
    if (!(seconds > 0.f) || !object.ActiveInHierarchy() || !engine || !engine->GetSubsystem<Renderer>()) return;
    RefreshLayouts();
    Fade fade;
    fade.quads = std::make_shared<DrawList2D>();
    // The quads are captured as they look now, so the fade no longer needs the object and plays on
    // after it is hidden or destroyed.
    DrawTree(object, *fade.quads, EffectAbove(object));
    if (fade.quads->Indices().empty()) return;
    auto* rect = object.GetComponent<RectTransform>();
    // Without a rectangle there is no pivot, so the part shrinks or grows about the middle of the
    // screen.
    fade.pivot = rect ? rect->PivotScreenPoint() : glm::vec2(float(Screen::Width()), float(Screen::Height())) * 0.5f;
    fade.start = Time::UnscaledTimeAsDouble();
    fade.seconds = seconds;
    fade.endScale = endScale;
    m_Fades.push_back(std::move(fade));
}

void EventSystem::AppendFades(DrawList2D& list) {
    const double now = Time::UnscaledTimeAsDouble();
    // Expired fades go first, so what is drawn below still has time left.
    std::erase_if(m_Fades, [now](const Fade& fade) { return now - fade.start >= double(fade.seconds); });
    for (const Fade& fade : m_Fades) {
        const float t = std::clamp(float((now - fade.start) / double(fade.seconds)), 0.f, 1.f);
        const float scale = 1.f + (fade.endScale - 1.f) * t;
        // A fresh copy each frame, because Transform changes the quads in place and the scaling
        // would otherwise pile up.
        DrawList2D quads = *fade.quads;
        // The offset keeps the pivot still, and the alpha falls with the square of the time left:
        // halfway towards an end scale of 0.8, the scale is 0.9 and the alpha 0.25.
        quads.Transform(0, scale, fade.pivot * (1.f - scale), (1.f - t) * (1.f - t));
        list.Append(quads);
    }
}

void EventSystem::Render() {
    Engine* engine = Engine::Current();
    Renderer* renderer = engine ? engine->GetSubsystem<Renderer>() : nullptr;
    if (!renderer) return;
    DrawList2D list;
    BuildDrawList(list);
    renderer->Submit(list);
}

std::optional<glm::vec2> EventSystem::ButtonScreenPoint(const std::string& name) {
    RefreshLayouts();
    for (Button* button : FindObjectsOfType<Button>()) {
        // The first usable button of that name wins; one without a rectangle is passed over and
        // the search goes on.
        if (!button->IsActiveAndEnabled() || button->GetGameObject().GetName() != name) continue;
        auto* rect = button->GetGameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        glm::vec2 a, b;
        rect->GetScreenRect(a, b);
        return 0.5f * (a + b);
    }
    return std::nullopt;
}

std::optional<glm::vec2> EventSystem::ColliderScreenPoint(const std::string& name) {
    Engine* engine = Engine::Current();
    Camera* camera = Camera::Main();
    GameObject* object = engine ? engine->FindGameObject(name) : nullptr;
    if (!camera || !object) return std::nullopt;
    Collider* collider = object->GetComponent<Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) return std::nullopt;
    // These values, in the object's local space, stand for collider kinds not handled below:
    // probes around its origin, 0.4 away along each axis.
    glm::vec3 centre(0.f), half(0.4f);
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        centre = box->GetCenter();
        // Stays inside the faces: a box 2 wide is probed 0.8 from its centre, with the face at 1.
        half = box->GetSize() * 0.4f;
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
        centre = sphere->GetCenter();
        half = glm::vec3(sphere->GetRadius() * 0.6f);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        centre = capsule->GetCenter();
        half = glm::vec3(capsule->GetRadius() * 0.6f);
    }
    // The centre first, then points towards the faces and corners, so that a collider partly
    // hidden behind another is still tapped where it shows.
    std::vector<glm::vec3> probes = {centre};
    // Two probes per axis, six in all.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            glm::vec3 offset(0.f);
            offset[axis] = sign * half[axis];
            probes.push_back(centre + offset);
        }
    // The three low bits of c pick the signs of x, y and z, so c = 5 gives +, -, + and the eight
    // values cover every corner.
    for (int c = 0; c < 8; ++c)
        probes.push_back(centre + half * glm::vec3(c & 1 ? 1.f : -1.f, c & 2 ? 1.f : -1.f, c & 4 ? 1.f : -1.f));
    std::optional<glm::vec2> fallback;
    for (const glm::vec3& local : probes) {
        glm::vec3 screen = camera->WorldToScreenPoint(object->GetTransform().TransformPoint(local));
        // Points behind the camera or outside the screen can't be tapped.
        if (screen.z <= 0.f || screen.x < 0.f || screen.y < 0.f || screen.x >= float(Screen::Width()) ||
            screen.y >= float(Screen::Height()))
            continue;
        glm::vec2 point(screen.x, screen.y);
        // The first point on screen is kept in case every probe is covered by something else.
        if (!fallback) fallback = point;
        // Uses the same raycast as a real press, so a returned point reaches this object in the
        // scene; the interface isn't considered here.
        if (!m_WorldRaycast || m_WorldRaycast(camera->ScreenPointToRay(screen)) == object) return point;
    }
    return fallback;
}

}  // namespace runtime
