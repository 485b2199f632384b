#pragma once

#include <memory>
#include <vector>

#include "engine/store/ProductStatue.h"
#include "game/common/Action.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace runtime {
class GameObject;
class Image;
class Text;
}  // namespace runtime

namespace Main::Store {

class ProductSO;
class StoreViewPanel;

// A product card: one look per state (selected, for sale, owned), a highlight for the random buy,
// and swatches of the skin's colours.
class ProductView : public runtime::Component {
public:
    ~ProductView() override;
    // Keeps both, takes the product's state and follows its changes.
    void Initialize(StoreViewPanel* storePanel, const std::shared_ptr<ProductSO>& product);
    // Switches to the look of a state; nothing when the state is unchanged.
    void UpdateStatue(Engine::ProductStatue statue);
    // Switches the random-buy highlight.
    void SetHover(bool enableHover);
    // The card's button: asks the tab to select this product.
    void MakeSelect();
    // Stops following the product.
    void OnDestroy() override;

    StoreViewPanel* storePanel() const { return m_StorePanel.Get(); }
    const std::shared_ptr<ProductSO>& product() const { return m_Product; }
    Engine::ProductStatue statue() const { return m_Statue; }
    // The look switched on now, or null.
    runtime::GameObject* currentObject() const { return _currentObject.Get(); }

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::GameObject> _selected;
    runtime::Ref<runtime::GameObject> _locked;
    runtime::Ref<runtime::GameObject> _unselected;
    runtime::Ref<runtime::GameObject> _hover;
    // The card's little figure, painted in the skin's colours part by part.
    std::vector<runtime::Ref<runtime::Image>> _headImages;
    std::vector<runtime::Ref<runtime::Image>> _bodyImages;
    std::vector<runtime::Ref<runtime::Image>> _armImages;
    std::vector<runtime::Ref<runtime::Image>> _legImages;
    runtime::Ref<runtime::Text> _title;

private:
    void Paint();

    runtime::Ref<StoreViewPanel> m_StorePanel;
    std::shared_ptr<ProductSO> m_Product;
    runtime::Ref<runtime::GameObject> _currentObject;
    Engine::ProductStatue m_Statue = Engine::ProductStatue::Non;
    Main::Action<Engine::ProductStatue> m_OnChanged;
};

}  // namespace Main::Store
