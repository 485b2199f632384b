#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "runtime/assets/Asset.h"

namespace runtime {

// An object tree kept as its file description; Instantiate makes live copies of it.
class Template : public Asset {
public:
    Template();
    ~Template() override;
    // The object description the copies are built from.
    const nlohmann::json& Description() const { return *m_Description; }
    // Replaces the description (the loader, tests).
    void SetDescription(const nlohmann::json& description);

private:
    std::unique_ptr<nlohmann::json> m_Description;
};

}  // namespace runtime
