/*
 * Draws one product as a card and keeps the card in step with it. Initialize paints the skin's
 * colours and title once, shows the look for the current state and then subscribes, so later
 * changes swap the look without repainting. The card shares ownership of the product, which may
 * outlive it, so the subscription is taken back on a new Initialize, on destroy and in the
 * destructor. A press travels the other way, through the panel to the store, and MakeSelect itself
 * leaves the card's look alone.
 */
#include "game/store/ProductView.h"

#include "game/store/ProductSO.h"
#include "game/store/StoreViewPanel.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Main::Store {

using Engine::ProductStatue;

void ProductView::Initialize(StoreViewPanel* storePanel, const std::shared_ptr<ProductSO>& product) {
    m_StorePanel = runtime::Ref<StoreViewPanel>::FromRaw(storePanel);
    // Must run while m_Product still names the earlier product; after the assignment below its
    // listener could no longer be removed.
    if (m_Product && m_OnChanged) m_Product->handleStateChanged.Remove(m_OnChanged);
    m_Product = product;
    if (!m_Product) return;
    Paint();
    // The listener added below hears only later changes, so the present state is applied by hand.
    UpdateStatue(m_Product->state());
    // Held weakly: a card whose object never woke gets no destroy callback before it goes.
    auto self = runtime::Ref<ProductView>::FromRaw(this);
    m_OnChanged = Main::Action<ProductStatue>([self](ProductStatue statue) {
        if (ProductView* view = self.Get()) view->UpdateStatue(statue);
    });
    m_Product->handleStateChanged.Add(m_OnChanged);
}

void ProductView::UpdateStatue(ProductStatue statue) {
    // m_Statue starts as Non, so a product still in Non switches no look on or off.
    if (statue == m_Statue) return;
    m_Statue = statue;
    // The old look goes off before _currentObject is overwritten, since only that field tells
    // which one is on. From ForBuy to Bought, _locked goes off here and _unselected comes on
    // below.
    if (auto* current = _currentObject.Get()) current->SetActive(false);
    switch (statue) {
        case ProductStatue::Selected:
            _currentObject = _selected;
            break;
        case ProductStatue::ForBuy:
            _currentObject = _locked;
            break;
        case ProductStatue::Bought:
            _currentObject = _unselected;
            break;
        default:
            _currentObject = nullptr;
            break;
    }
    if (auto* current = _currentObject.Get()) current->SetActive(true);
}

void ProductView::SetHover(bool enableHover) {
    if (auto* hover = _hover.Get()) hover->SetActive(enableHover);
}

void ProductView::MakeSelect() {
    if (auto* panel = m_StorePanel.Get(); panel && m_Product) panel->SelectProduct(m_Product->id());
}

void ProductView::OnDestroy() {
    if (m_Product && m_OnChanged) m_Product->handleStateChanged.Remove(m_OnChanged);
    // Cleared so that the destructor does not remove the same listener again.
    m_OnChanged = nullptr;
}

ProductView::~ProductView() {
    if (m_Product && m_OnChanged) m_Product->handleStateChanged.Remove(m_OnChanged);
}

void ProductView::Paint() {
    const SkinLook& look = m_Product->look;
    auto paint = [](const std::vector<runtime::Ref<runtime::Image>>& images, const glm::vec4& colour) {
        for (const auto& image : images)
            if (auto* each = image.Get()) each->SetColor(colour);
    };
    paint(_headImages, look.head);
    paint(_bodyImages, look.body);
    paint(_armImages, look.arms);
    paint(_legImages, look.legs);
    if (auto* title = _title.Get()) title->SetText(m_Product->title);
}

void ProductView::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_selected", _selected);
    v.Visit("_locked", _locked);
    v.Visit("_unselected", _unselected);
    v.Visit("_hover", _hover);
    v.Visit("_headImages", _headImages);
    v.Visit("_bodyImages", _bodyImages);
    v.Visit("_armImages", _armImages);
    v.Visit("_legImages", _legImages);
    v.Visit("_title", _title);
}

}  // namespace Main::Store
