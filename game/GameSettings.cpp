/*
 * Offers the main scene's name to visitors after the base asset's fields.
 */
#include "game/GameSettings.h"

#include "runtime/assets/FieldVisitor.h"

void GameSettings::VisitFields(runtime::FieldVisitor& v) {
    Asset::VisitFields(v);
    v.Visit("_mainSceneName", _mainSceneName);
}
