#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "runtime/components/Component.h"

namespace runtime {

class RectTransform;

// Arranges the active child elements of its object. Layouts are refreshed each frame before the
// interface is hit-tested or drawn, or at once with LayoutRebuilder.
class LayoutGroup : public Component {
public:
    void VisitFields(FieldVisitor& v) override;
    // Places the children now.
    virtual void SetLayout() = 0;

protected:
    // Padding: left, right, top, bottom.
    glm::vec4 _padding{0.f};
};

// Children side by side, left to right, each keeping its width, over the full height.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    void VisitFields(FieldVisitor& v) override;
    void SetLayout() override;

private:
    float _spacing = 0.f;
    bool _expandHeight = true;
};

// Children one under another, top to bottom, each keeping its height, over the full width.
class VerticalLayoutGroup : public LayoutGroup {
public:
    void VisitFields(FieldVisitor& v) override;
    void SetLayout() override;

private:
    float _spacing = 0.f;
    bool _expandWidth = true;
};

// Children in cells of one size, row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    void VisitFields(FieldVisitor& v) override;
    void SetLayout() override;

private:
    glm::vec2 _cellSize{100.f};
    glm::vec2 _spacing{0.f};
    // Cells per row; 0 fits as many as the width allows.
    int _constraintCount = 0;
};

// Refreshes layouts on request.
class LayoutRebuilder {
public:
    // Lays out the element's groups and those below it now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace runtime
