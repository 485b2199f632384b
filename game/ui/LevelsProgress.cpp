#include "game/ui/LevelsProgress.h"

#include <cmath>
#include <string>

#include "game/level/ILevelsData.h"
#include "game/ui/LevelInfoUI.h"
#include "game/ui/PanelPlay.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

void LevelsProgress::Initialize(const std::shared_ptr<Main::Level::ILevelsData>& levelsData) {
    if (m_IsInited || !levelsData) return;
    const int p = PanelPlay::ShownLevel(*levelsData);
    // A group size below 1 would divide by zero; one marker per row is the smallest sane row.
    const int length = _levelsLenght < 1 ? 1 : _levelsLenght;
    const int group = static_cast<int>(std::floor(static_cast<float>(p - 1) / static_cast<float>(length)));
    const int first = group * length + 1;
    if (_levelInfoTemplate) {
        for (int i = 0; i < length; ++i) {
            const int n = first + i;
            auto marker = runtime::Instantiate(*_levelInfoTemplate, _contents.Get());
            auto* info = marker ? marker->GetComponent<LevelInfoUI>() : nullptr;
            if (info == nullptr) continue;
            if (auto* text = info->levelText.Get()) text->SetText(std::to_string(n));
            if (n < p)
                if (auto* passed = info->previousObject.Get()) passed->SetActive(true);
            if (n == p)
                if (auto* current = info->currentObject.Get()) current->SetActive(true);
        }
    }
    if (auto* image = _progressImage.Get())
        image->SetFillAmount(static_cast<float>(p - first) / static_cast<float>(length) + 0.1f);
    m_IsInited = true;
}

void LevelsProgress::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_levelInfoTemplate", _levelInfoTemplate);
    v.Visit("_contents", _contents);
    v.Visit("_progressImage", _progressImage);
    v.Visit("_levelsLenght", _levelsLenght);
}

}  // namespace Main::UI
