/*
 * Places the level view's camera so that the points from Playfield fit the free part of the
 * screen. LateUpdate takes a snapshot of points and tap target corners once per Level object, then
 * calls Frame while the screen size differs from the one last framed. Frame tries several pitches,
 * gets a position for each from ViewFit, and lets SmallestTarget decide between them. The framed
 * size is recorded only after a placement, so an attempt that fails is repeated on the next
 * LateUpdate.
 */
#include "game/gameplay/PlayfieldFraming.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "game/gameplay/Playfield.h"
#include "game/level/Level.h"
#include "game/ui/ScreenBar.h"
#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/camera/VirtualCamera.h"
#include "runtime/camera/ViewFit.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"

void PlayfieldFraming::LateUpdate() {
    Main::Level::Level* level = runtime::FindObjectOfType<Main::Level::Level>();
    if (level == nullptr) return;
    if (level != m_Level.Get()) {
        // The playfield as the level starts: what moves during play stays where it was framed.
        m_Level = runtime::Ref<Main::Level::Level>::FromRaw(level);
        m_Points = Playfield::Points();
        m_Targets.clear();
        for (runtime::GameObject* object : Playfield::TapObjects()) m_Targets.push_back(Playfield::ColliderCorners(*object));
        // No usable screen is 0 by 0, so this forces a new framing even when the size has not
        // changed since the last level.
        m_FramedFor = {0, 0};
    }
    if (m_FramedFor == glm::ivec2(runtime::Screen::Width(), runtime::Screen::Height())) return;
    Frame();
}

void PlayfieldFraming::Frame() {
    runtime::VirtualCamera* view = _view.Get();
    if (view == nullptr || m_Points.empty()) return;
    const float width = static_cast<float>(runtime::Screen::Width());
    const float height = static_cast<float>(runtime::Screen::Height());
    if (width <= 0.f || height <= 0.f) return;
    const float margin = _margin * (_canvas ? _canvas->ScaleFactor() : 1.f);
    float top, bottom;
    Main::UI::OpenRows(top, bottom);
    // Pixels become fractions of the screen: a 30 pixel margin on a width of 1080 leaves about
    // 0.028 to 0.972 across.
    runtime::ViewArea area{margin / width, (top + margin) / height, 1.f - margin / width, (bottom - margin) / height};
    runtime::Transform& placement = view->GetTransform();
    // Captured once, before the first placement overwrites it; reading it again later would add
    // the extra pitch on top of itself.
    if (!m_Authored) m_Authored = placement.GetRotation();
    const float aspect = width / height;
    // Steps of a few degrees: the smallest target's size changes smoothly with the pitch.
    constexpr float kStep = 4.f;
    // The 0.01 lets screens at or just above 9:16 (0.5625) qualify; 3:4 (0.75) gets 0 and tries
    // the authored pitch alone.
    const float steeper = aspect < 9.f / 16.f + 0.01f ? std::max(0.f, _steeperBy) : 0.f;
    std::optional<glm::vec3> best;
    glm::quat bestRotation = *m_Authored;
    float bestSize = -1.f;
    // With 16 degrees allowed this tries 0, 4, 8, 12 and 16.
    for (float extra = 0.f; extra <= steeper + 0.01f; extra += kStep) {
        // Multiplying on the right turns about the view's own x axis, so the tilt works whatever
        // the heading.
        const glm::quat rotation = *m_Authored * glm::angleAxis(glm::radians(extra), glm::vec3(1.f, 0.f, 0.f));
        auto position = runtime::ViewFit::Position(m_Points, rotation, view->FieldOfView(), aspect, area);
        if (!position) continue;
        const float size = SmallestTarget(*position, rotation, view->FieldOfView(), width, height);
        // A steeper look must show the smallest target clearly larger to be taken.
        if (!best || size > bestSize * 1.05f) {
            best = position;
            bestRotation = rotation;
            bestSize = size;
        }
    }
    if (best) {
        placement.SetRotation(bestRotation);
        placement.SetPosition(*best);
        m_FramedFor = {runtime::Screen::Width(), runtime::Screen::Height()};
    }
}

float PlayfieldFraming::SmallestTarget(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                                       float width, float height) const {
    const glm::vec3 u = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 v = rotation * glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 w = rotation * glm::vec3(0.f, 0.f, 1.f);
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The field of view is vertical, so the horizontal half extent follows from the aspect.
    const float tanX = tanY * width / height;
    float smallest = std::numeric_limits<float>::infinity();
    for (const std::vector<glm::vec3>& corners : m_Targets) {
        glm::vec2 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
        for (const glm::vec3& corner : corners) {
            const glm::vec3 d = corner - position;
            const float depth = glm::dot(d, w);
            // A corner level with or behind the camera has no projection; dividing by its depth
            // would fail or mirror it.
            if (depth <= 0.f) continue;
            // Pixels from the screen's centre: 1 unit up at depth 10, with 60 degrees and 1920
            // rows, is about 166.
            const glm::vec2 at(glm::dot(d, u) / depth / tanX * 0.5f * width, glm::dot(d, v) / depth / tanY * 0.5f * height);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        // With every corner skipped, low stays above high and the target is left out.
        if (high.x >= low.x) smallest = std::min({smallest, high.x - low.x, high.y - low.y});
    }
    return std::isfinite(smallest) ? smallest : 0.f;
}

void PlayfieldFraming::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_view", _view);
    v.Visit("_canvas", _canvas);
    v.Visit("_margin", _margin);
    v.Visit("_steeperBy", _steeperBy);
}
