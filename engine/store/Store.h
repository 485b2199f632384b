#pragma once

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldArray.h"
#include "engine/data/FieldKey.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "engine/events/Event.h"
#include "engine/store/IStore.h"
#include "engine/store/Product.h"
#include "engine/store/StoreInfo.h"
#include "runtime/scene/Object.h"

namespace Engine {

// A store service over its asset's saved fields; registered under IStore as one of many.
// Granting charges nothing.
class Store : public runtime::Object, public IStore, public virtual IAwake, public DI::IDependency {
public:
    // A store of an asset (the composition root's lists set it from a file).
    explicit Store(std::shared_ptr<StoreInfo> info = nullptr) : m_Info(std::move(info)) {}

    // Takes the asset's saved fields, type and products, and introduces itself to each product.
    void Wake() override;
    // Registers under IStore as one of many.
    void Inject() override;

    Event<IProductUpdated>& OnProductUpdated() override { return m_OnProductUpdated; }
    bool DeselectProduct() override;
    bool AllowSelect(int idProduct) override;
    bool SelectProduct(int idProduct) override;
    bool AllowBuyProduct(int idProduct) override;
    bool BuyProduct(int idProduct) override;
    bool AllowRewardProduct(int idProduct) override;
    bool RewardProduct(int idProduct) override;
    int GetTotalProducts() override;
    int GetIDSelectedProduct() override;
    std::shared_ptr<IProduct> GetSelectedProduct() override;
    std::shared_ptr<IProduct> GetProduct(int idProduct) override;
    ProductStatue GetProductState(int idProduct) override;

    // The kind of store, copied from the asset at wake.
    StoreType type() const { return m_Type; }
    // The message of an id outside the catalogue.
    std::string OutOfRangeText(int idProduct);

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    // Deselects; the saved index changes only when save is true.
    bool Deselect(bool save);
    bool InRange(int idProduct);
    bool IsBought(int idProduct);
    void Notify(const std::shared_ptr<IProduct>& product);
    StoreInfo& Info();

    Event<IProductUpdated> m_OnProductUpdated;
    std::shared_ptr<StoreInfo> m_Info;
    Data::FieldKey<int>* m_IdSelectedProduct = nullptr;
    // The selection while a select or grant runs, before its one write.
    std::optional<int> m_UnsavedSelection;
    Data::FieldArray<int>* m_IsBoughtProducts = nullptr;
    StoreType m_Type = StoreType::Skin;
    std::vector<std::shared_ptr<Product>>* m_Products = nullptr;
};

}  // namespace Engine
