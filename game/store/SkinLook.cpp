/*
 * Lists the four body colours under the names by which a field visitor knows them.
 */
#include "game/store/SkinLook.h"

#include "runtime/assets/FieldVisitor.h"

namespace Main::Store {

void SkinLook::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("head", head);
    v.Visit("body", body);
    v.Visit("arms", arms);
    v.Visit("legs", legs);
}

}  // namespace Main::Store
