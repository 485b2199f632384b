#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"

namespace {

// Every template and data asset the game ships (scenes are written by hand and not covered).
std::vector<std::string> ShippedAssetFiles() {
    namespace fs = std::filesystem;
    const fs::path root = runtime::FileSystem::AssetFolder();
    std::vector<std::string> paths;
    for (const char* folder : {"templates", "data", "resources"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                paths.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

// Loading a shipped file and writing it unchanged gives back its bytes (`asset_format` writes new ones so).
TEST(RoundTrip, EveryShippedFileWritesBackUnchanged) {
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    std::vector<std::string> paths = ShippedAssetFiles();
    ASSERT_GT(std::count_if(paths.begin(), paths.end(), [](auto& p) { return p.rfind("templates/levels/", 0) == 0; }),
              20);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        runtime::Assets::Clear();
        std::string written;
        ASSERT_NO_THROW(written = runtime::AssetWriter::FileText(path));
        EXPECT_EQ(written, runtime::FileSystem::ReadAsset(path).value_or(""));
    }
    runtime::Assets::Clear();
}
