/*
 * Numbers objects and destroys them, queued through the engine when there is one and at once
 * otherwise. Null or already destroyed objects are ignored.
 */
#include "runtime/scene/Object.h"

#include <atomic>

#include "runtime/app/Engine.h"

namespace runtime {

namespace {
// Atomic, so objects created on different threads cannot get the same id.
std::atomic<uint64_t> s_NextInstanceId{1};
}

Object::Object() : m_InstanceId(s_NextInstanceId++) {}
Object::~Object() = default;

void Object::DestroyNow() { MarkDestroyed(); }

void Object::Destroy(Object* object) {
    if (!IsAlive(object)) return;
    if (Engine* engine = Engine::Current()) {
        engine->QueueDestroy(object);
    } else {
        object->DestroyNow();
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!IsAlive(object)) return;
    if (Engine* engine = Engine::Current()) engine->KeepUntilFrameEnd(object->shared_from_this());
    object->DestroyNow();
}

}  // namespace runtime
