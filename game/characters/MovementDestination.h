#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "game/characters/CharacterMovement.h"
#include "game/characters/IDestination.h"
#include "game/common/ActionList.h"
#include "runtime/ui/Button.h"

namespace characters {

// A movement that walks towards a destination point; reaching it places the object exactly on the
// point and raises the "reached" notifications once per arrival.
class MovementDestination : public CharacterMovement, public IDestination {
public:
    // The base steps, then the destination is the object's current position (still reached).
    void Initialize(Character* character) override;
    // One step towards the destination (Move of the family).
    void Move(float deltaTime) override;
    // Initialised, moving allowed, and the destination not reached.
    bool AllowMove() const override;
    // True when the destination is reached (or none was given yet).
    bool IsOnPosition() const override;
    glm::vec3 destination() const override { return m_Destination; }
    // Sets a new destination; the movement walks again.
    void SetDestination(const glm::vec3& position) override;
    // Raises handleRechead, then the file's reached bindings.
    void OnReached() override;

    // True once the destination has been reached (true before the first destination).
    bool isReached() const { return m_IsReached; }
    // Adds a listener of the arrival.
    void AddHandleRechead(const Main::Action<>& action) { m_HandleRechead.Add(action); }
    // Removes a listener of the arrival.
    void RemoveHandleRechead(const Main::Action<>& action) { m_HandleRechead.Remove(action); }

    void VisitFields(runtime::FieldVisitor& v) override;

    // Distance from the destination within which it counts as reached.
    static constexpr float kReachDistance = 0.01f;

protected:
    glm::vec3 m_Destination{0.f};
    bool m_IsReached = true;

private:
    Main::ActionList<> m_HandleRechead;
    std::vector<runtime::ButtonCall> _onReached;
};

}  // namespace characters
