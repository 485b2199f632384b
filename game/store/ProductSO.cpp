/*
 * Keeps a product's own copy of its state in step with its store and passes changes on. States
 * read from the store and states set through the overrides all go through ChangeState, which drops
 * repeats, so listeners are called only for a real change.
 */
#include "game/store/ProductSO.h"

#include "engine/store/IStore.h"
#include "runtime/assets/FieldVisitor.h"

namespace Main::Store {

using Engine::ProductStatue;

void ProductSO::Initialize(const std::shared_ptr<Engine::IStore>& store, int id) {
    m_Store = store;
    m_Id = id;
    UpdateState();
}

bool ProductSO::UpdateState() {
    auto owner = m_Store.lock();
    if (!owner) return false;
    // The result is ignored: UpdateState returns true when the store was reached, even if the
    // state stayed the same.
    ChangeState(owner->GetProductState(m_Id));
    return true;
}

bool ProductSO::Reward() {
    return ChangeState(ProductStatue::Selected);
}

bool ProductSO::Selected() {
    return ChangeState(ProductStatue::Selected);
}

bool ProductSO::Deselect() {
    return ChangeState(ProductStatue::Bought);
}

bool ProductSO::ChangeState(ProductStatue newState) {
    if (newState == m_State) return false;
    // Stored before the call, so that a listener reading state() already sees the new value.
    m_State = newState;
    handleStateChanged.Invoke(newState);
    return true;
}

void ProductSO::VisitFields(runtime::FieldVisitor& v) {
    Product::VisitFields(v);
    v.Visit("title", title);
    v.Visit("look", look);
    v.Visit("price", _price);
}

}  // namespace Main::Store
