#pragma once

#include <memory>

#include "engine/core/IGameStatue.h"
#include "engine/core/MonoSingleton.h"
#include "engine/exceptions/ArgumentNullException.h"

namespace Engine {

// Holds the current level status and switches between statuses.
template <class T>
class StatueManager : public MonoSingleton<T> {
public:
    // Ends the current status, then makes statue current and starts it; a missing one is refused.
    void SwitchToStatue(const std::shared_ptr<IGameStatue>& statue) {
        if (!statue) throw Exceptions::ArgumentNullException();
        if (m_GameStatue) m_GameStatue->End();
        m_GameStatue = statue;
        m_GameStatue->Start();
    }
    // The current status, or null before the first switch.
    const std::shared_ptr<IGameStatue>& CurrentStatue() const { return m_GameStatue; }

    // Status managers run before every other component.
    int ExecutionOrder() const override { return runtime::Priority::StatusManagers; }

protected:
    std::shared_ptr<IGameStatue> m_GameStatue;
};

}  // namespace Engine
