#pragma once

namespace characters {

// Marker of a character's animator.
class ICharacterAnimator {
public:
    virtual ~ICharacterAnimator() = default;
};

}  // namespace characters
