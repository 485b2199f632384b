#pragma once

#include <string>

#include "runtime/components/Component.h"

namespace Main::Samples {

// A button target that opens another scene: the samples menu and its way back.
class SampleSceneLink : public runtime::Component {
public:
    // Loads the scene named in _scene at the next frame.
    void Open();

    void VisitFields(runtime::FieldVisitor& v) override;

    std::string _scene = "Samples";
};

}  // namespace Main::Samples
