#pragma once

#include <memory>
#include <vector>

#include "engine/ui/IPanel.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/Object.h"

namespace Engine {
class Store;
}
namespace runtime {
class Button;
class GameObject;
class Template;
}  // namespace runtime

namespace Main::Store {

class MarketViewPanel;
class ProductView;

// One tab of the store window: a card per product of the skin store and the random grant.
class StoreViewPanel : public runtime::Component, public IPanel {
public:
    // Finds the skin store (null-reference exception when none), makes the cards, binds the tab's
    // button and hides the tab.
    void Initialize(MarketViewPanel* marketView, int id);

    bool isVisible() const override { return m_IsVisible; }
    // Shows the card grid.
    void Show() override;
    // Hides the card grid.
    void Hide() override;

    // Selects an owned product; the store refuses the others.
    void SelectProduct(int idProduct);
    // Highlights cards for sale at random, then grants the last one; ignored while one runs.
    void RandomBuyProduct();
    // The cards whose product is for sale, in id order.
    std::vector<ProductView*> GetProductViewForBuy() const;
    // Grants and selects a card's product; nothing for none.
    void BuyProduct(ProductView* productView);
    // Closing the window during a random buy finishes it at once (see FinishRandomBuy).
    void OnDisable() override;
    // Ends a running random buy now: the highlight goes off and the card highlighted last (or, before
    // the first highlight, a card drawn from those for sale) is granted.
    void FinishRandomBuy();

    bool isRandoming() const { return m_IsRandoming; }
    // The card highlighted now, or null.
    ProductView* productView() const { return m_ProductView.Get(); }
    // The cards, by product id.
    const std::vector<runtime::Ref<ProductView>>& productsView() const { return m_ProductsView; }
    const std::shared_ptr<Engine::Store>& store() const { return m_Store; }
    int id() const { return m_Id; }

    void VisitFields(runtime::FieldVisitor& v) override;

    int _storeID = 0;
    runtime::Ref<runtime::GameObject> _contents;
    runtime::Ref<runtime::Button> _headerButton;
    std::shared_ptr<runtime::Template> _productTemplate;
    int _randomSteps = 7;
    float _updateEvery = 0.5f;

private:
    runtime::Coroutine WaitAndUpdateHover(std::vector<runtime::Ref<ProductView>> products, int step);

    std::shared_ptr<Engine::Store> m_Store;
    int m_Id = 0;
    bool m_IsRandoming = false;
    std::vector<runtime::Ref<ProductView>> m_ForSale;
    runtime::Ref<MarketViewPanel> m_MarketView;
    runtime::Ref<ProductView> m_ProductView;
    std::vector<runtime::Ref<ProductView>> m_ProductsView;
    int m_HeaderToken = 0;
    bool m_IsVisible = false;
};

}  // namespace Main::Store
