#pragma once

#include <memory>
#include <string>

#include "engine/upgrade/UpgradeInfo.h"
#include "runtime/assets/Template.h"

namespace upgrades {

// The game's upgrade stage: an icon and a model to show while the stage applies.
class CustomUpgradeInfo : public Engine::UpgradeInfo {
public:
    // Path of the stage's icon image.
    std::string Icon;
    // The model shown while the stage applies.
    std::shared_ptr<runtime::Template> Model;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace upgrades
