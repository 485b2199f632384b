/*
 * Draws an integer from a stored range through IntelligentRandom, so replaced draws apply here
 * too, and exposes both bounds to visitors.
 */
#include "engine/random/RandomFieldInfo.h"

#include "engine/random/IntelligentRandom.h"
#include "runtime/assets/FieldVisitor.h"

namespace Engine::Random {

int RandomFieldInfo::GetRandomValue() const {
    return IntelligentRandom::Draw(min, max);
}

void RandomFieldInfo::VisitFields(runtime::FieldVisitor& v) {
    v.Visit("min", min);
    v.Visit("max", max);
}

}  // namespace Engine::Random
