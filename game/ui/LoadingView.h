#pragma once

#include "runtime/components/Component.h"

namespace Main::UI {

// The loading scene's view: forwards to the main scene on its first frame.
class LoadingView : public runtime::Component {
public:
    // Loads "Main" at once.
    void Start() override;
};

}  // namespace Main::UI
