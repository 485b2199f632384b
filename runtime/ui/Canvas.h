#pragma once

#include <glm/vec2.hpp>

#include "runtime/components/Component.h"
#include "runtime/ui/UiRect.h"

namespace runtime {

// The root of a user interface drawn over the scene. Its elements are laid out in reference units
// (1080 x 1920 by default) and scaled to the screen, blending width and height matching, or
// expanding so that the whole reference area always fits.
class Canvas : public Component {
public:
    // How reference units follow the screen.
    enum class ScreenMatchMode {
        // Blends the width and height ratios by matchWidthOrHeight (on a log scale).
        MatchWidthOrHeight = 0,
        // The smaller ratio: the canvas is never narrower or shorter than the reference, so a
        // layout made for it fits on every screen shape, with room to spare along one side.
        Expand = 1,
        // The larger ratio: the canvas never exceeds the reference on either side.
        Shrink = 2,
    };

    void VisitFields(FieldVisitor& v) override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units (the screen divided by the scale).
    UiRect GetRootRect() const;
    // Canvases with a higher order draw over lower ones and are hit first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }
    // 0 matches the width, 1 the height.
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = static_cast<int>(mode); }

private:
    glm::vec2 _referenceResolution{1080.f, 1920.f};
    float _matchWidthOrHeight = 0.5f;
    int _screenMatchMode = 0;
    int _sortingOrder = 0;
};

}  // namespace runtime
