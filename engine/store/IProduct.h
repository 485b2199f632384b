#pragma once

#include <memory>

namespace Engine {

class IStore;

// A product of a store; the store calls it as the product's state changes.
class IProduct {
public:
    virtual ~IProduct() = default;
    // The store wakes; id is the product's index in the store.
    virtual void Initialize(const std::shared_ptr<IStore>& store, int id) = 0;
    // Whether the product may be granted.
    virtual bool AllowReward() = 0;
    // The product has just been granted.
    virtual bool Reward() = 0;
    // The product has just become the selection.
    virtual bool Selected() = 0;
    // Whether the product may be selected.
    virtual bool AllowSelect() = 0;
    // The product has just stopped being the selection.
    virtual bool Deselect() = 0;
    // Re-reads the product's state from its store.
    virtual bool UpdateState() = 0;
};

}  // namespace Engine
