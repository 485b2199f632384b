#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"

namespace testing_support {

// A headless engine for one test, with a private data folder and the project's assets.
class TestEngine {
public:
    TestEngine();
    ~TestEngine();

    runtime::Engine& Get() { return *m_Engine; }
    // Replaces the active scene with these roots; their creation callbacks run now.
    runtime::Scene& Load(std::vector<std::shared_ptr<runtime::GameObject>> roots, const std::string& name = "Test");
    // Runs frames.
    void Frames(int count);
    // The private data folder of this test.
    const std::filesystem::path& DataDir() const { return m_DataDir; }

private:
    std::filesystem::path m_DataDir;
    std::unique_ptr<runtime::Engine> m_Engine;
};

// A folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return m_Path; }
    // Writes a file below the folder, creating folders on the way; returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path m_Path;
};

}  // namespace testing_support
