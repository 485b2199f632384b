/*
 * Gives the fuzz targets their input splitting, scratch files and way to stop. A target turns the
 * raw bytes into text, may split that text into parts, and may write the parts below a folder
 * named after the process id, so parallel fuzzers do not share files. A broken promise ends in
 * abort, which libFuzzer takes as a crash.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "runtime/log/Log.h"

namespace fuzz_support {

namespace {
struct Scratch {
    Scratch() {
        path = std::filesystem::temp_directory_path() / ("ropeguard-fuzz-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise leak its files into
        // this run.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // The error code overload does not throw for a failed removal, which matters in a
        // destructor that runs at exit.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};
}  // namespace

void QuietLog() { runtime::Log::SetEchoToStderr(false); }

const std::filesystem::path& ScratchDir() {
    // Created on the first call and shared by later ones, so a target that needs no files makes no
    // folder.
    static Scratch s_Scratch;
    return s_Scratch.path;
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The separator line goes to neither part: "a\n----\nb" gives "a\n" and "b". Once maxParts parts
// exist, further separators stay as text in the last one. Even an empty text gives one empty part.
std::vector<std::string> SplitParts(const std::string& text, size_t maxParts) {
    std::vector<std::string> parts(1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line == "----" && parts.size() < maxParts) {
            parts.emplace_back();
        } else {
            parts.back() += line;
            if (end != std::string::npos) parts.back() += '\n';
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void WriteOrRemove(const std::filesystem::path& path, const std::string* text) {
    std::error_code ignored;
    if (text == nullptr) {
        std::filesystem::remove(path, ignored);
        return;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *text;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz: %s\n", message.c_str());
    std::abort();
}

}  // namespace fuzz_support
