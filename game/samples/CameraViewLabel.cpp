/*
 * Builds one line of text on every late update from two sources: the current view of the camera
 * manager and the blending state of the engine's camera brain.
 */
#include "game/samples/CameraViewLabel.h"

#include <string>

#include "engine/camera/CameraView.h"
#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/camera/CameraBrain.h"
#include "runtime/ui/Text.h"

namespace Main::Samples {

void CameraViewLabel::Awake() {
    m_Cameras = Engine::DI::RequiredService::Get<Engine::IVirtualCamerasManager>(*this, "IVirtualCamerasManager");
}

void CameraViewLabel::LateUpdate() {
    auto* text = _text.Get();
    // The text and the manager are both required. The brain below is optional: without it the line
    // simply leaves out the blending note.
    if (text == nullptr || !m_Cameras) return;
    std::shared_ptr<Engine::CameraView> view = m_Cameras->GetCurrentCameraView();
    // Gives "View: Default (blending)" during a blend to that view, or "View: none" without a
    // current view.
    std::string line = "View: " + (view ? view->tag() : std::string("none"));
    auto* engine = runtime::Engine::Current();
    auto* brain = engine != nullptr ? engine->GetSubsystem<runtime::CameraBrain>() : nullptr;
    if (brain != nullptr && brain->IsBlending()) line += " (blending)";
    text->SetText(line);
}

void CameraViewLabel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_text", _text);
}

}  // namespace Main::Samples
