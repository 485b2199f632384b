/*
 * Exposes the two head values to field visitors under fixed names.
 */
#include "game/upgrades/Data.h"

#include "runtime/assets/FieldVisitor.h"

namespace upgrades {

void Data::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("headSize", headSize);
    v.Visit("headRange", headRange);
}

}  // namespace upgrades
