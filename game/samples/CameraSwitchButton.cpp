/*
 * Passes a button press on to the camera manager that Awake obtained, with the tag read from the
 * serialized fields.
 */
#include "game/samples/CameraSwitchButton.h"

#include "engine/camera/IVirtualCamerasManager.h"
#include "engine/di/DIContainer.h"
#include "engine/di/RequiredService.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::Samples {

void CameraSwitchButton::Awake() {
    m_Cameras = Engine::DI::RequiredService::Get<Engine::IVirtualCamerasManager>(*this, "IVirtualCamerasManager");
}

void CameraSwitchButton::Switch() {
    // A press does nothing while no manager is held.
    if (m_Cameras) m_Cameras->SwitchTo(_tag);
}

void CameraSwitchButton::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_tag", _tag);
}

}  // namespace Main::Samples
