/*
 * Builds the small object trees the UI tests work on: a canvas root, and images hung beneath a
 * parent. Both helpers return shared ownership, and loading the canvas into an engine is left to
 * the test.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/app/Application.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/GraphicRaycaster.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace ui_test {

// A canvas root with a raycaster.
inline std::shared_ptr<runtime::GameObject> MakeCanvas(const std::string& name = "Canvas") {
    auto canvas = runtime::GameObject::Create(name);
    canvas->AddComponent<runtime::Canvas>();
    canvas->AddComponent<runtime::RectTransform>();
    canvas->AddComponent<runtime::GraphicRaycaster>();
    return canvas;
}

// An image element under a parent, anchored at the parent's bottom left corner.
inline std::shared_ptr<runtime::GameObject> MakeImage(runtime::GameObject& parent, const std::string& name,
                                                      glm::vec2 position, glm::vec2 size) {
    auto object = runtime::GameObject::Create(name);
    auto rect = object->AddComponent<runtime::RectTransform>();
    // Anchors that meet in one point make sizeDelta the full size, and with the pivot also at zero
    // the position is that of the image's own bottom left corner.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.f);
    rect->pivot = glm::vec2(0.f);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    object->AddComponent<runtime::Image>();
    object->SetParent(&parent, false);
    return object;
}

}  // namespace ui_test
