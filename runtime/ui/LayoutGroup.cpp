/*
 * Positions child rect transforms in a row, a column or a grid. Each group reads its own current
 * rectangle, walks the same filtered child list and writes anchors, size and position through
 * SetInsetFromParentTopLeft. A group's own size must therefore be settled before its children are
 * placed, which the rebuilder's order provides.
 */
#include "runtime/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

namespace {
// Takes direct children in their order; inactive ones and those without a rect transform are left
// out and leave no gap.
std::vector<RectTransform*> LaidOutChildren(const GameObject& owner) {
    std::vector<RectTransform*> children;
    for (const auto& child : owner.GetChildren())
        if (child->ActiveSelf())
            if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    return children;
}
}  // namespace

void LayoutGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("padding", _padding);
}

void HorizontalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Visit("spacing", _spacing);
    v.Visit("expandHeight", _expandHeight);
}

void HorizontalLayoutGroup::SetLayout() {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    glm::vec2 size = own->GetRect().Size();
    float x = _padding.x;
    for (RectTransform* child : LaidOutChildren(GetGameObject())) {
        // Expanding replaces the child's sizeDelta.y with the group's height less top and bottom
        // padding.
        float h = _expandHeight ? size.y - _padding.z - _padding.w : child->sizeDelta.y;
        child->SetInsetFromParentTopLeft({x, _padding.z}, {child->sizeDelta.x, h});
        // sizeDelta.x equals the width here because the inset call makes both anchors meet.
        x += child->sizeDelta.x + _spacing;
    }
}

void VerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Visit("spacing", _spacing);
    v.Visit("expandWidth", _expandWidth);
}

void VerticalLayoutGroup::SetLayout() {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    glm::vec2 size = own->GetRect().Size();
    float y = _padding.z;
    for (RectTransform* child : LaidOutChildren(GetGameObject())) {
        // The expanded width is the group's width less left and right padding; otherwise the child
        // keeps its own.
        float w = _expandWidth ? size.x - _padding.x - _padding.y : child->sizeDelta.x;
        child->SetInsetFromParentTopLeft({_padding.x, y}, {w, child->sizeDelta.y});
        y += child->sizeDelta.y + _spacing;
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Visit("cellSize", _cellSize);
    v.Visit("spacing", _spacing);
    v.Visit("constraintCount", _constraintCount);
}

void GridLayoutGroup::SetLayout() {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    float width = own->GetRect().Size().x - _padding.x - _padding.y;
    // The last cell needs no spacing after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. At least one column avoids dividing
    // by zero below.
    int columns = _constraintCount > 0
                      ? _constraintCount
                      : std::max(1, int(std::floor((width + _spacing.x) / (_cellSize.x + _spacing.x))));
    int index = 0;
    for (RectTransform* child : LaidOutChildren(GetGameObject())) {
        // With 3 columns, index 4 lands in column 1 of row 1.
        int col = index % columns, row = index / columns;
        child->SetInsetFromParentTopLeft(
            {_padding.x + col * (_cellSize.x + _spacing.x), _padding.z + row * (_cellSize.y + _spacing.y)}, _cellSize);
        ++index;
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    // Parents first, so children that are groups themselves see their final size.
    std::vector<LayoutGroup*> groups = rect.GetGameObject().GetComponentsInChildren<LayoutGroup>(true);
    // Disabled groups are skipped, so their children stay where they were.
    for (LayoutGroup* group : groups)
        if (group->IsEnabled()) group->SetLayout();
}

}  // namespace runtime
