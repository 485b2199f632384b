#include "game/ui/ClearOfLevel.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>
#include <utility>

#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "game/level/ILevelsData.h"
#include "game/level/Level.h"
#include "game/ui/LevelsProgress.h"
#include "game/ui/PanelPlay.h"
#include "engine/di/DIContainer.h"
#include "runtime/ui/Text.h"
#include "game/ui/ScreenBar.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/SkinnedMeshRenderer.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

namespace Main::UI {

namespace {

// A span of canvas height, low to high, and what covering a unit of it costs.
struct Span {
    float low = 0.f;
    float high = 0.f;
    float weight = 1.f;
};

// Covering the runner, the top bar or the banner costs more than covering the whole level.
constexpr float kKeepClear = 1000.f;

// Grows a screen box by a world point seen through the camera; points behind it are left out.
void Add(const runtime::Camera& camera, const glm::vec3& world, ClearOfLevel::Box& box, bool& any) {
    glm::vec3 at = camera.WorldToScreenPoint(world);
    if (at.z <= 0.f) return;
    glm::vec2 point(at.x, at.y);
    box.min = any ? glm::min(box.min, point) : point;
    box.max = any ? glm::max(box.max, point) : point;
    any = true;
}

// The world corners of every mesh drawn for an object and its children.
std::vector<glm::vec3> DrawnCorners(const runtime::GameObject& object) {
    std::vector<glm::vec3> corners;
    for (runtime::MeshRenderer* renderer : object.GetComponentsInChildren<runtime::MeshRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetMesh()) continue;
        glm::vec3 low, high;
        renderer->GetMesh()->Bounds(low, high);
        const runtime::Transform& placement = renderer->GetGameObject().GetTransform();
        for (int corner = 0; corner < 8; ++corner)
            corners.push_back(placement.TransformPoint(
                {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
    }
    for (runtime::SkinnedMeshRenderer* skin : object.GetComponentsInChildren<runtime::SkinnedMeshRenderer>()) {
        glm::vec3 low, high;
        if (!skin->IsEnabled() || !skin->WorldBounds(low, high)) continue;
        for (int corner = 0; corner < 8; ++corner)
            corners.push_back({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
    }
    return corners;
}

// The screen box of world corners moved by an offset; nothing when all lie behind the camera.
void AddBox(const runtime::Camera& camera, const std::vector<glm::vec3>& corners, const glm::vec3& offset,
            std::vector<ClearOfLevel::Box>& boxes) {
    ClearOfLevel::Box box;
    bool any = false;
    for (const glm::vec3& corner : corners) Add(camera, corner + offset, box, any);
    if (any) boxes.push_back(box);
}

// The screen box of every mesh drawn for each object of a kind.
template <class T>
void AddDrawn(const runtime::Camera& camera, std::vector<ClearOfLevel::Box>& boxes) {
    for (T* each : runtime::FindObjectsOfType<T>()) AddBox(camera, DrawnCorners(each->GetGameObject()), {}, boxes);
}

// Where an element of the given height, between 0 and high, covers the least of the taken spans
// (of equal places the lowest): its bottom and how much it covers.
std::pair<float, float> LeastCovering(const std::vector<Span>& taken, float height, float high) {
    const float top = std::max(0.f, high - height);
    std::vector<float> candidates{0.f};
    for (const Span& span : taken) {
        candidates.push_back(span.high);
        candidates.push_back(span.low - height);
    }
    float best = 0.f;
    float bestCost = std::numeric_limits<float>::infinity();
    for (float candidate : candidates) {
        const float bottom = std::clamp(candidate, 0.f, top);
        float cost = 0.f;
        for (const Span& span : taken)
            cost += span.weight * std::max(0.f, std::min(span.high, bottom + height) - std::max(span.low, bottom));
        if (cost < bestCost - 0.01f || (cost <= bestCost + 0.01f && bottom < best)) {
            best = bottom;
            bestCost = cost;
        }
    }
    return {best, bestCost};
}

}  // namespace

std::vector<ClearOfLevel::Box> ClearOfLevel::KeptInView(const runtime::Camera& camera) {
    std::vector<Box> boxes;
    AddDrawn<RopeObstacle>(camera, boxes);
    AddDrawn<ControllBox>(camera, boxes);
    AddDrawn<EndPoint>(camera, boxes);
    // The shuffle moves each enemy a little at every load: it is kept clear of at every place.
    for (main::Enemy* enemy : runtime::FindObjectsOfType<main::Enemy>()) {
        const std::vector<glm::vec3> corners = DrawnCorners(enemy->GetGameObject());
        for (const glm::vec3& place : enemy->StartPlaces())
            AddBox(camera, corners, place - enemy->GetTransform().GetPosition(), boxes);
    }
    AddDrawn<Player>(camera, boxes);
    return boxes;
}

std::vector<ClearOfLevel::Box> ClearOfLevel::RopesInView(const runtime::Camera& camera) {
    // A rope is its particles: its tube mesh is rebuilt in place every frame.
    std::vector<Box> boxes;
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

void ClearOfLevel::Start() {
    auto data = Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsData>();
    if (runtime::Text* title = _compactTitle.Get(); title && data) title->SetText(PanelPlay::LevelText(PanelPlay::ShownLevel(*data)));
}

void ClearOfLevel::LateUpdate() {
    runtime::Camera* camera = runtime::Camera::Main();
    if (camera == nullptr || !GetGameObject().ActiveInHierarchy()) return;
    // Ropes settle over the first frames; whole pixels of change only place the menu again.
    const std::vector<Box> ropes = RopesInView(*camera);
    Basis basis;
    basis.level = runtime::FindObjectOfType<Main::Level::Level>();
    basis.screen = {runtime::Screen::Width(), runtime::Screen::Height()};
    basis.camera = camera->GetTransform().GetPosition();
    basis.view = camera->GetTransform().GetRotation();
    for (const Box& box : ropes) basis.ropes.emplace_back(glm::ivec4(glm::round(glm::vec4(box.min, box.max) / 4.f)));
    if (basis == m_Basis) return;
    m_Basis = std::move(basis);
    m_Kept = KeptInView(*camera);
    Place(ropes);
}

void ClearOfLevel::Place(const std::vector<Box>& ropes) {
    auto* card = GetGameObject().GetComponent<runtime::RectTransform>();
    runtime::Canvas* canvas = card ? card->GetCanvas() : nullptr;
    if (card == nullptr || canvas == nullptr) return;
    const float scale = canvas->ScaleFactor();
    if (!(scale > 0.f)) return;
    const float screenHeight = static_cast<float>(runtime::Screen::Height());
    const float high = canvas->GetRootRect().max.y;
    // Canvas heights (y up) of a span of screen rows (y down).
    auto toCanvas = [&](float top, float bottom, float weight) {
        return Span{(screenHeight - bottom) / scale, (screenHeight - top) / scale, weight};
    };
    std::vector<Span> strips;
    for (const CoveredStrip& strip : CoveredStrips())
        if (strip.rect.height > 0.f)
            strips.push_back(toCanvas(strip.rect.y, strip.rect.y + strip.rect.height, kKeepClear));
    std::vector<Box> boxes = ropes;
    boxes.insert(boxes.end(), m_Kept.begin(), m_Kept.end());
    // The runner's box comes last of what is kept in view.
    const size_t runner = runtime::FindObjectOfType<Player>() && !m_Kept.empty() ? boxes.size() - 1 : boxes.size();
    // What lies across the columns from left to right: the strips, and the level's parts there.
    auto takenAcross = [&](float left, float right) {
        std::vector<Span> taken = strips;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            if (box.max.x / scale < left || box.min.x / scale > right) continue;
            Span span = toCanvas(box.min.y, box.max.y, i == runner ? kKeepClear : 1.f);
            taken.push_back({span.low - _spacing, span.high + _spacing, span.weight});
        }
        return taken;
    };

    // The start button first, as one group, so that it stays low; then the card, off the button too.
    std::vector<runtime::RectTransform*> button;
    for (const auto& part : _startButton)
        if (runtime::RectTransform* each = part.Get(); each && each->GetGameObject().ActiveInHierarchy())
            button.push_back(each);
    std::vector<Span> beside;
    if (!button.empty()) {
        runtime::UiRect group = button.front()->GetRect();
        for (runtime::RectTransform* each : button) {
            group.min = glm::min(group.min, each->GetRect().min);
            group.max = glm::max(group.max, each->GetRect().max);
        }
        const float height = group.Size().y;
        const float bottom = LeastCovering(takenAcross(group.min.x, group.max.x), height, high).first;
        for (runtime::RectTransform* each : button) each->anchoredPosition.y += bottom - group.min.y;
        beside.push_back({bottom - _spacing, bottom + height + _spacing, kKeepClear});
    }
    if (!m_Measured) {
        m_FullHeight = card->sizeDelta.y;
        if (runtime::RectTransform* hint = _hint.Get()) m_HintY = hint->anchoredPosition.y;
        m_Measured = true;
    }
    const runtime::UiRect rect = card->GetRect();
    std::vector<Span> taken = takenAcross(rect.min.x, rect.max.x);
    taken.insert(taken.end(), beside.begin(), beside.end());
    auto [bottom, covered] = LeastCovering(taken, m_FullHeight, high);
    // A level with no room for the whole card gets the compact one, if that covers less.
    bool compact = false;
    if (covered > 0.f && _hint.Get() != nullptr) {
        auto [compactBottom, compactCovered] = LeastCovering(taken, _compactHeight, high);
        if (compactCovered < covered) {
            compact = true;
            bottom = compactBottom;
        }
    }
    for (const auto& part : _hiddenWhenCompact)
        if (runtime::GameObject* each = part.Get(); each && each->ActiveSelf() == compact)
            each->SetActive(!compact);
    if (runtime::Text* title = _compactTitle.Get(); title && title->GetGameObject().ActiveSelf() != compact)
        title->GetGameObject().SetActive(compact);
    if (runtime::RectTransform* hint = _hint.Get()) hint->anchoredPosition.y = compact ? _compactHintY : m_HintY;
    card->sizeDelta.y = compact ? _compactHeight : m_FullHeight;
    card->anchoredPosition.y += bottom - card->GetRect().min.y;
}

bool ClearOfLevel::ShowsLevelNumber() const {
    if (const runtime::Text* title = _compactTitle.Get(); title && title->GetGameObject().ActiveInHierarchy()) return true;
    for (const auto& part : _hiddenWhenCompact)
        if (const runtime::GameObject* each = part.Get(); each && each->ActiveInHierarchy() && each->GetComponent<LevelsProgress>())
            return true;
    return false;
}

std::vector<ClearOfLevel::Box> ClearOfLevel::MenuBoxes() const {
    std::vector<Box> boxes;
    auto add = [&boxes](const runtime::RectTransform* rect) {
        if (rect == nullptr || !rect->GetGameObject().ActiveInHierarchy()) return;
        Box box;
        rect->GetScreenRect(box.min, box.max);
        boxes.push_back(box);
    };
    for (const auto& part : _startButton) add(part.Get());
    add(GetGameObject().GetComponent<runtime::RectTransform>());
    return boxes;
}

void ClearOfLevel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_startButton", _startButton);
    v.Visit("_hint", _hint);
    v.Visit("_hiddenWhenCompact", _hiddenWhenCompact);
    v.Visit("_compactTitle", _compactTitle);
    v.Visit("_compactHeight", _compactHeight);
    v.Visit("_compactHintY", _compactHintY);
    v.Visit("_spacing", _spacing);
}

}  // namespace Main::UI
