#pragma once

#include <memory>

#include "engine/events/Event.h"
#include "engine/store/IProduct.h"
#include "engine/store/IProductUpdated.h"
#include "engine/store/ProductStatue.h"

namespace Engine {

// A saved catalogue of products: owned flags and one selection.
class IStore {
public:
    virtual ~IStore() = default;
    // The change channel.
    virtual Event<IProductUpdated>& OnProductUpdated() = 0;
    // Deselects the selection; false when nothing is selected.
    virtual bool DeselectProduct() = 0;
    // Whether an owned, unselected product may be selected.
    virtual bool AllowSelect(int idProduct) = 0;
    // Selects an owned product.
    virtual bool SelectProduct(int idProduct) = 0;
    // Whether the id can be bought (in range).
    virtual bool AllowBuyProduct(int idProduct) = 0;
    // Grants the product (nothing is charged).
    virtual bool BuyProduct(int idProduct) = 0;
    // Whether the product may be granted.
    virtual bool AllowRewardProduct(int idProduct) = 0;
    // Grants and selects the product.
    virtual bool RewardProduct(int idProduct) = 0;
    // Number of products.
    virtual int GetTotalProducts() = 0;
    // The saved selected index (-1: none).
    virtual int GetIDSelectedProduct() = 0;
    // The selected product, or null.
    virtual std::shared_ptr<IProduct> GetSelectedProduct() = 0;
    // The product of an id, or null with an error line when out of range.
    virtual std::shared_ptr<IProduct> GetProduct(int idProduct) = 0;
    // Selected, Bought or ForBuy; throws when out of range.
    virtual ProductStatue GetProductState(int idProduct) = 0;
};

}  // namespace Engine
