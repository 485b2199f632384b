/*
 * Makes the store screen's classes known to the type registry, and four of their methods known to
 * the UI, by string name.
 */
#include "game/store/StoreScreensLibrary.h"

#include "game/store/MarketViewPanel.h"
#include "game/store/ProductSO.h"
#include "game/store/ProductView.h"
#include "game/store/SkinApplier.h"
#include "game/store/StoreViewPanel.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/ui/UiMethods.h"

void RegisterStoreScreensLibrary() {
    using namespace Main::Store;
    auto& registry = runtime::TypeRegistry::Get();
    // These strings are the lookup keys and do not follow a rename in C++; changing one breaks
    // whatever looks the type up by it.
    registry.Register<ProductSO>("ProductSO");
    registry.Register<ProductView>("ProductView");
    registry.Register<StoreViewPanel>("StoreViewPanel");
    registry.Register<MarketViewPanel>("MarketViewPanel");
    registry.Register<SkinApplier>("SkinApplier");

    using runtime::UiMethods;
    // Here too the string is the key, registered per class.
    UiMethods::Register<MarketViewPanel>("Show", &MarketViewPanel::Show);
    UiMethods::Register<MarketViewPanel>("Hide", &MarketViewPanel::Hide);
    UiMethods::Register<MarketViewPanel>("OnClickRandomBuy", &MarketViewPanel::OnClickRandomBuy);
    UiMethods::Register<ProductView>("MakeSelect", &ProductView::MakeSelect);
}
