#pragma once

#include "runtime/assets/Serializable.h"

namespace characters {

// The damage a fighter deals; every fighter works on its own copy.
class FighterData : public runtime::Serializable {
public:
    // Damage per unit of time.
    float damage = 1.f;

    // A field-by-field copy.
    FighterData ShallowCopy() const;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace characters
