#pragma once

#include <functional>
#include <memory>

#include "engine/core/IGameStatue.h"
#include "engine/events/InterfaceEvent.h"

namespace Engine {

// A level status whose listeners implement T; each T has one process-wide channel.
template <class T>
class GameStatue : public IGameStatue {
public:
    // Does nothing in the base.
    void End() override {}
    // Does nothing in the base.
    void Start() override {}

    // Invokes the status channel of T.
    static void Invoke(const std::function<void(T&)>& action) { Container().Invoke(action); }
    // Subscribes to the status channel of T.
    static void Subscribe(const std::shared_ptr<T>& interfaceSubscribe) {
        Container().Subscribe(interfaceSubscribe);
    }
    // Unsubscribes from the status channel of T.
    static void Unsubscribe(const std::shared_ptr<T>& interfaceSubscribe) {
        Container().Unsubscribe(interfaceSubscribe);
    }

    // The status channel of T, made on first use and kept for the rest of the process.
    static InterfaceEvent<T>& Container() {
        static InterfaceEvent<T> s_Container;
        return s_Container;
    }
};

}  // namespace Engine
