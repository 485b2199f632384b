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
    // True while the loader has put off checking this template (see Assets::LoadReferenced).
    bool CheckPending() const { return m_CheckPending; }
    // Marks the template as put off (true) or checked (false).
    void SetCheckPending(bool pending) const { m_CheckPending = pending; }

private:
    std::unique_ptr<nlohmann::json> m_Description;
    // Mutable: any successful build of the template, even through a const holder, is its check.
    mutable bool m_CheckPending = false;
};

}  // namespace runtime
