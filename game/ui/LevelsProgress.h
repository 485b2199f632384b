#pragma once

#include <memory>

#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
class Image;
class Template;
}  // namespace runtime

namespace Main::Level {
class ILevelsData;
}

namespace Main::UI {

// The menu's row of level markers for the current group of levels, and its progress bar.
class LevelsProgress : public runtime::Component {
public:
    // Builds the row once per scene: markers first..first+L-1 of the player level's group, passed
    // and current looks, and the bar's fill (p - first) / L + 0.1.
    void Initialize(const std::shared_ptr<Main::Level::ILevelsData>& levelsData);

    // True once the row has been built.
    bool isInited() const { return m_IsInited; }

    void VisitFields(runtime::FieldVisitor& v) override;

    std::shared_ptr<runtime::Template> _levelInfoTemplate;
    runtime::Ref<runtime::GameObject> _contents;
    runtime::Ref<runtime::Image> _progressImage;
    int _levelsLenght = 5;

private:
    bool m_IsInited = false;
};

}  // namespace Main::UI
