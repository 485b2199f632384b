/*
 * Builds and tears down what a test needs around it: an engine with its own data folder, or just a
 * temporary folder. Both classes get their folder from one helper that never hands out the same
 * path twice within a process. The data path is set before the engine is created, and teardown
 * runs the other way round, engine first and folder last.
 */
#include "tests/support/TestEngine.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/assets/Assets.h"
#include "runtime/log/Log.h"

namespace testing_support {

namespace {
// The process id keeps test executables running side by side apart, and the atomic counter
// separates folders within one process. Removing first clears what an earlier process with the
// same id left behind.
std::filesystem::path FreshTemp(const char* prefix) {
    static std::atomic<int> s_Counter{0};
    auto path = std::filesystem::temp_directory_path() /
                (std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(s_Counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}
}  // namespace

TestEngine::TestEngine() : m_DataDir(FreshTemp("rg-test-data-")) {
    runtime::Log::SetEchoToStderr(false);
    runtime::RegisterCoreLibrary();
    runtime::Application::SetPersistentDataPath(m_DataDir.string());
    runtime::Application::ResetStartupHooks();
    m_Engine = std::make_unique<runtime::Engine>();
}

TestEngine::~TestEngine() {
    m_Engine.reset();
    runtime::Assets::Clear();
    // The error_code overload reports a failed removal through its argument, so the destructor
    // does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_DataDir, ignored);
}

runtime::Scene& TestEngine::Load(std::vector<std::shared_ptr<runtime::GameObject>> roots, const std::string& name) {
    return m_Engine->Scenes().LoadObjects(name, std::move(roots));
}

void TestEngine::Frames(int count) {
    for (int i = 0; i < count; ++i) m_Engine->RunFrame();
}

TempDir::TempDir() : m_Path(FreshTemp("rg-test-")) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    auto path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
}

}  // namespace testing_support
