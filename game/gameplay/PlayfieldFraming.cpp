/*
 * Keeps the level view's camera placed so that the playfield fits the free part of the screen.
 * LateUpdate() runs each frame but does work only for a new level or a changed screen size; it
 * takes the points once per level and leaves the placement to Frame(). Frame() turns the margin
 * and the covered strips into an area and asks ViewFit for a position, leaving rotation and field
 * of view alone. The size is remembered only after a successful fit, so a failed one is tried
 * again on the next frame.
 */
#include "game/gameplay/PlayfieldFraming.h"

#include <algorithm>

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
        // Forgetting the framed size makes a new level get its own placement even though the
        // screen has not changed.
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
    // Canvas units become pixels here: a margin of 30 at a scale factor of 1.5 is 45 pixels.
    const float margin = _margin * (_canvas ? _canvas->ScaleFactor() : 1.f);
    // Strips in the upper half of the screen push the area's top down, the others its bottom up.
    float top = 0.f;
    float bottom = height;
    for (const Main::UI::CoveredStrip& strip : Main::UI::CoveredStrips()) {
        if (strip.rect.width <= 0.f || strip.rect.height <= 0.f) continue;
        // The strip's middle decides its side, with y growing downwards. On a screen 2000 high, a
        // strip at y 0 and 150 high moves the top to 150, and one at y 1900 and 100 high moves the
        // bottom to 1900.
        if (strip.rect.y + strip.rect.height * 0.5f < height * 0.5f)
            top = std::max(top, strip.rect.y + strip.rect.height);
        else
            bottom = std::min(bottom, strip.rect.y);
    }
    // Left, top, right and bottom as fractions of the screen: a margin of 30 on a width of 1000
    // gives 0.03 and 0.97.
    runtime::ViewArea area{margin / width, (top + margin) / height, 1.f - margin / width, (bottom - margin) / height};
    runtime::Transform& placement = view->GetTransform();
    if (auto position = runtime::ViewFit::Position(m_Points, placement.GetRotation(), view->FieldOfView(),
                                                   width / height, area)) {
        placement.SetPosition(*position);
        m_FramedFor = {runtime::Screen::Width(), runtime::Screen::Height()};
    }
}

void PlayfieldFraming::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_view", _view);
    v.Visit("_canvas", _canvas);
    v.Visit("_margin", _margin);
}
