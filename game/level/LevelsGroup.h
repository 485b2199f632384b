#pragma once

#include <memory>
#include <vector>

#include "game/level/ILevelsGroup.h"
#include "runtime/assets/Serializable.h"

namespace Main::Level {

// Level templates in play order; each template has a Level component at its root.
class LevelsGroup : public runtime::Serializable, public ILevelsGroup {
public:
    int totalLevels() const override { return static_cast<int>(_levels.size()); }
    std::shared_ptr<runtime::Template> GetLevelTemplate(int idLevel) const override;

    void VisitFields(runtime::FieldVisitor& v) override;

    std::vector<std::shared_ptr<runtime::Template>> _levels;
};

}  // namespace Main::Level
