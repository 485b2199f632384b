/*
 * Passes a key's time, value and two tangents to the visitor under fixed names.
 */
#include "engine/balance/Keyframe.h"

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

void Keyframe::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("time", time);
    v.Visit("value", value);
    v.Visit("inTangent", inTangent);
    v.Visit("outTangent", outTangent);
}

}  // namespace Engine
