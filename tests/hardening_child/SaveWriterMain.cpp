// hardening_save_writer: the game in testing mode on one level, played by that level's winning
// script, while the coin, switch and skin store services over the shipped data assets write
// their saved fields every few frames. The crash test kills it at random moments.
//
// Usage: hardening_save_writer DATA_DIR LEVEL SEED FRAMES
// Before each write it prints "try FILE KEY VALUE", after the write returned "done FILE KEY VALUE"
// (unbuffered), so that the parent knows which values a file may hold after a kill.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/money/MoneyInfo.h"
#include "engine/money/MoneyManager.h"
#include "engine/senser/Senser.h"
#include "engine/senser/SenserInfo.h"
#include "engine/store/ProductStatue.h"
#include "engine/store/Store.h"
#include "engine/store/StoreInfo.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "tests/levels/LevelSession.h"

namespace {

void Say(const std::string& line) {
    std::string text = line + "\n";
    // write(2) and not stdio: the parent must see every line that was said before the kill.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

template <class Field>
void Report(const char* stage, const Field& field, int value) {
    Say(std::string(stage) + " " + field.fileName() + " " + field.Key() + " " + std::to_string(value));
}

// The data assets of one type under assets/data, found by their "type" field.
std::vector<std::string> AssetsOfType(const std::string& type) {
    std::vector<std::string> paths;
    std::filesystem::path root = std::filesystem::path(runtime::FileSystem::AssetsRoot()) / "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        auto json = nlohmann::json::parse(file, nullptr, false);
        if (json.is_object() && json.value("type", "") == type)
            paths.push_back(std::filesystem::relative(entry.path(), std::filesystem::path(runtime::FileSystem::AssetsRoot())).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: hardening_save_writer DATA_DIR LEVEL SEED FRAMES\n");
        return 2;
    }
    const std::filesystem::path dataDir = argv[1];
    const int level = std::atoi(argv[2]);
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    const int frames = std::atoi(argv[4]);

    levels_test::LevelSession session(dataDir, level);
    session.UseScript(levels_test::SourceText("tests/levels/level_" + std::to_string(level) + ".win"), "win");
    session.Begin();

    std::vector<std::pair<std::shared_ptr<Engine::MoneyManager>, std::shared_ptr<Engine::MoneyInfo>>> money;
    for (const std::string& path : AssetsOfType("MoneyInfo")) {
        auto info = runtime::Assets::Load<Engine::MoneyInfo>(path);
        money.emplace_back(std::make_shared<Engine::MoneyManager>(info), info);
        money.back().first->Wake();
    }
    std::vector<std::pair<std::shared_ptr<Engine::Senser>, std::shared_ptr<Engine::SenserInfo>>> switches;
    for (const std::string& path : AssetsOfType("SenserInfo")) {
        auto info = runtime::Assets::Load<Engine::SenserInfo>(path);
        switches.emplace_back(std::make_shared<Engine::Senser>(info), info);
        switches.back().first->Wake();
    }
    std::vector<std::pair<std::shared_ptr<Engine::Store>, std::shared_ptr<Engine::StoreInfo>>> stores;
    for (const std::string& path : AssetsOfType("StoreInfo")) {
        auto info = runtime::Assets::Load<Engine::StoreInfo>(path);
        stores.emplace_back(std::make_shared<Engine::Store>(info), info);
        stores.back().first->Wake();
    }

    // What the game read from disk at start; the parent checks that it is a value once written.
    for (auto& [manager, info] : money) Report("start", info->totalCoins, manager->totalCoins());
    for (auto& [senser, info] : switches) Report("start", info->isEnable, senser->isEnable() ? 1 : 0);
    for (auto& [store, info] : stores) {
        Report("start", info->idSelectedProduct, store->GetIDSelectedProduct());
        for (int id = 0; id < store->GetTotalProducts(); ++id)
            Report("start", info->isBoughtProducts.GetFieldKey(id), info->isBoughtProducts.Get(id));
    }

    for (int frame = 0; frame < frames; ++frame) {
        session.Frames(1);
        if (frame % 3 != 0) continue;
        for (auto& [manager, info] : money) {
            int next = manager->totalCoins() + 1 + static_cast<int>(random() % 5);
            Report("try", info->totalCoins, next);
            manager->AddMoney(next - manager->totalCoins());
            Report("done", info->totalCoins, manager->totalCoins());
        }
        if (!switches.empty()) {
            auto& [senser, info] = switches[random() % switches.size()];
            Report("try", info->isEnable, senser->isEnable() ? 0 : 1);
            senser->SwitchEnable();
            Report("done", info->isEnable, senser->isEnable() ? 1 : 0);
        }
        for (auto& [store, info] : stores) {
            // What the store screen's random buy grants once its hover stops: one product still
            // for sale, bought and selected; with everything owned, another owned one is selected.
            std::vector<int> forBuy;
            std::vector<int> owned;
            for (int id = 0; id < store->GetTotalProducts(); ++id) {
                if (store->GetProductState(id) == Engine::ProductStatue::ForBuy) forBuy.push_back(id);
                else if (store->GetProductState(id) == Engine::ProductStatue::Bought) owned.push_back(id);
            }
            if (!forBuy.empty()) {
                int id = forBuy[random() % forBuy.size()];
                // A grant deselects, sets the flag and selects: the saved index passes through -1.
                Report("try", info->idSelectedProduct, -1);
                Report("try", info->isBoughtProducts.GetFieldKey(id), 1);
                Report("try", info->idSelectedProduct, id);
                store->BuyProduct(id);
                Report("done", info->isBoughtProducts.GetFieldKey(id), 1);
                store->SelectProduct(id);
                Report("done", info->idSelectedProduct, store->GetIDSelectedProduct());
            } else if (!owned.empty()) {
                int id = owned[random() % owned.size()];
                // Selecting first deselects: the saved index passes through -1.
                Report("try", info->idSelectedProduct, -1);
                Report("try", info->idSelectedProduct, id);
                store->SelectProduct(id);
                Report("done", info->idSelectedProduct, store->GetIDSelectedProduct());
            }
        }
    }
    Say("finished");
    return session.Errors().empty() ? 0 : 1;
}
