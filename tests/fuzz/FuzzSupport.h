#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Shared pieces of the libFuzzer targets: a quiet log, a private folder, and inputs that hold
// several files at once.
namespace fuzz_support {

// Turns off the engine log's copy to stderr so the fuzzer's own output stays readable.
void QuietLog();
// A folder of this process below the system temp folder, removed at exit.
const std::filesystem::path& ScratchDir();
// The input as text.
std::string Text(const uint8_t* data, size_t size);
// Splits a text at lines that hold only "----": one part per file of a multi-file input.
std::vector<std::string> SplitParts(const std::string& text, size_t maxParts);
// Writes a file, creating its folders; an empty optional part removes the file instead.
void WriteOrRemove(const std::filesystem::path& path, const std::string* text);
// Ends the run with a message naming the broken promise (libFuzzer keeps the input).
[[noreturn]] void Fail(const std::string& message);

}  // namespace fuzz_support
