#include "game/ui/LevelsProgress.h"

#include <cstdint>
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
    // In 64 bits: a saved level at either end of int's range is still a row of markers, and the
    // group is floored exactly (a float loses the level's low digits above 2^24).
    const int64_t p = PanelPlay::ShownLevel(*levelsData);
    // A group size below 1 would divide by zero; one marker per row is the smallest sane row.
    const int64_t length = _levelsLenght < 1 ? 1 : _levelsLenght;
    const int64_t below = p - 1;
    const int64_t group = below / length - (below % length < 0 ? 1 : 0);
    const int64_t first = group * length + 1;
    if (_levelInfoTemplate) {
        for (int64_t i = 0; i < length; ++i) {
            const int64_t n = first + i;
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
