#pragma once

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class Text;
}

namespace Main::Samples {

// A button target that shows and hides the banner through the ads facade.
class BannerSwitch : public runtime::Component {
public:
    // Hides a shown banner, or asks the facade to display one.
    void Toggle();
    // Hides the banner this switch showed, so that it does not follow into other scenes.
    void OnDisable() override;

    // True while this switch has the banner shown.
    bool isShown() const { return m_Shown; }

    void VisitFields(runtime::FieldVisitor& v) override;

    // The button's caption.
    runtime::Ref<runtime::Text> _label;
    runtime::Ref<runtime::Text> _status;

private:
    bool m_Shown = false;
};

}  // namespace Main::Samples
