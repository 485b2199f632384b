#pragma once

#include "runtime/assets/Serializable.h"

namespace characters {

// Hit points and speeds of one character; every character works on its own copy.
class CharacterData : public runtime::Serializable {
public:
    // Hit points.
    float hitPoint = 1.f;
    // Movement speed handed to the movement component.
    float movingSpeed = 5.f;
    // Turning speed handed to the movement component.
    float lookingSpeed = 5.f;

    // A field-by-field copy.
    CharacterData ShallowCopy() const;

    void VisitFields(runtime::FieldVisitor& v) override;
};

}  // namespace characters
