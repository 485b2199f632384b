/*
 * Draws the stored caption and rectangle afresh at each Draw call.
 */
#include "apps/simulator/GUIBox.h"

#include "runtime/imgui/GUI.h"

namespace apps {

void GUIBox::Draw() {
    runtime::GUI::Box(_rect, _content.text);
}

}  // namespace apps
