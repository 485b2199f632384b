#pragma once

#include "runtime/assets/IAssetSource.h"

namespace runtime {

// Android: the assets packed in the application package, read through the package's asset
// manager. SDL's file layer would look a relative name up in the app's internal storage first,
// where the saves live under the same "data/" folder name, so the manager is asked directly.
// Built on Android only.
class PackageAssetSource : public IAssetSource {
public:
    PackageAssetSource();
    ~PackageAssetSource() override;

    std::optional<std::string> Read(const std::string& relative) override;
    bool Exists(const std::string& relative) override;
    const std::string& Location() const override;

private:
    void* m_Manager = nullptr;        // AAssetManager
    void* m_ManagerObject = nullptr;  // global reference to the Java AssetManager behind it
};

}  // namespace runtime
