#include "game/samples/SampleSceneLink.h"

#include "game/GameScenes.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::Samples {

void SampleSceneLink::Open() {
    GameScenes::LoadScene(_scene, false);
}

void SampleSceneLink::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_scene", _scene);
}

}  // namespace Main::Samples
