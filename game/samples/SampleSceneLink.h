#pragma once

#include <string>

#include "runtime/components/Component.h"

namespace Main::Samples {

// A button target that opens another scene: the samples menu and its way back. With _backKey set,
// the back key (Android's, or Escape) does the same.
class SampleSceneLink : public runtime::Component {
public:
    // Loads the scene named in _scene at the next frame; with no scene, leaves the application as
    // the system's back does.
    void Open();
    // Opens on the back key when _backKey is set.
    void Update() override;

    void VisitFields(runtime::FieldVisitor& v) override;

    std::string _scene = "Samples";
    bool _backKey = false;
};

}  // namespace Main::Samples
