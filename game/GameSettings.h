#pragma once

#include <string>

#include "runtime/assets/Asset.h"

// Names the main scene (a data asset); the scene operations use GameScenes::s_MainScene.
class GameSettings : public runtime::Asset {
public:
    // The main scene's name.
    const std::string& mainSceneName() const { return _mainSceneName; }

    void VisitFields(runtime::FieldVisitor& v) override;

    std::string _mainSceneName = "Main";
};
