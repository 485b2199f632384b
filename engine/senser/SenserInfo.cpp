/*
 * Visits a switch asset's kind and saved state after the base fields.
 */
#include "engine/senser/SenserInfo.h"

namespace Engine {

void SenserInfo::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("senserType", type);
    v.Visit("isEnable", isEnable);
}

}  // namespace Engine
