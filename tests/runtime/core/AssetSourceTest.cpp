/*
 * Checks that assets read the same from a folder and from a zip archive of it, and that unusable
 * paths, damaged entries and oversized entries are refused with a message that names them. The
 * fixture writes one set of files both ways into a temporary directory; tests then point
 * FileSystem at either root or open a ZipAssetSource directly. The assets root is static state, so
 * the fixture saves it before a test and puts it back afterwards. Broken archives are made by
 * writing a good one with libzip and patching its bytes, while a log subscriber gathers the error
 * lines.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <memory>
#include <tuple>

#include "runtime/assets/Assets.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/FolderAssetSource.h"
#include "runtime/assets/LoadError.h"
#include "runtime/assets/ZipAssetSource.h"
#include "runtime/log/Log.h"
#include "tests/support/TestEngine.h"

namespace {

using Files = std::map<std::string, std::string>;

// Writes the files into a zip archive, stored (not deflated) when store is set so that a test
// can find an entry's bytes in the file.
void WriteArchive(const std::filesystem::path& path, const Files& files, bool store = false) {
    int code = 0;
    // Truncating makes libzip start from an empty archive even if the path already holds one.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : files) {
        // The final 0 leaves the buffer owned by the caller. libzip reads it only in zip_close, so
        // the texts have to stay alive until then; they do, because the loop refers to the
        // caller's map and copies nothing.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
        ASSERT_GE(index, 0);
        if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Mirrors the empty folder made on disk by the fixture. It also gives an archive without files
    // one entry to hold, as libzip writes no file at all for an archive with no entries.
    zip_dir_add(archive, "empty", 0);
    // Nothing is on disk until this call, so its result is what tells whether the archive was
    // written.
    ASSERT_EQ(zip_close(archive), 0);
}

// The binary entry states its length of 4 because it starts with a zero byte: built from the
// literal alone, the string would be empty. It shows that neither source treats assets as text.
const Files kFiles = {{"data/Warm.json", R"({"count": 3})"},
                      {"scenes/Loading.json", R"({"objects": []})"},
                      {"fonts/font.bin", std::string("\0\1\2\xff", 4)}};

class AssetSources : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before any test changes the root, so that TearDown can restore it.
        previousRoot = runtime::FileSystem::AssetsRoot();
        for (const auto& [name, text] : kFiles) folder.Write("assets/" + name, text);
        std::filesystem::create_directories(folder.Path() / "assets/empty");
        archive = folder.Path() / "assets.zip";
        // Entry names are relative to the assets folder, so the same name finds a file in either
        // root.
        WriteArchive(archive, kFiles);
    }
    void TearDown() override { runtime::FileSystem::SetAssetsRoot(previousRoot); }
    std::string FolderPath() const { return (folder.Path() / "assets").string(); }

    testing_support::TempDir folder;
    std::filesystem::path archive;
    std::string previousRoot;
};

// The same questions get the same answers from a folder and from an archive of it.
TEST_F(AssetSources, FolderAndArchiveAnswerAlike) {
    // A query without a text must neither read nor exist.
    struct Query {
        const char* name;
        std::optional<std::string> text;
    };
    const Query queries[] = {
        {"data/Warm.json", R"({"count": 3})"},
        {"./data//Warm.json", R"({"count": 3})"},  // "." and empty parts are dropped
        {"/data/Warm.json", R"({"count": 3})"},    // a leading slash stays inside the assets
        {"fonts/font.bin", std::string("\0\1\2\xff", 4)},
        {"data/../data/Warm.json", std::nullopt},  // ".." never leaves or re-enters the root
        {"../assets/data/Warm.json", std::nullopt},
        {"data", std::nullopt},  // folders are not assets
        {"empty", std::nullopt},
        {"data/Cold.json", std::nullopt},
        {"", std::nullopt},
    };
    for (const std::string& root : {FolderPath(), archive.string()}) {
        std::string error;
        ASSERT_TRUE(runtime::FileSystem::OpenAssets(root, error)) << error;
        EXPECT_EQ(runtime::FileSystem::AssetsRoot(), root);
        for (const Query& query : queries) {
            EXPECT_EQ(runtime::FileSystem::ReadAsset(query.name), query.text) << root << ": " << query.name;
            EXPECT_EQ(runtime::FileSystem::AssetExists(query.name), query.text.has_value())
                << root << ": " << query.name;
        }
    }
    // Only the folder has files on disk to watch.
    EXPECT_EQ(runtime::FileSystem::AssetFolder(), "");
    // The loop ended on the archive, which has no folder to report; opening the folder again shows
    // the other answer.
    runtime::FileSystem::SetAssetsRoot(FolderPath());
    EXPECT_EQ(runtime::FileSystem::AssetFolder(), FolderPath());
}

TEST_F(AssetSources, UnusablePathsAreRefusedByName) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is opened.
    std::ofstream(folder.Path() / "notes.zip") << "not an archive";
    WriteArchive(folder.Path() / "empty.zip", {});
    struct Case {
        std::string path;
        std::string message;
    };
    // One path with nothing at it and one with a file of the wrong kind. Each message has to give
    // both the path and the reason.
    const Case cases[] = {
        {(folder.Path() / "missing.zip").string(), "no assets folder or archive at"},
        {(folder.Path() / "notes.zip").string(), "Not a zip archive"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runtime::FileSystem::OpenAssets(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // An archive without the game's files opens; the game's own start-up check then refuses it.
    std::string error;
    ASSERT_TRUE(runtime::FileSystem::OpenAssets((folder.Path() / "empty.zip").string(), error)) << error;
    EXPECT_FALSE(runtime::FileSystem::AssetExists("scenes/Loading.json"));
}

TEST_F(AssetSources, DamagedEntryIsLoggedAndReadsAsNothing) {
    // The padding is a run of bytes that can be found again in the archive and damaged.
    const std::string text = R"({"objects": [], "padding": "0123456789abcdef"})";
    std::filesystem::path damaged = folder.Path() / "damaged.zip";
    // Stored, because deflate would not leave the padding readable in the file.
    WriteArchive(damaged, {{"scenes/Main.json", text}, {"data/Warm.json", "{}"}}, true);
    std::string bytes;
    {
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = bytes.find("0123456789abcdef");
    ASSERT_NE(at, std::string::npos);
    // One byte changes and no length does, so the headers still fit and the archive opens. Only
    // the entry's checksum no longer matches its data.
    bytes[at] = 'X';
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;

    std::vector<std::string> errors;
    int token =
        runtime::Log::Subscribe([&](const std::string& line, const std::string&, runtime::LogKind kind) {
            if (kind == runtime::LogKind::Error) errors.push_back(line);
        });
    std::string error;
    // Opened directly, which leaves the process-wide assets root alone.
    auto source = runtime::ZipAssetSource::Open(damaged.string(), error);
    ASSERT_NE(source, nullptr) << error;
    // Existence is answered without checking the contents, so a damaged entry still exists and
    // only reading it fails.
    EXPECT_TRUE(source->Exists("scenes/Main.json"));
    EXPECT_EQ(source->Read("scenes/Main.json"), std::nullopt);
    EXPECT_EQ(source->Read("data/Warm.json"), "{}");  // the other entries stay readable
    runtime::Log::Unsubscribe(token);
    // Exactly one line: the failed read logs once and the good entry adds nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Main.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(damaged.string()), std::string::npos) << errors[0];
}

// An entry that unpacks to more than an asset may take, or to more than its stated size (a zip
// bomb), is refused by name before it fills memory.
TEST_F(AssetSources, OversizedEntriesAreRefusedBeforeTheyUnpack) {
    std::filesystem::path large = folder.Path() / "large.zip";
    // One byte over the limit, with its true size stated. A run of spaces deflates well, so the
    // archive itself stays small.
    WriteArchive(large, {{"data/Large.json", std::string(runtime::ZipAssetSource::kMaxEntryBytes + 1, ' ')}});
    // A megabyte stated as 100 bytes, in the local header and the central directory.
    std::filesystem::path lying = folder.Path() / "lying.zip";
    WriteArchive(lying, {{"data/Lying.json", std::string(1 << 20, ' ')}});
    std::string bytes;
    {
        std::ifstream in(lying, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Overwrites four bytes with 100 (0x64) as a little-endian 32-bit number. The length of the
    // file stays the same, so the offsets stored in it still hold.
    auto state = [&](size_t at) { bytes.replace(at, 4, std::string("\x64\0\0\0", 4)); };
    // The entry was added first, so its local header opens the file. The zip format keeps the
    // unpacked size 22 bytes into that header and 24 bytes into the central directory's record.
    ASSERT_EQ(bytes.compare(0, 4, "PK\3\4"), 0);
    state(22);
    size_t central = bytes.find(std::string("PK\1\2", 4));
    ASSERT_NE(central, std::string::npos);
    state(central + 24);
    std::ofstream(lying, std::ios::binary | std::ios::trunc) << bytes;

    // The first archive breaks the general limit, the second only its own stated size, and the
    // message has to tell the two apart.
    for (const auto& [file, entry, reason] :
         {std::tuple{large, "data/Large.json", "more than the"},
          std::tuple{lying, "data/Lying.json", "more than the 100 bytes it states"}}) {
        // A fresh list and subscriber for each archive, so that one error is counted for each.
        std::vector<std::string> errors;
        int token =
            runtime::Log::Subscribe([&](const std::string& line, const std::string&, runtime::LogKind kind) {
                if (kind == runtime::LogKind::Error) errors.push_back(line);
            });
        std::string error;
        auto source = runtime::ZipAssetSource::Open(file.string(), error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Read(entry), std::nullopt) << entry;
        runtime::Log::Unsubscribe(token);
        ASSERT_EQ(errors.size(), 1u) << entry;
        EXPECT_NE(errors[0].find(entry), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    }
}

// A loader parses what either source returns in one place, so a bad file is refused alike.
TEST_F(AssetSources, BadFileIsRefusedAlikeFromBoth) {
    // The JSON stops after a comma, so parsing fails before the type name matters.
    Files bad = {{"data/Broken.json", R"({"type": "Nothing", )"}};
    folder.Write("assets/data/Broken.json", bad.begin()->second);
    std::filesystem::path badArchive = folder.Path() / "bad.zip";
    WriteArchive(badArchive, bad);
    testing_support::TestEngine engine;
    std::vector<std::string> messages;
    for (const std::string& root : {FolderPath(), badArchive.string()}) {
        // Drops what an earlier load may have kept, so that the file is read from the new root.
        runtime::Assets::Clear();
        runtime::FileSystem::SetAssetsRoot(root);
        try {
            runtime::Assets::Load("data/Broken.json");
            ADD_FAILURE() << root << ": the broken file was accepted";
        } catch (const runtime::LoadError& e) {
            messages.push_back(e.what());
        }
    }
    // Stops here if either root accepted the file, since both messages are indexed next.
    ASSERT_EQ(messages.size(), 2u);
    // The two roots differ, so equal messages also mean that neither mentions the root it was read
    // from.
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_NE(messages[0].find("data/Broken.json"), std::string::npos) << messages[0];
}

}  // namespace
