#pragma once

#include <memory>

#include "runtime/components/Component.h"

namespace Engine {
class Store;
}
namespace runtime {
class GameObject;
}

namespace Main::Store {

struct SkinLook;

// Dresses the runner in the skin store's selected product: when the level starts and again at
// once whenever another skin is selected.
class SkinApplier : public runtime::Component {
public:
    // Finds the skin store, dresses the runner and follows the store's changes.
    void Start() override;
    // Stops following the store.
    void OnDestroy() override;

    // Dresses the registered runner in the selected skin; false when either is missing.
    bool ApplySelected();
    // Paints a body's parts: head, body (torso and hips), arms and legs by the bones' names.
    static void Apply(runtime::GameObject& body, const SkinLook& look);

private:
    struct Listener;
    std::shared_ptr<Engine::Store> m_Store;
    std::shared_ptr<Listener> m_Listener;
};

}  // namespace Main::Store
