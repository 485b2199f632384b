#pragma once

#include "engine/core/StatueManager.h"
#include "engine/core/Timer.h"

namespace Engine {

// Base of the level flow manager: registers itself, restarts the level clock, then initialises.
template <class T>
class CoreManager : public StatueManager<T> {
public:
    // Creation callback: InitializeSingleton, Timer::Initialize, then OnInitialize.
    void Awake() override {
        this->InitializeSingleton();
        Timer::Initialize();
        OnInitialize();
    }

protected:
    // The derived manager's own start-up, after the level clock was reset.
    virtual void OnInitialize() = 0;
};

}  // namespace Engine
