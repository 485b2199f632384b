/*
 * Runs one store tab: it builds a card per product and grants a random product through a timed
 * draw. Initialize must come first, since it finds the store that selecting and buying go through.
 * RandomBuyProduct collects the cards for sale and starts a routine that starts its own next step
 * until the count runs out; m_IsRandoming marks the run and m_ProductView carries the highlighted
 * card between steps. A run with cards for sale ends in the routine or, when the panel is
 * disabled, in FinishRandomBuy, and both clear the flag before they call BuyProduct.
 */
#include "game/store/StoreViewPanel.h"

#include <string>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/store/IStore.h"
#include "engine/store/Store.h"
#include "game/store/MarketViewPanel.h"
#include "game/store/ProductSO.h"
#include "game/store/ProductView.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"

namespace Main::Store {

using Engine::ProductStatue;

void StoreViewPanel::Initialize(MarketViewPanel* marketView, int id) {
    m_Id = id;
    m_MarketView = runtime::Ref<MarketViewPanel>::FromRaw(marketView);
    m_Store = nullptr;
    // The search goes through all registered stores, so of several skin stores the last live one
    // is used.
    for (const auto& entry : Engine::DI::DIContainer::ToArray<Engine::IStore>())
        if (auto store = std::dynamic_pointer_cast<Engine::Store>(entry.Lock());
            store && store->type() == Engine::StoreType::Skin)
            m_Store = store;
    if (!m_Store) throw Engine::Exceptions::NullReferenceException();

    const int total = m_Store->GetTotalProducts();
    // One slot per product id, null until its card is made. A product whose card fails keeps its
    // null slot, so index and id still agree: if card 1 of 3 fails, card 2 is still at index 2.
    m_ProductsView.assign(static_cast<size_t>(total > 0 ? total : 0), nullptr);
    for (int idProduct = 0; idProduct < total && _productTemplate; ++idProduct) {
        auto card = runtime::Instantiate(*_productTemplate, _contents.Get());
        if (!card) continue;
        // Scripts and tests find each card's button by this name.
        card->SetName("ProductCard" + std::to_string(idProduct));
        auto view = card->GetComponentShared<ProductView>();
        if (!view) continue;
        // A product of another type casts to null, and the card then stays unpainted and follows
        // nothing.
        view->Initialize(this, std::dynamic_pointer_cast<ProductSO>(m_Store->GetProduct(idProduct)));
        m_ProductsView[static_cast<size_t>(idProduct)] = view;
    }
    if (auto* header = _headerButton.Get()) {
        // Drops the listener of an earlier Initialize, so that one press does not call ShowStore
        // twice.
        header->RemoveListener(m_HeaderToken);
        m_HeaderToken = header->AddListener([this] {
            if (auto* market = m_MarketView.Get()) market->ShowStore(m_Id);
        });
    }
    if (auto* contents = _contents.Get())
        if (auto* rect = contents->GetComponent<runtime::RectTransform>())
            runtime::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    Hide();
}

void StoreViewPanel::Show() {
    m_IsVisible = true;
    if (auto* contents = _contents.Get()) contents->SetActive(true);
}

void StoreViewPanel::Hide() {
    m_IsVisible = false;
    if (auto* contents = _contents.Get()) contents->SetActive(false);
}

void StoreViewPanel::SelectProduct(int idProduct) {
    if (m_Store) m_Store->SelectProduct(idProduct);
}

void StoreViewPanel::RandomBuyProduct() {
    if (m_IsRandoming) return;
    std::vector<runtime::Ref<ProductView>> forBuy;
    // Kept as Refs because the run spans many frames and a card may be destroyed meanwhile; the
    // code that uses them checks for null.
    for (ProductView* view : GetProductViewForBuy())
        forBuy.push_back(runtime::Ref<ProductView>::FromRaw(view));
    m_IsRandoming = true;
    // Copied before the move below empties forBuy. FinishRandomBuy needs this copy, as it cannot
    // reach the list held by the routine.
    m_ForSale = forBuy;
    StartCoroutine(WaitAndUpdateHover(std::move(forBuy), _randomSteps));
}

void StoreViewPanel::OnDisable() {
    // The routine stops with the component; left alone, the flag would keep RANDOM SKIN dead for
    // the rest of the scene and the last card would keep its highlight.
    if (m_IsRandoming) FinishRandomBuy();
}

void StoreViewPanel::FinishRandomBuy() {
    if (!m_IsRandoming) return;
    // Stops the pending step first; otherwise it would wake later and grant a second time.
    StopAllCoroutines();
    ProductView* granted = m_ProductView.Get();
    if (granted != nullptr) {
        granted->SetHover(false);
    } else if (!m_ForSale.empty()) {
        granted =
            m_ForSale[static_cast<size_t>(runtime::Random::Range(0, static_cast<int>(m_ForSale.size())))]
                .Get();
    }
    // Cleared before the purchase, so that anything called back from it finds no run in progress.
    m_IsRandoming = false;
    m_ForSale.clear();
    BuyProduct(granted);
}

std::vector<ProductView*> StoreViewPanel::GetProductViewForBuy() const {
    std::vector<ProductView*> forBuy;
    for (const auto& view : m_ProductsView)
        if (auto* each = view.Get(); each && each->statue() == ProductStatue::ForBuy) forBuy.push_back(each);
    return forBuy;
}

void StoreViewPanel::BuyProduct(ProductView* productView) {
    if (productView == nullptr || !productView->product() || !m_Store) return;
    const int idProduct = productView->product()->id();
    // Buying comes first, because the store refuses to select a product that is not owned.
    m_Store->BuyProduct(idProduct);
    m_Store->SelectProduct(idProduct);
}

// One step of the draw. A start at 7 highlights a card for each step from 7 down to 0, eight in
// all, and the ninth call, with step at -1, grants the last one. At 0.5 seconds per wait that
// takes about 4.5 seconds.
runtime::Coroutine StoreViewPanel::WaitAndUpdateHover(std::vector<runtime::Ref<ProductView>> products,
                                                      int step) {
    co_await runtime::WaitForSeconds{_updateEvery};
    if (step < 0) {
        ProductView* granted = m_ProductView.Get();
        if (granted != nullptr) granted->SetHover(false);
        m_IsRandoming = false;
        m_ForSale.clear();
        BuyProduct(granted);
        co_return;
    }
    // The draw below needs at least one card. The test comes after the wait, so even an empty run
    // ignores further presses for one _updateEvery.
    if (products.empty()) {
        // Nothing for sale: the button works again once something is.
        m_IsRandoming = false;
        m_ForSale.clear();
        co_return;
    }
    --step;
    // Off before the draw, since the same card may come up twice running and must end up lit.
    if (auto* previous = m_ProductView.Get()) previous->SetHover(false);
    // With 3 cards the bounds are 0 and 3 and the result is used as an index unchecked, so this
    // relies on Range leaving out its upper bound.
    const int index = runtime::Random::Range(0, static_cast<int>(products.size()));
    m_ProductView = products[static_cast<size_t>(index)];
    if (auto* highlighted = m_ProductView.Get()) highlighted->SetHover(true);
    StartCoroutine(WaitAndUpdateHover(std::move(products), step));
}

void StoreViewPanel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_storeID", _storeID);
    v.Visit("_contents", _contents);
    v.Visit("_headerButton", _headerButton);
    v.Visit("_productTemplate", _productTemplate);
    v.Visit("_randomSteps", _randomSteps);
    v.Visit("_updateEvery", _updateEvery);
}

}  // namespace Main::Store
