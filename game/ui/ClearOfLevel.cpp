#include "game/ui/ClearOfLevel.h"

#include <algorithm>
#include <glm/common.hpp>
#include <utility>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "game/ui/ScreenBar.h"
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
        for (runtime::MeshRenderer* renderer :
             each->GetGameObject().template GetComponentsInChildren<runtime::MeshRenderer>()) {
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
    if (!(scale > 0.f)) return;
    const float screenHeight = static_cast<float>(runtime::Screen::Height());
    // Canvas height (y up) of a span of screen rows (y down).
    auto span = [&](float top, float bottom) {
        return std::make_pair((screenHeight - bottom) / scale, (screenHeight - top) / scale);
    };

    std::vector<runtime::RectTransform*> moved{card};
    for (const auto& follower : _followers)
        if (runtime::RectTransform* each = follower.Get(); each && each->GetGameObject().ActiveInHierarchy())
            moved.push_back(each);
    runtime::UiRect block = card->GetRect();
    for (runtime::RectTransform* each : moved) {
        const runtime::UiRect rect = each->GetRect();
        block.min = glm::min(block.min, rect.min);
        block.max = glm::max(block.max, rect.max);
    }
    const float height = block.Size().y;
    const float low = 0.f;
    const float high = canvas->GetRootRect().max.y;

    // What lies across the menu's columns, and the strips that cover the scene on every screen.
    std::vector<std::pair<float, float>> taken;
    for (const Box& box : KeptInView(*camera)) {
        if (box.max.x / scale < block.min.x || box.min.x / scale > block.max.x) continue;
        auto [spanLow, spanHigh] = span(box.min.y, box.max.y);
        taken.emplace_back(spanLow - _spacing, spanHigh + _spacing);
    }
    for (const CoveredStrip& strip : CoveredStrips())
        if (strip.rect.height > 0.f) taken.push_back(span(strip.rect.y, strip.rect.y + strip.rect.height));
    std::sort(taken.begin(), taken.end());

    // The free bands, from the bottom up.
    std::vector<std::pair<float, float>> bands;
    float from = low;
    for (const auto& [spanLow, spanHigh] : taken) {
        if (spanHigh <= from) continue;
        if (spanLow >= high) break;
        if (spanLow > from) bands.emplace_back(from, spanLow);
        from = std::max(from, spanHigh);
    }
    if (high > from) bands.emplace_back(from, high);
    if (bands.empty()) return;

    float bottom = 0.f;
    auto fits = std::find_if(bands.begin(), bands.end(),
                             [height](const auto& band) { return band.second - band.first >= height; });
    if (fits != bands.end()) {
        bottom = fits->first;
    } else {
        auto tallest = std::max_element(bands.begin(), bands.end(), [](const auto& a, const auto& b) {
            return a.second - a.first < b.second - b.first;
        });
        bottom =
            std::clamp(0.5f * (tallest->first + tallest->second - height), low, std::max(low, high - height));
    }
    const float delta = bottom - block.min.y;
    for (runtime::RectTransform* each : moved) each->anchoredPosition.y += delta;
}

void ClearOfLevel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_followers", _followers);
    v.Visit("_spacing", _spacing);
}

}  // namespace Main::UI
