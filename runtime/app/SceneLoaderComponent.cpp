/*
 * Hands the scene name in `_scene` to the SceneManager from Start, so values read through
 * VisitFields count only if they arrive before Start runs.
 */
#include "runtime/app/SceneLoaderComponent.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/SceneManager.h"

namespace runtime {

void SceneLoaderComponent::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor.Visit("_scene", _scene);
    visitor.Visit("_async", _async);
}

void SceneLoaderComponent::Start() {
    if (_async) {
        SceneManager::Get().LoadSceneAsync(_scene);
    } else {
        SceneManager::Get().LoadScene(_scene);
    }
}

}  // namespace runtime
