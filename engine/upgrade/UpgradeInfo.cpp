/*
 * Hands the base asset's fields and the stage's StartLevel to a visitor.
 */
#include "engine/upgrade/UpgradeInfo.h"

#include "runtime/assets/FieldVisitor.h"

namespace Engine {

void UpgradeInfo::VisitFields(runtime::FieldVisitor& v) {
    runtime::Asset::VisitFields(v);
    v.Visit("StartLevel", StartLevel);
}

}  // namespace Engine
