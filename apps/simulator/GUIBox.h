#pragma once

#include "apps/simulator/GUIView.h"

namespace apps {

// A box with its caption over its rectangle, in the skin's box style.
class GUIBox : public GUIView {
public:
    void Draw() override;
};

}  // namespace apps
