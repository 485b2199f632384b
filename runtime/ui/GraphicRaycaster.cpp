/*
 * Tests a screen point against the screen rectangles of the graphics below its object, gathering
 * hits in drawing order and handing them over reversed.
 */
#include "runtime/ui/GraphicRaycaster.h"

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/RectTransform.h"

namespace runtime {

void GraphicRaycaster::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const {
    if (!IsActiveAndEnabled()) return;
    // Drawing order is depth first in file order; later graphics are on top.
    std::vector<Graphic*> graphics = GetGameObject().GetComponentsInChildren<Graphic>(false);
    std::vector<RaycastResult> hits;
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (!g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
        RectTransform* rect = g->GetRectTransform();
        if (!rect) continue;
        glm::vec2 a, b;
        rect->GetScreenRect(a, b);
        // Edges count as inside, so a point on a shared edge hits both neighbours.
        if (screenPoint.x >= a.x && screenPoint.x <= b.x && screenPoint.y >= a.y && screenPoint.y <= b.y)
            hits.push_back({g, &g->GetGameObject(), int(i)});
    }
    // Appending keeps hits already in the list ahead of these.
    results.insert(results.end(), hits.rbegin(), hits.rend());
}

}  // namespace runtime
