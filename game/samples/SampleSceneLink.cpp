/*
 * Loads the named scene on a button tap or, if enabled, on a back key; an empty name leaves the
 * application instead.
 */
#include "game/samples/SampleSceneLink.h"

#include "game/GameScenes.h"
#include "runtime/app/Application.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/input/Input.h"

namespace Main::Samples {

void SampleSceneLink::Open() {
    if (_scene.empty())
        runtime::Application::SystemBack();
    else
        GameScenes::LoadScene(_scene, false);
}

void SampleSceneLink::Update() {
    using runtime::Input;
    // Both keys share one condition, so pressing them in the same frame calls Open once.
    if (_backKey && (Input::GetKeyDown(Input::kKeyBack) || Input::GetKeyDown(Input::kKeyEscape))) Open();
}

void SampleSceneLink::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_scene", _scene);
    v.Visit("_backKey", _backKey);
}

}  // namespace Main::Samples
