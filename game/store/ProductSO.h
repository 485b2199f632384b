#pragma once

#include <memory>
#include <string>

#include "engine/store/Product.h"
#include "engine/store/ProductStatue.h"
#include "game/common/ActionList.h"
#include "game/store/SkinLook.h"

namespace Main::Store {

// The game's product asset: a skin with its look. It keeps its own copy of its state and tells
// its card of every change.
class ProductSO : public Engine::Product {
public:
    // Called with the new state on every change.
    Main::ActionList<Engine::ProductStatue> handleStateChanged;

    // Its index in its store.
    int id() const { return m_Id; }
    // Its store, while that store lives.
    std::shared_ptr<Engine::IStore> store() const { return m_Store.lock(); }
    // The product's copy of its state.
    Engine::ProductStatue state() const { return m_State; }
    // Never charged: the store grants products free.
    int price() const { return _price; }

    // Keeps the store and id, then reads the state from the store.
    void Initialize(const std::shared_ptr<Engine::IStore>& store, int id) override;
    // Re-reads the state from the store.
    bool UpdateState() override;
    bool Reward() override;
    bool Selected() override;
    bool Deselect() override;
    bool AllowReward() override { return true; }
    bool AllowSelect() override { return true; }
    // False when unchanged; otherwise sets the state and tells the listeners.
    bool ChangeState(Engine::ProductStatue newState);

    void VisitFields(runtime::FieldVisitor& v) override;

    // The look the runner wears with this skin.
    SkinLook look;
    // The name shown on the card.
    std::string title;

private:
    int m_Id = 0;
    // Weak: the store holds its products, and products outlive the scene's store.
    std::weak_ptr<Engine::IStore> m_Store;
    Engine::ProductStatue m_State = Engine::ProductStatue::Non;
    int _price = 0;
};

}  // namespace Main::Store
