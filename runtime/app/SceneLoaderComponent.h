#pragma once

#include <string>

#include "runtime/components/Component.h"

namespace runtime {

// Loads another scene when it starts (the loading scene's forwarder).
class SceneLoaderComponent : public Component {
public:
    void VisitFields(FieldVisitor& visitor) override;
    void Start() override;

    // The scene to load.
    std::string _scene = "Main";
    // Load in the background instead of at once.
    bool _async = true;
};

}  // namespace runtime
