/*
 * Tests a store of products: buying, rewarding, selecting, deselecting and the saved ownership
 * flags and selection behind them. The products and the listener write to one shared journal,
 * which turns the order of grants, selections and notifications into a list that can be compared.
 * The fixture builds three products over fresh saved fields, with product 0 owned and selected,
 * and gathers logged errors. Further tests make saves or rewards fail and check that the store's
 * memory and its saved values still agree.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/DIContainer.h"
#include "engine/exceptions/ArgumentOutOfRangeException.h"
#include "engine/store/Product.h"
#include "engine/store/Store.h"
#include "engine/store/StoreExtension.h"
#include "engine/store/StoreInfo.h"
#include "runtime/log/Log.h"
#include "runtime/save/SaveFiles.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/TestEngine.h"

using namespace Engine;

namespace {

// Gives an empty string when the file cannot be opened, so a search in the result simply finds
// nothing.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One list for products and listeners alike, because the tests check how their calls interleave.
// It outlives each test, so SetUp clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// A product that records the store's calls; it allows everything unless told otherwise.
class TestProduct : public Product {
public:
    void Initialize(const std::shared_ptr<IStore>& store, int id) override {
        m_Store = store;
        m_Id = id;
    }
    bool AllowReward() override { return m_AllowReward; }
    bool Reward() override {
        // Thrown before the journal entry, so a failed reward leaves no "Reward" line.
        if (m_ThrowOnReward) throw std::runtime_error("reward refused");
        return Log("Reward");
    }
    bool Selected() override { return Log("Selected"); }
    bool AllowSelect() override { return m_AllowSelect; }
    bool Deselect() override { return Log("Deselect"); }
    bool UpdateState() override { return true; }
    bool Log(const char* what) {
        Journal().push_back("p" + std::to_string(m_Id) + "." + what);
        return true;
    }
    // Weak, because the store already reaches its products through shared pointers; a shared
    // pointer back would keep both alive for good.
    std::weak_ptr<IStore> m_Store;
    int m_Id = -1;
    bool m_AllowReward = true;
    bool m_AllowSelect = true;
    bool m_ThrowOnReward = false;
};

// Records each notification with the saved selection at that moment.
class StoreListener : public runtime::Object, public IProductUpdated {
public:
    explicit StoreListener(Store& store) : m_Store(store) {}
    void OnProductUpdated(StoreUpdateInfo info) override {
        // Gives null for a product of another type, which the journal then shows as -9.
        auto* product = dynamic_cast<TestProduct*>(info.product.get());
        Journal().push_back("notify p" + std::to_string(product ? product->m_Id : -9) + " sel " +
                            std::to_string(m_Store.GetIDSelectedProduct()) + " statue " +
                            std::to_string(static_cast<int>(info.productStatue)));
    }
    // A plain reference, so the store must outlive the listener. The fixture declares m_Listener
    // after m_Store, so the listener is destroyed first.
    Store& m_Store;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Some tests provoke errors on purpose; they are collected below instead of being printed.
        runtime::Log::SetEchoToStderr(false);
        m_LogToken = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                if (kind == runtime::LogKind::Error) m_Errors.push_back(text);
            });
        MakeStore();
    }
    // The log callback captures the fixture, so it must be gone before the fixture is.
    void TearDown() override { runtime::Log::Unsubscribe(m_LogToken); }
    // A fresh store of three products over fresh saved fields.
    void MakeStore() {
        m_Info = std::make_shared<StoreInfo>();
        for (int i = 0; i < 3; ++i) m_Info->products.push_back(std::make_shared<TestProduct>());
        // The products must be in place first, because the reset makes one bought flag for each
        // product it finds.
        StoreExtension::ResetStoreData(*m_Info, "skins");
        m_Store = std::make_shared<Store>(m_Info);
        m_Store->Inject();
        m_Store->Wake();
        // Created after Wake, so the journal does not record notifications from start-up.
        m_Listener = std::make_shared<StoreListener>(*m_Store);
        m_Store->OnProductUpdated().Subscribe(m_Listener);
    }

public:
    // Public because the table lambdas reach it through a StoreTest reference, which a derived
    // test class may not do with a protected member. The unchecked cast relies on the products
    // here all deriving from TestProduct.
    TestProduct& ProductAt(int i) {
        return static_cast<TestProduct&>(*m_Info->products[static_cast<size_t>(i)]);
    }
    std::string File() const { return m_Engine.DataDir().string() + "/data/skins.json"; }
    std::vector<ProductStatue> States() {
        std::vector<ProductStatue> states;
        for (int i = 0; i < m_Store->GetTotalProducts(); ++i) states.push_back(m_Store->GetProductState(i));
        return states;
    }

protected:
    testing_support::TestEngine m_Engine;
    std::shared_ptr<StoreInfo> m_Info;
    std::shared_ptr<Store> m_Store;
    std::shared_ptr<StoreListener> m_Listener;
    std::vector<std::string> m_Errors;
    int m_LogToken = 0;
};

TEST_F(StoreTest, WakeTellsEachProductAndRegisters) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ProductAt(i).m_Id, i);
        EXPECT_EQ(ProductAt(i).m_Store.lock(), m_Store);
    }
    EXPECT_EQ(DI::DIContainer::Collect<IStore>().back().Get(), m_Store.get());
    // A fresh store owns product 0 and has it selected; the others are for sale.
    EXPECT_EQ(States(), (std::vector<ProductStatue>{ProductStatue::Selected, ProductStatue::ForBuy,
                                                    ProductStatue::ForBuy}));
}

TEST_F(StoreTest, BuyGrantsInOrderSavesFlagAndSelection) {
    EXPECT_TRUE(m_Store->BuyProduct(2));
    // The old product is deselected and announced first, while the selection still reads 0. The
    // new one is rewarded, then selected, and is announced once the selection already reads 2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p0.Deselect", "notify p0 sel 0 statue 1", "p2.Reward",
                                                   "p2.Selected", "notify p2 sel 2 statue 1"}));
    EXPECT_EQ(States(), (std::vector<ProductStatue>{ProductStatue::Bought, ProductStatue::ForBuy,
                                                    ProductStatue::Selected}));
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Bought2", File(), -1), 1);
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Selected", File(), -1), 2);
}

TEST_F(StoreTest, SelectionMovesInOneWrite) {
    // A kill between saving "none" and saving the new index would leave no skin selected.
    struct Watcher : TestProduct {
        // Reads the saved selection in the middle of a grant, after the old product was deselected
        // and before the new one is selected.
        bool Reward() override {
            seen.push_back(runtime::SaveFiles::LoadInt("Selected", file, -9));
            return true;
        }
        std::string file;
        std::vector<int> seen;
    };
    auto watcher = std::make_shared<Watcher>();
    watcher->file = File();
    m_Info->products[2] = watcher;
    // The replacement product has not met the store yet; waking again gives it the store and its
    // id.
    m_Store->Wake();
    EXPECT_TRUE(m_Store->BuyProduct(1));
    EXPECT_TRUE(m_Store->BuyProduct(2));
    // During the second purchase the file still names product 1. A -1 here would mean that the
    // deselection had been saved on its own.
    EXPECT_EQ(watcher->seen, std::vector<int>{1});
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Selected", File(), -9), 2);
    // Owning a product is not enough: it can still refuse to be selected, and the selection then
    // stays where it was.
    ProductAt(1).m_AllowSelect = false;
    EXPECT_FALSE(m_Store->SelectProduct(1));
    EXPECT_EQ(m_Store->GetIDSelectedProduct(), 2);
}

// A grant whose saves fail ends like one whose saves work, in memory; one that throws on the way
// out still leaves the store and its saved selection in step, and never ends the process.
TEST_F(StoreTest, GrantWithFailingSavesKeepsTheStoreInStep) {
    struct Case {
        bool rewardThrows;
        int selected;
    };
    // When the reward throws, the old product is already deselected and the new one not yet
    // selected, so the selection ends at -1.
    for (Case c : {Case{false, 2}, Case{true, -1}}) {
        testing_support::FaultScope faults;
        // Opening a path that contains ".tmp-" now fails with "no space left", so saves cannot
        // reach the disk until Heal.
        faults->Fail({testing_support::FaultyStorage::Call::Open, ENOSPC, ".tmp-"});
        // Built again in each round, so the second case starts from a fresh store and not from the
        // first one's purchase.
        MakeStore();
        ProductAt(2).m_ThrowOnReward = c.rewardThrows;
        if (c.rewardThrows) {
            EXPECT_THROW(m_Store->BuyProduct(2), std::runtime_error);
        } else {
            EXPECT_TRUE(m_Store->BuyProduct(2));
        }
        EXPECT_EQ(m_Store->GetIDSelectedProduct(), c.selected) << c.rewardThrows;
        // The file could not be written, yet loading returns the new value: unwritten saves are
        // kept in memory and answered from there.
        EXPECT_EQ(runtime::SaveFiles::LoadInt("Selected", File(), -9), c.selected) << c.rewardThrows;
        // The bought flag is stored before the reward runs, so it stays at 1 even when the reward
        // throws.
        EXPECT_EQ(runtime::SaveFiles::LoadInt("Bought2", File(), -9), 1) << c.rewardThrows;
        faults->Heal();
        // With the fault lifted, the saves that were held back can finally be written.
        EXPECT_TRUE(runtime::SaveFiles::WritePending());
        // Reads the raw file to prove that the value is on disk and not just in memory.
        EXPECT_NE(Read(File()).find("\"Selected\": " + std::to_string(c.selected)), std::string::npos) << Read(File());
        // Removes the first round's file so that it cannot supply values to the second.
        std::filesystem::remove_all(m_Engine.DataDir() / "data");
    }
}

TEST_F(StoreTest, SelectingOwnedDeselectsOldOne) {
    m_Store->BuyProduct(1);
    // Buying product 1 also selected it; clearing the journal leaves just the switch back to 0.
    Journal().clear();
    EXPECT_TRUE(m_Store->SelectProduct(0));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p1.Deselect", "notify p1 sel 1 statue 1", "p0.Selected",
                                                   "notify p0 sel 0 statue 1"}));
}

TEST_F(StoreTest, RefusedOperationsNotifyNobody) {
    struct Case {
        const char* name;
        // Takes the fixture as well, because one case has to change a product before it calls the
        // store.
        bool (*call)(Store&, StoreTest&);
    };
    const Case cases[] = {
        {"select the selected product", [](Store& s, StoreTest&) { return s.SelectProduct(0); }},
        {"select a product not owned", [](Store& s, StoreTest&) { return s.SelectProduct(1); }},
        {"buy an owned product", [](Store& s, StoreTest&) { return s.BuyProduct(0); }},
        {"product refuses the reward",
         [](Store& s, StoreTest& t) {
             // This setting stays on the product, which does no harm as the case is the last in
             // the table.
             t.ProductAt(1).m_AllowReward = false;
             return s.RewardProduct(1);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call(*m_Store, *this)) << c.name;
        EXPECT_TRUE(Journal().empty()) << c.name;
        EXPECT_EQ(m_Store->GetIDSelectedProduct(), 0) << c.name;
    }
}

TEST_F(StoreTest, OutOfRangeIdsPerOperation) {
    std::string text = "The id is out of array lenght: ID 3, Array Lenght: 3";
    // Lookups and selection answer a bad id with null or false and log one error each, so the four
    // calls here give four entries. State queries, buying and rewarding throw instead.
    EXPECT_EQ(m_Store->GetProduct(3), nullptr);
    EXPECT_EQ(m_Store->GetProduct(-1), nullptr);
    EXPECT_FALSE(m_Store->AllowSelect(3));
    EXPECT_FALSE(m_Store->SelectProduct(3));
    ASSERT_EQ(m_Errors.size(), 4u);
    EXPECT_EQ(m_Errors[0], text);
    EXPECT_EQ(m_Errors[1], "The id is out of array lenght: ID -1, Array Lenght: 3");

    EXPECT_THROW(m_Store->GetProductState(-1), Exceptions::ArgumentOutOfRangeException);
    EXPECT_THROW(m_Store->GetProductState(3), Exceptions::ArgumentOutOfRangeException);
    // The unary plus turns each lambda into a function pointer. Without it the three would have
    // different types and could not share one list.
    for (auto call : {+[](Store& s) { s.BuyProduct(3); }, +[](Store& s) { s.AllowRewardProduct(3); },
                      +[](Store& s) { s.RewardProduct(3); }}) {
        try {
            call(*m_Store);
            FAIL() << "expected an out-of-range exception";
        } catch (const Exceptions::ArgumentOutOfRangeException& error) {
            // The exception carries the whole message as its parameter name.
            EXPECT_EQ(error.ParamName(), text);
        }
    }
    EXPECT_TRUE(Journal().empty());
}

TEST_F(StoreTest, DeselectLeavesNoSelection) {
    EXPECT_TRUE(m_Store->DeselectProduct());
    EXPECT_EQ(m_Store->GetIDSelectedProduct(), -1);
    // With nothing selected there is nothing to deselect, so the second call is refused.
    EXPECT_FALSE(m_Store->DeselectProduct());
    // Cleared so that the count below covers just the lookup of the missing selection.
    m_Errors.clear();
    EXPECT_EQ(m_Store->GetSelectedProduct(), nullptr);
    EXPECT_EQ(m_Errors.size(), 1u);
    // With nothing selected, owned product 0 can be selected again.
    EXPECT_TRUE(m_Store->SelectProduct(0));
}

TEST_F(StoreTest, OnlyAFlagOfOneCountsAsBought) {
    // Both flags are saved before the second store is built, so its fields read them from the
    // file.
    runtime::SaveFiles::SaveInt("Bought1", 2, File());
    runtime::SaveFiles::SaveInt("Bought2", 1, File());
    auto info = std::make_shared<StoreInfo>();
    for (int i = 0; i < 3; ++i) info->products.push_back(std::make_shared<TestProduct>());
    StoreExtension::ResetStoreData(*info, "skins");
    auto store = std::make_shared<Store>(info);
    store->Wake();
    // A stored 2 is not treated as owned, so the product stays for sale and the selection below is
    // refused.
    EXPECT_EQ(store->GetProductState(1), ProductStatue::ForBuy);
    EXPECT_EQ(store->GetProductState(2), ProductStatue::Bought);
    EXPECT_FALSE(store->SelectProduct(1));
}

TEST_F(StoreTest, GrantOutsideFlagArrayIsSaved) {
    // Added after the reset, which made flags for three products, so index 3 has no flag in the
    // array. The purchase must still be saved under the key "Bought3".
    m_Info->products.push_back(std::make_shared<TestProduct>());
    // Waking again gives the added product its id and its store.
    m_Store->Wake();
    EXPECT_TRUE(m_Store->BuyProduct(3));
    EXPECT_EQ(runtime::SaveFiles::LoadInt("Bought3", File(), -1), 1);
}

TEST(StoreExtension, PreparationOwnsProductZeroOrAll) {
    StoreInfo empty;
    StoreExtension::ResetStoreData(empty, "skins");
    EXPECT_EQ(empty.idSelectedProduct.fileName(), "");

    StoreInfo info;
    for (int i = 0; i < 3; ++i) info.products.push_back(std::make_shared<TestProduct>());
    StoreExtension::ResetStoreData(info, "skins");
    EXPECT_EQ(info.idSelectedProduct.Key(), "Selected");
    // Fatal on a mismatch, because the loops below index three flags.
    ASSERT_EQ(info.isBoughtProducts.Elements().size(), 3u);
    testing_support::TestEngine engine;
    std::vector<int> flags;
    for (int i = 0; i < 3; ++i) flags.push_back(info.isBoughtProducts[i]);
    // A reset grants product 0 alone, so there is something to select from the start.
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0}));
    StoreExtension::UnlockStoreData(info, "skins");
    flags.clear();
    for (int i = 0; i < 3; ++i) flags.push_back(info.isBoughtProducts[i]);
    // Unlocking replaces flags that have already been read: the values seen before do not linger.
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
    // Preparing the fields and reading them must not create a save file.
    EXPECT_FALSE(std::filesystem::exists(engine.DataDir() / "data" / "skins.json"));
}

}  // namespace
