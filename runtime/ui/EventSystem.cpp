#include "runtime/ui/EventSystem.h"

#include <algorithm>

#include "runtime/app/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/DrawList2D.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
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
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}
}  // namespace

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSubsystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSubsystem<EventSystem>()) return *existing;
    auto system = std::make_shared<EventSystem>();
    engine.AddSubsystem(system);
    return *system;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    RefreshLayouts();
    std::vector<RaycastResult> results;
    std::vector<Canvas*> canvases = RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (GraphicRaycaster* raycaster : (*it)->GetGameObject().GetComponentsInChildren<GraphicRaycaster>())
            raycaster->Raycast(screenPoint, results);
    return results;
}

bool EventSystem::IsPointerOverUi(glm::vec2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

void EventSystem::DispatchPointer() {
    glm::vec2 position = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        std::vector<RaycastResult> hits = RaycastAll(position);
        m_PressOnUi = !hits.empty();
        if (Button* old = m_Pressed.Get()) old->SetPressed(false);
        m_Pressed.Reset();
        if (m_PressOnUi) {
            // The top-most element takes the press; it goes to its nearest button.
            if (Button* button = hits.front().gameObject->GetComponentInParent<Button>();
                button && button->Interactable() && button->IsActiveAndEnabled()) {
                button->SetPressed(true);
                m_Pressed = Ref<Button>::FromRaw(button);
            }
        } else if (m_WorldRaycast) {
            if (Camera* camera = Camera::Main()) {
                if (GameObject* hit = m_WorldRaycast(camera->ScreenPointToRay({position, 0.f}))) {
                    std::vector<std::shared_ptr<Component>> components = hit->GetAllComponents();
                    ++m_WorldTaps;
                    for (auto& component : components)
                        if (component->IsActiveAndEnabled())
                            Engine::Invoke(*component, "OnTap", [&] { component->OnTap(); });
                }
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        Button* pressed = m_Pressed.Get();
        m_Pressed.Reset();
        if (pressed) {
            pressed->SetPressed(false);
            std::vector<RaycastResult> hits = RaycastAll(position);
            if (!hits.empty() && hits.front().gameObject->GetComponentInParent<Button>() == pressed) pressed->Click();
        }
    }
}

void EventSystem::RefreshLayouts() {
    for (Canvas* canvas : RootCanvases())
        if (auto* rect = canvas->GetGameObject().GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        else
            for (LayoutGroup* group : canvas->GetGameObject().GetComponentsInChildren<LayoutGroup>())
                if (group->IsEnabled()) group->SetLayout();
}

void EventSystem::BuildDrawList(DrawList2D& list) {
    RefreshLayouts();
    for (Canvas* canvas : RootCanvases())
        for (Graphic* graphic : canvas->GetGameObject().GetComponentsInChildren<Graphic>())
            if (graphic->IsActiveAndEnabled()) graphic->Populate(list);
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
        if (!button->IsActiveAndEnabled() || button->GetGameObject().GetName() != name) continue;
        auto* rect = button->GetGameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        glm::vec2 a, b;
        rect->GetScreenRect(a, b);
        return 0.5f * (a + b);
    }
    return std::nullopt;
}

}  // namespace runtime
