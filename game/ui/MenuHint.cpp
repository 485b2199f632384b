/*
 * Puts a hint on a text label when the level manager reports a loaded level. Awake settles which
 * label to write to, Start subscribes, and the subscribed callback chooses between the level's own
 * hint and the one HintFor gives for its kind.
 */
#include "game/ui/MenuHint.h"

#include "engine/di/DIContainer.h"
#include "game/level/ILevelsManager.h"
#include "game/level/Level.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"

namespace Main::UI {

using Main::Level::LevelKind;

void MenuHint::Awake() {
    if (!_text.IsAssigned())
        if (auto* own = GetGameObject().GetComponent<runtime::Text>())
            _text = runtime::Ref<runtime::Text>::FromRaw(own);
}

void MenuHint::Start() {
    auto levels = Engine::DI::DIContainer::AsSingle<Main::Level::ILevelsManager>();
    if (!levels) return;
    // The callback can run long after Start, so it keeps a Ref and resolves it on each call
    // instead of holding a bare pointer to this component.
    runtime::Ref<MenuHint> self = runtime::Ref<MenuHint>::FromRaw(this);
    levels->SubscribeLevelLoaded([self](Main::Level::ILevel* loaded) {
        MenuHint* hint = self.Get();
        auto* level = dynamic_cast<Main::Level::Level*>(loaded);
        if (hint == nullptr || level == nullptr) return;
        const std::string& text = level->_hint.empty() ? hint->HintFor(level->kind()) : level->_hint;
        if (runtime::Text* label = hint->_text.Get(); label && !text.empty()) label->SetText(text);
    });
}

const std::string& MenuHint::HintFor(LevelKind kind) const {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::string kNone;
    switch (kind) {
        case LevelKind::Ropes:
            return _ropesHint;
        case LevelKind::Boxes:
            return _boxesHint;
        case LevelKind::RopesAndBoxes:
            return _bothHint;
        case LevelKind::None:
            break;
    }
    return kNone;
}

void MenuHint::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_text", _text);
    v.Visit("_ropesHint", _ropesHint);
    v.Visit("_boxesHint", _boxesHint);
    v.Visit("_bothHint", _bothHint);
}

}  // namespace Main::UI
