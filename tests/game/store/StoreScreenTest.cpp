/*
 * Builds a skin store and its market window in code and drives them through clicks and frames. The
 * store decides which product is owned and selected, the cards follow the products' state changes,
 * and the window opens one tab at a time. The tests press cards, tab headers and the random
 * purchase, then compare the store with what the cards show. The later tests follow a selection to
 * the runner's materials and check the shipped store asset. A store has to exist before the window
 * is loaded, since the tabs read it during set-up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"
#include "engine/store/Store.h"
#include "engine/store/StoreExtension.h"
#include "engine/store/StoreInfo.h"
#include "game/gameplay/Player.h"
#include "game/store/MarketViewPanel.h"
#include "game/store/ProductSO.h"
#include "game/store/ProductView.h"
#include "game/store/SkinApplier.h"
#include "game/store/StoreViewPanel.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/JsonWriter.h"
#include "runtime/assets/Template.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Random.h"
#include "runtime/ui/Button.h"
#include "tests/game/GameFixture.h"

namespace {

using Engine::ProductStatue;
using Main::Store::MarketViewPanel;
using Main::Store::ProductSO;
using Main::Store::ProductView;
using Main::Store::StoreViewPanel;
using runtime::GameObject;

// A card: a look per state, a highlight, and a button bound to its own MakeSelect.
std::shared_ptr<runtime::Template> CardTemplate() {
    auto card = std::make_shared<runtime::Template>();
    card->SetPath("templates/test/Card.json");
    // The looks start inactive, so a visible one proves that the card's view switched it on.
    auto look = [](const char* id) { return nlohmann::json{{"id", id}, {"name", id}, {"active", false}}; };
    card->SetDescription(nlohmann::json{
        {"id", "card"},
        {"name", "Card"},
        {"components",
         {{{"type", "ProductView"},
           {"_selected", "sel"},
           {"_locked", "lock"},
           {"_unselected", "owned"},
           {"_hover", "hover"}},
          {{"type", "Button"}, {"onClick", {{{"target", "card"}, {"method", "MakeSelect"}}}}}}},
        {"children", {look("sel"), look("lock"), look("owned"), look("hover")}}});
    return card;
}

class StoreScreenTest : public game_test::GameTest {
protected:
    // A skin store of count products of which those in owned are bought; product 0 selected.
    void MakeStore(int count, std::set<int> owned = {}, const std::string& fileName = "skins") {
        info = std::make_shared<Engine::StoreInfo>();
        for (int i = 0; i < count; ++i) info->products.push_back(std::make_shared<ProductSO>());
        // The reset prepares the saved fields with product 0 owned and selected. It has to come
        // before the extra purchases, which it would otherwise wipe out.
        Engine::StoreExtension::ResetStoreData(*info, fileName);
        for (int i : owned) info->isBoughtProducts.Set(i, 1);
        store = std::make_shared<Engine::Store>(info);
        store->Inject();
        // Waking comes last, so that the products take their states from the purchases marked
        // above.
        store->Wake();
    }

    // The window with tabs tabs over the store, loaded and through its first frame.
    void MakeWindow(int tabs = 1) {
        auto root = GameObject::Create("Market");
        market = root->AddComponent<MarketViewPanel>().get();
        auto window = GameObject::Create("Window");
        window->SetParent(root.get());
        // The window starts closed, while the market component sits on the active root above it
        // and can open it.
        window->SetActive(false);
        market->_myPanel = window;
        for (int t = 0; t < tabs; ++t) {
            auto tabObject = GameObject::Create("Tab" + std::to_string(t));
            tabObject->SetParent(window.get());
            auto contents = GameObject::Create("Contents" + std::to_string(t));
            contents->SetParent(tabObject.get());
            auto header = GameObject::Create("Header" + std::to_string(t));
            header->SetParent(window.get());
            auto tab = tabObject->AddComponent<StoreViewPanel>();
            tab->_contents = contents;
            tab->_headerButton = header->AddComponent<runtime::Button>();
            tab->_productTemplate = CardTemplate();
            market->_storesPanels.push_back(tab);
        }
        // Loading and one frame complete the set-up even though the window is inactive. The cards
        // exist before it is first shown.
        engine.Load({root});
        engine.Frames(1);
    }

    StoreViewPanel& Tab(int t = 0) { return *market->_storesPanels[static_cast<size_t>(t)].Get(); }
    // The index works as a product id because cards are made in product order.
    ProductView& Card(int id, int t = 0) { return *Tab(t).productsView()[static_cast<size_t>(id)].Get(); }
    // Names the visible look, or "none" when the current object is missing or inactive, so a
    // hidden look cannot pass as shown.
    std::string Look(int id) {
        GameObject* current = Card(id).currentObject();
        return current != nullptr && current->ActiveSelf() ? current->GetName() : "none";
    }
    // Counts 60 frames to the second. Adding a half rounds to the nearest frame, so 4.6 seconds
    // gives 276 frames even if the float product falls just below it.
    void Seconds(float seconds) { engine.Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    std::shared_ptr<Engine::StoreInfo> info;
    std::shared_ptr<Engine::Store> store;
    // Not owned: it points into the loaded scene and must not be used after another scene replaces
    // it.
    MarketViewPanel* market = nullptr;
};

// Each card is named and shows its product's state; the window opens on the default tab.
TEST_F(StoreScreenTest, TabsMakeOneCardPerProduct) {
    MakeStore(4, {2});
    MakeWindow(2);
    ASSERT_TRUE(market->isInited());
    ASSERT_EQ(Tab().productsView().size(), 4u);
    EXPECT_EQ(Card(3).GetGameObject().GetName(), "ProductCard3");
    EXPECT_EQ(Card(0).product()->id(), 0);
    EXPECT_EQ(Look(0), "sel");
    EXPECT_EQ(Look(1), "lock");
    EXPECT_EQ(Look(2), "owned");
    EXPECT_FALSE(Tab(0).isVisible());
    EXPECT_FALSE(Tab(1).isVisible()) << "every tab hides after its set-up";

    market->Show();
    EXPECT_TRUE(market->_myPanel.Get()->ActiveSelf());
    EXPECT_TRUE(Tab(0).isVisible());
    // The headers are siblings of the tabs under the window, so the search starts at the tab's
    // parent.
    Tab(1).GetGameObject().GetParent()->FindChild("Header1")->GetComponent<runtime::Button>()->Click();
    EXPECT_EQ(market->currentPanelView(), &Tab(1)) << "a tab's button shows it";
    EXPECT_FALSE(Tab(0).isVisible());
    market->Hide();
    EXPECT_FALSE(Tab(1).isVisible());
    EXPECT_EQ(market->currentPanelView(), nullptr);
    market->Show();
    EXPECT_EQ(market->currentPanelView(), &Tab(0)) << "opening again shows the default tab";
    EXPECT_FALSE(Tab(1).isVisible());
}

TEST_F(StoreScreenTest, LockedCardIgnoredOwnedSelects) {
    MakeStore(3, {2});
    MakeWindow();
    market->Show();
    auto tapCard = [this](int id) {
        // Clicks the real button, which also tests that each copy of the template calls the card
        // it belongs to.
        engine.Get()
            .FindGameObject("ProductCard" + std::to_string(id))
            ->GetComponent<runtime::Button>()
            ->Click();
    };
    // A locked card's press reaches its view but changes neither the store nor another card's
    // look.
    tapCard(1);
    EXPECT_EQ(store->GetIDSelectedProduct(), 0);
    EXPECT_EQ(Look(1), "lock");
    EXPECT_EQ(Look(0), "sel");

    tapCard(2);
    EXPECT_EQ(store->GetIDSelectedProduct(), 2);
    EXPECT_EQ(Look(2), "sel");
    EXPECT_EQ(Look(0), "owned") << "the previous card turns to its bought look";
    EXPECT_EQ(Look(1), "lock");
}

// Eight highlights half a second apart, then the only product for sale is granted.
TEST_F(StoreScreenTest, RandomBuyHighlightsThenGrants) {
    // Product 0 is owned from the reset and 1 and 3 are bought here, so 2 is the only possible
    // pick and the outcome does not hang on the random seed.
    MakeStore(4, {1, 3});
    MakeWindow();
    market->Show();
    runtime::Random::InitState(7);
    market->OnClickRandomBuy();
    ASSERT_TRUE(Tab().isRandoming());
    // Highlights fall at 0.5, 1.0 and so on up to 4.0 seconds, with the grant at 4.5. The checks
    // at 0.25, 0.75, 4.25 and 4.75 sit between those moments and tolerate a frame either way.
    Seconds(0.25f);
    EXPECT_EQ(Tab().productView(), nullptr) << "the first highlight comes after one wait";
    Seconds(0.5f);
    ASSERT_EQ(Tab().productView(), &Card(2));
    EXPECT_TRUE(Card(2).GetGameObject().FindChild("hover")->ActiveSelf());
    // Pressed again during the run. A restart would push the grant beyond 4.75 seconds and fail
    // the checks below.
    market->OnClickRandomBuy();
    Seconds(3.5f);
    EXPECT_TRUE(Tab().isRandoming()) << "4.25 s: still highlighting, the second press changed nothing";
    EXPECT_EQ(store->GetProductState(2), ProductStatue::ForBuy);
    Seconds(0.5f);
    EXPECT_FALSE(Tab().isRandoming());
    EXPECT_EQ(store->GetIDSelectedProduct(), 2) << "granted about 4.5 s after the press";
    EXPECT_EQ(Look(2), "sel");
    EXPECT_EQ(Look(0), "owned");
    // The grant also switches off the highlight, which would otherwise stay on the newly selected
    // card.
    EXPECT_FALSE(Card(2).GetGameObject().FindChild("hover")->ActiveSelf());
    EXPECT_TRUE(Tab().GetProductViewForBuy().empty());
}

TEST_F(StoreScreenTest, ClosingMidGrantFinishesIt) {
    // Closed before the first highlight and in the middle of the highlights.
    for (float closeAfter : {0.25f, 2.f}) {
        // The file name differs for each pass, skins25 and skins200, so purchases saved by the
        // first cannot reach the second.
        MakeStore(5, {}, "skins" + std::to_string(static_cast<int>(closeAfter * 100)));
        MakeWindow();
        market->Show();
        market->OnClickRandomBuy();
        Seconds(closeAfter);
        // Read before the window closes, because closing ends the run. It is null when no wait has
        // passed yet.
        ProductView* highlighted = Tab().productView();
        market->Hide();
        EXPECT_FALSE(Tab().isRandoming()) << closeAfter;
        const int granted = store->GetIDSelectedProduct();
        // Product 0 was selected at the start, so another id proves that closing granted
        // something.
        EXPECT_NE(granted, 0) << closeAfter;
        if (highlighted != nullptr) {
            EXPECT_EQ(&Card(granted), highlighted) << "the card highlighted last";
        }
        for (int id = 0; id < 5; ++id)
            EXPECT_FALSE(Card(id).GetGameObject().FindChild("hover")->ActiveSelf()) << closeAfter << " card " << id;
        // Longer than a whole run of 4.5 seconds, so a leftover run would have had time to grant a
        // second product.
        Seconds(5.f);
        EXPECT_EQ(store->GetIDSelectedProduct(), granted) << "nothing more happens while closed";

        market->Show();
        EXPECT_EQ(Look(granted), "sel");
        market->OnClickRandomBuy();
        EXPECT_TRUE(Tab().isRandoming()) << "RANDOM SKIN works again";
        Seconds(4.6f);
        EXPECT_FALSE(Tab().isRandoming());
        EXPECT_NE(store->GetIDSelectedProduct(), granted);
        // Of five products one was owned at the start and two were granted, which leaves two for
        // sale.
        EXPECT_EQ(Tab().GetProductViewForBuy().size(), 2u);
    }
}

// Cards of a window never opened let their products go when the scene goes.
TEST_F(StoreScreenTest, UnopenedWindowCardsReleaseProducts) {
    MakeStore(2, {1});
    MakeWindow();
    auto product = std::dynamic_pointer_cast<ProductSO>(info->products[1]);
    // The card listens to its product from set-up on, even though the window stays closed.
    ASSERT_EQ(product->handleStateChanged.Count(), 1u);
    engine.Load({GameObject::Create("Next")});
    engine.Frames(1);
    // A handler left behind would be called on a destroyed card by the selection that follows.
    EXPECT_EQ(product->handleStateChanged.Count(), 0u);
    EXPECT_TRUE(store->SelectProduct(1)) << "the products outlive the cards";
    EXPECT_EQ(product->state(), ProductStatue::Selected);
}

// It ends after one wait and can be pressed again.
TEST_F(StoreScreenTest, RandomBuyWithNothingForSale) {
    MakeStore(2, {1});
    MakeWindow();
    market->Show();
    market->OnClickRandomBuy();
    // Slightly more than the one wait of half a second, after which the run finds nothing to
    // highlight and ends.
    Seconds(0.6f);
    EXPECT_FALSE(Tab().isRandoming()) << "not stuck for the rest of the scene";
    EXPECT_EQ(store->GetIDSelectedProduct(), 0);
    market->OnClickRandomBuy();
    EXPECT_TRUE(Tab().isRandoming());
}

// The window stays uninitialised.
TEST_F(StoreScreenTest, SetUpWithoutSkinTabThrows) {
    // The container outlives a single test, so a store registered earlier is removed before the
    // window looks for one.
    Engine::DI::DIContainer::Clear<Engine::IStore>();
    MakeWindow();
    EXPECT_FALSE(market->isInited());
    // The load itself lets no exception through to the test, so the set-up is called directly to
    // show what it throws.
    EXPECT_THROW(Tab().Initialize(market, 0), Engine::Exceptions::NullReferenceException);
}

TEST_F(StoreScreenTest, SkinDressesRunnerNowAndAtStart) {
    MakeStore(2, {1});
    // A reference into the product itself, changed before the selection, so the applier later
    // reads these colours.
    auto& red = std::dynamic_pointer_cast<ProductSO>(info->products[1])->look;
    // Body, head and legs get three different colours, so a part dressed with the wrong one is
    // noticed.
    red.body = {1.f, 0.f, 0.f, 1.f};
    red.head = {0.f, 1.f, 0.f, 1.f};
    red.legs = {0.f, 0.f, 1.f, 1.f};
    // A runner with a hips-torso-head chain and a leg, each with its visual.
    auto runner = GameObject::Create("Runner");
    auto bone = [](const char* name, GameObject* parent) {
        auto object = GameObject::Create(name);
        object->SetParent(parent);
        auto visual = GameObject::Create("Visual");
        visual->SetParent(object.get());
        visual->AddComponent<runtime::MeshRenderer>();
        return object;
    };
    auto hips = bone("Hips", runner.get());
    auto torso = bone("Torso", hips.get());
    auto head = bone("Head", torso.get());
    auto leg = bone("UpperLeg_L", hips.get());
    // The runner is not among the loaded roots. Registering its Player is what lets the applier
    // find it.
    Engine::DI::DIContainer::RegisterAsSingle<Player>(runner->AddComponent<Player>());
    auto colour = [](const std::shared_ptr<GameObject>& part) {
        return part->FindChild("Visual")->GetComponent<runtime::MeshRenderer>()->GetMaterial()->GetColor();
    };
    auto skins = GameObject::Create("Skins");
    skins->AddComponent<Main::Store::SkinApplier>();
    engine.Load({skins});
    engine.Frames(1);
    const glm::vec4 classic = std::dynamic_pointer_cast<ProductSO>(info->products[0])->look.body;
    EXPECT_EQ(colour(hips), classic) << "the selected skin when the level starts";

    // No frame runs between the selection and the checks, so the colours have to change within the
    // call.
    ASSERT_TRUE(store->SelectProduct(1));
    EXPECT_EQ(colour(hips), red.body) << "at once";
    // The torso takes the body colour just as the hips do, while the head and the leg have their
    // own.
    EXPECT_EQ(colour(torso), red.body);
    EXPECT_EQ(colour(head), red.head);
    EXPECT_EQ(colour(leg), red.legs);
}

// Fresh saved fields own and select product zero.
TEST_F(StoreScreenTest, ShippedStoreHasSixDistinctSkins) {
    auto shipped = runtime::Assets::Load<Engine::StoreInfo>("data/store/SkinStore.json");
    ASSERT_NE(shipped, nullptr);
    ASSERT_GE(shipped->products.size(), 6u);
    // Each skin is reduced to five colour channels. A set drops duplicates, so equal sizes at the
    // end mean that no two skins share these values.
    std::set<std::vector<float>> looks;
    for (const auto& product : shipped->products) {
        auto skin = std::dynamic_pointer_cast<ProductSO>(product);
        ASSERT_NE(skin, nullptr);
        EXPECT_FALSE(skin->title.empty());
        looks.insert(
            {skin->look.body.r, skin->look.body.g, skin->look.body.b, skin->look.arms.r, skin->look.legs.g});
    }
    EXPECT_EQ(looks.size(), shipped->products.size());

    // A second store over the same products, freshly reset, gives the saved fields that the
    // shipped asset should contain.
    Engine::StoreInfo prepared;
    prepared.products = shipped->products;
    Engine::StoreExtension::ResetStoreData(prepared, "skins");
    // Only the selection and the purchases are compared, as these are the fields the reset
    // prepares.
    auto savedFields = [](Engine::StoreInfo& asset) {
        nlohmann::json out;
        runtime::JsonWriter writer(out);
        writer.WriteFrom(asset);
        return nlohmann::json{{"idSelectedProduct", out["idSelectedProduct"]},
                              {"isBoughtProducts", out["isBoughtProducts"]}};
    };
    // On a mismatch the message prints the expected fields as JSON, ready to compare with the
    // asset.
    EXPECT_EQ(savedFields(*shipped), savedFields(prepared)) << savedFields(prepared).dump(2);

    auto fresh = std::make_shared<Engine::Store>(shipped);
    fresh->Wake();
    EXPECT_EQ(fresh->GetProductState(0), ProductStatue::Selected);
    for (int i = 1; i < fresh->GetTotalProducts(); ++i)
        EXPECT_EQ(fresh->GetProductState(i), ProductStatue::ForBuy);
}

}  // namespace
