/*
 * Runs a store over the saved fields of its StoreInfo asset. Wake comes first, since it takes the
 * pointers that the product methods read through. A grant in RewardProduct deselects the old
 * product, sets the bought flag, rewards the product and then goes through SelectProduct. While a
 * selection or grant runs, m_UnsavedSelection stands in for the saved index, so that a successful
 * grant writes the index once, with its final value. Deselecting and selecting both report to the
 * subscribers through Notify.
 */
#include "engine/store/Store.h"

#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/exceptions/NullReferenceException.h"
#include "runtime/log/Log.h"

namespace Engine {

namespace {
constexpr const char* kNotWoken = "The store is used before its wake.";
}

void Store::Wake() {
    StoreInfo& info = Info();
    // These point into the asset rather than copy from it, so a write here changes the asset's own
    // fields. m_Info keeps them alive; a different m_Info needs another Wake.
    m_IdSelectedProduct = &info.idSelectedProduct;
    m_IsBoughtProducts = &info.isBoughtProducts;
    m_Type = info.storeType;
    m_Products = &info.products;
    auto self = SharedAs<IStore>();
    // Empty slots are skipped but still count: with a null at index 1, the next product is
    // introduced as 2.
    for (size_t i = 0; i < m_Products->size(); ++i)
        if (auto& product = (*m_Products)[i]) product->Initialize(self, static_cast<int>(i));
}

void Store::Inject() {
    DI::DIContainer::Register<IStore>(SharedAs<IStore>());
}

StoreInfo& Store::Info() {
    if (!m_Info) throw Exceptions::NullReferenceException("The StoreInfo has a null value!...");
    return *m_Info;
}

int Store::GetTotalProducts() {
    // InRange comes through here, so the methods that check the range first throw before Wake
    // instead of reading a null pointer.
    if (m_Products == nullptr) throw Exceptions::NullReferenceException("The store is used before its wake.");
    return static_cast<int>(m_Products->size());
}

int Store::GetIDSelectedProduct() {
    // An engaged -1 means "nothing selected for now", while an empty optional means "ask the saved
    // field".
    if (m_UnsavedSelection) return *m_UnsavedSelection;
    return m_IdSelectedProduct->value();
}

std::string Store::OutOfRangeText(int idProduct) {
    return "The id is out of array lenght: ID " + std::to_string(idProduct) +
           ", Array Lenght: " + std::to_string(GetTotalProducts());
}

bool Store::InRange(int idProduct) {
    return idProduct >= 0 && idProduct < GetTotalProducts();
}

bool Store::IsBought(int idProduct) {
    // Callers check the range first; this reads the flag without a check.
    return (*m_IsBoughtProducts)[idProduct] == 1;
}

std::shared_ptr<IProduct> Store::GetProduct(int idProduct) {
    if (!InRange(idProduct)) {
        runtime::Log::Error(OutOfRangeText(idProduct));
        return nullptr;
    }
    return (*m_Products)[static_cast<size_t>(idProduct)];
}

std::shared_ptr<IProduct> Store::GetSelectedProduct() {
    return GetProduct(GetIDSelectedProduct());
}

ProductStatue Store::GetProductState(int idProduct) {
    if (!InRange(idProduct)) throw Exceptions::ArgumentOutOfRangeException();
    // Tested before the bought flag, because a selected product is normally bought too and would
    // otherwise report Bought.
    if (idProduct == GetIDSelectedProduct()) return ProductStatue::Selected;
    return IsBought(idProduct) ? ProductStatue::Bought : ProductStatue::ForBuy;
}

bool Store::AllowSelect(int idProduct) {
    if (!InRange(idProduct)) {
        runtime::Log::Error(OutOfRangeText(idProduct));
        return false;
    }
    // Selecting the current product again is refused, so it causes no second round of
    // notifications.
    if (!IsBought(idProduct) || idProduct == GetIDSelectedProduct()) return false;
    auto& product = (*m_Products)[static_cast<size_t>(idProduct)];
    return product && product->AllowSelect();
}

bool Store::DeselectProduct() { return Deselect(true); }

bool Store::Deselect(bool save) {
    int selected = GetIDSelectedProduct();
    // With -1 selected there is nothing to do. In a grant this makes the second Deselect, the one
    // inside SelectProduct, send no repeat notice.
    if (!InRange(selected)) return false;
    auto& product = (*m_Products)[static_cast<size_t>(selected)];
    if (product) product->Deselect();
    // Subscribers hear of it while the saved index still names the old product.
    Notify(product);
    if (save) {
        m_IdSelectedProduct->value(-1);
    } else {
        // Inside a selection the new index replaces the old one in one write: a kill between
        // saving "none" and saving the new index would lose the player's selection.
        m_UnsavedSelection = -1;
    }
    return true;
}

bool Store::SelectProduct(int idProduct) {
    if (!AllowSelect(idProduct)) return false;
    Deselect(false);
    // The new index is stored before the override is dropped; in the other order
    // GetIDSelectedProduct would briefly return the old product.
    m_IdSelectedProduct->value(idProduct);
    m_UnsavedSelection.reset();
    auto& product = (*m_Products)[static_cast<size_t>(idProduct)];
    // AllowSelect has already refused an empty slot, so the pointer is set here.
    product->Selected();
    Notify(product);
    return true;
}

bool Store::AllowBuyProduct(int idProduct) {
    if (!InRange(idProduct))
        throw Exceptions::ArgumentOutOfRangeException::ForParameter(OutOfRangeText(idProduct));
    return true;
}

bool Store::BuyProduct(int idProduct) {
    // The range check throws for a bad id; a product already owned gets false from RewardProduct.
    return AllowBuyProduct(idProduct) ? RewardProduct(idProduct) : false;
}

bool Store::AllowRewardProduct(int idProduct) {
    if (!InRange(idProduct))
        throw Exceptions::ArgumentOutOfRangeException::ForParameter(OutOfRangeText(idProduct));
    if (IsBought(idProduct)) return false;
    auto& product = (*m_Products)[static_cast<size_t>(idProduct)];
    return product && product->AllowReward();
}

bool Store::RewardProduct(int idProduct) {
    if (!AllowRewardProduct(idProduct)) return false;
    // Whatever ends the grant (a refused selection, a throwing listener), the selection is saved.
    struct Flush {
        Store& store;
        ~Flush() {
            if (!store.m_UnsavedSelection) return;
            int selection = *store.m_UnsavedSelection;
            // Cleared before the write, so that a failed write leaves no override behind and reads
            // return to the saved field.
            store.m_UnsavedSelection.reset();
            // Runs while another exception may be on its way out: nothing may escape.
            try {
                store.m_IdSelectedProduct->value(selection);
            } catch (const std::exception& error) {
                runtime::Log::Exception(std::string("The store's selection was not saved: ") + error.what());
            }
        }
    } flush{*this};
    // With 0 selected and 2 granted, the override becomes -1, flag 2 becomes 1, and SelectProduct
    // saves 2 and clears the override, leaving Flush nothing to do. If the selection is refused,
    // Flush saves -1.
    Deselect(false);
    // Through the element's field, so that a flag missing from the array is saved as well
    // instead of only becoming the default of a new element.
    m_IsBoughtProducts->GetFieldKey(idProduct).value(1);
    (*m_Products)[static_cast<size_t>(idProduct)]->Reward();
    // The result is ignored on purpose of the return value: the grant has succeeded even if the
    // product refuses to be selected.
    SelectProduct(idProduct);
    return true;
}

void Store::Notify(const std::shared_ptr<IProduct>& product) {
    // The state sent is Bought for a selection and a deselection alike, so it does not tell a
    // listener which of them happened.
    StoreUpdateInfo info(ProductStatue::Bought, m_Type, product);
    m_OnProductUpdated.Events.Invoke([&](IProductUpdated& listener) { listener.OnProductUpdated(info); });
}

void Store::VisitFields(runtime::FieldVisitor& v) {
    runtime::Object::VisitFields(v);
    v.Visit("m_Info", m_Info);
}

}  // namespace Engine
