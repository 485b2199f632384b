#pragma once

#include <memory>

namespace runtime {
class Template;
}

namespace Main::Level {

// The ordered list of level templates.
class ILevelsGroup {
public:
    virtual ~ILevelsGroup() = default;
    // Number of levels.
    virtual int totalLevels() const = 0;
    // The template at an index; out-of-range error outside the group.
    virtual std::shared_ptr<runtime::Template> GetLevelTemplate(int idLevel) const = 0;
};

}  // namespace Main::Level
