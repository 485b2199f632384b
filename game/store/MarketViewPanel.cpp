/*
 * Keeps at most one store tab current and forwards window actions to it. Show opens the window and
 * selects the default tab through ShowStore, and Hide closes both and clears the selection, after
 * which a random buy does nothing.
 */
#include "game/store/MarketViewPanel.h"

#include "game/store/StoreViewPanel.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/scene/GameObject.h"

namespace Main::Store {

void MarketViewPanel::Start() {
    Initialize();
}

void MarketViewPanel::Initialize() {
    if (m_IsInited) return;
    // The index given to a tab is its place in _storesPanels, the same number ShowStore expects.
    for (size_t i = 0; i < _storesPanels.size(); ++i)
        if (auto* tab = _storesPanels[i].Get()) tab->Initialize(this, static_cast<int>(i));
    m_IsInited = true;
}

void MarketViewPanel::Show() {
    m_IsVisible = true;
    UI::PanelTransition::Show(_myPanel.Get(), _transitionSeconds);
    ShowStore(_indexDefaultPanel);
}

// The old tab is hidden and forgotten before the index is checked, so an invalid index leaves no
// tab current.
void MarketViewPanel::ShowStore(int idPanel) {
    if (auto* current = m_CurrentPanelView.Get()) current->Hide();
    m_CurrentPanelView = nullptr;
    // Negative values are tested before the cast, which would turn them into huge unsigned
    // numbers.
    if (idPanel < 0 || static_cast<size_t>(idPanel) >= _storesPanels.size()) return;
    m_CurrentPanelView = _storesPanels[static_cast<size_t>(idPanel)];
    if (auto* tab = m_CurrentPanelView.Get()) tab->Show();
}

void MarketViewPanel::Hide() {
    m_IsVisible = false;
    UI::PanelTransition::Hide(_myPanel.Get(), _transitionSeconds);
    if (auto* current = m_CurrentPanelView.Get()) current->Hide();
    m_CurrentPanelView = nullptr;
}

void MarketViewPanel::OnClickRandomBuy() {
    if (auto* current = m_CurrentPanelView.Get()) current->RandomBuyProduct();
}

void MarketViewPanel::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_indexDefaultPanel", _indexDefaultPanel);
    v.Visit("_myPanel", _myPanel);
    v.Visit("_storesPanels", _storesPanels);
    v.Visit("_transitionSeconds", _transitionSeconds);
}

}  // namespace Main::Store
