#include "game/ui/ClearOfLevel.h"

#include <algorithm>
#include <glm/common.hpp>
#include <utility>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace Main::UI {

namespace {

// Grows a screen box by a world point seen through the camera; points behind it are left out.
void Add(const runtime::Camera& camera, const glm::vec3& world, ClearOfLevel::Box& box, bool& any) {
    glm::vec3 at = camera.WorldToScreenPoint(world);
    if (at.z <= 0.f) return;
    glm::vec2 point(at.x, at.y);
    box.min = any ? glm::min(box.min, point) : point;
    box.max = any ? glm::max(box.max, point) : point;
    any = true;
}

// The screen box of every mesh drawn for an object and its children.
template <class T>
void AddDrawn(const runtime::Camera& camera, std::vector<ClearOfLevel::Box>& boxes) {
    for (T* each : runtime::FindObjectsOfType<T>()) {
        ClearOfLevel::Box box;
        bool any = false;
        for (runtime::MeshRenderer* renderer : each->GetGameObject().template GetComponentsInChildren<runtime::MeshRenderer>()) {
            if (!renderer->IsEnabled() || !renderer->GetMesh()) continue;
            glm::vec3 low, high;
            renderer->GetMesh()->Bounds(low, high);
            const runtime::Transform& placement = renderer->GetGameObject().GetTransform();
            for (int corner = 0; corner < 8; ++corner)
                Add(camera,
                    placement.TransformPoint({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                              corner & 4 ? high.z : low.z}),
                    box, any);
        }
        if (any) boxes.push_back(box);
    }
}

}  // namespace

std::vector<ClearOfLevel::Box> ClearOfLevel::KeptInView(const runtime::Camera& camera) {
    std::vector<Box> boxes;
    AddDrawn<RopeObstacle>(camera, boxes);
    AddDrawn<ControllBox>(camera, boxes);
    AddDrawn<EndPoint>(camera, boxes);
    AddDrawn<main::Enemy>(camera, boxes);
    AddDrawn<Player>(camera, boxes);
    // A rope is its particles: its tube mesh is rebuilt in place every frame.
    for (runtime::Rope* rope : runtime::FindObjectsOfType<runtime::Rope>()) {
        Box box;
        bool any = false;
        const float radius = rope->GetParticleRadius();
        for (const glm::vec3& particle : rope->GetParticlePositions()) {
            Add(camera, particle + glm::vec3(0.f, radius, 0.f), box, any);
            Add(camera, particle - glm::vec3(0.f, radius, 0.f), box, any);
        }
        if (any) boxes.push_back(box);
    }
    return boxes;
}

void ClearOfLevel::LateUpdate() {
    auto* card = GetGameObject().GetComponent<runtime::RectTransform>();
    runtime::Camera* camera = runtime::Camera::Main();
    runtime::Canvas* canvas = card ? card->GetCanvas() : nullptr;
    if (card == nullptr || camera == nullptr || canvas == nullptr) return;
    const float scale = canvas->ScaleFactor();
    const float screenHeight = static_cast<float>(runtime::Screen::Height());
    if (!(scale > 0.f)) return;
    const runtime::UiRect rect = card->GetRect();
    const float height = rect.Size().y;
    const float low = _bottom;
    const float high = canvas->GetRootRect().max.y - _top;

    // What lies across the card's columns, as spans of canvas height (y up).
    std::vector<std::pair<float, float>> taken;
    for (const Box& box : KeptInView(*camera)) {
        const float left = box.min.x / scale, right = box.max.x / scale;
        if (right < rect.min.x || left > rect.max.x) continue;
        taken.emplace_back((screenHeight - box.max.y) / scale - _spacing, (screenHeight - box.min.y) / scale + _spacing);
    }
    std::sort(taken.begin(), taken.end());

    // The tallest free band between the limits.
    float bestLow = low, bestHigh = low, from = low;
    auto consider = [&](float to) {
        if (std::min(to, high) - from > bestHigh - bestLow) {
            bestLow = from;
            bestHigh = std::min(to, high);
        }
    };
    for (const auto& [spanLow, spanHigh] : taken) {
        if (spanHigh <= from) continue;
        if (spanLow >= high) break;
        consider(spanLow);
        from = std::max(from, spanHigh);
    }
    consider(high);
    if (bestHigh <= bestLow) return;
    // Centred in the band; a band shorter than the card still gets the card's middle.
    float center = 0.5f * (bestLow + bestHigh);
    center = std::clamp(center, low + 0.5f * height, std::max(low + 0.5f * height, high - 0.5f * height));
    card->anchoredPosition.y += center - rect.Center().y;
}

void ClearOfLevel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_top", _top);
    v.Visit("_bottom", _bottom);
    v.Visit("_spacing", _spacing);
}

}  // namespace Main::UI
