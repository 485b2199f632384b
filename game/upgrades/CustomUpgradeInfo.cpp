/*
 * Exposes an upgrade stage's icon path and model to field visitors, after the base fields.
 */
#include "game/upgrades/CustomUpgradeInfo.h"

#include "runtime/assets/FieldVisitor.h"

namespace upgrades {

void CustomUpgradeInfo::VisitFields(runtime::FieldVisitor& v) {
    Engine::UpgradeInfo::VisitFields(v);
    v.Visit("Icon", Icon);
    v.Visit("Model", Model);
}

}  // namespace upgrades
