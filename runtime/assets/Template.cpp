/*
 * Owns the description through a pointer that starts at an empty JSON object, so Description() has
 * something to return.
 */
#include "runtime/assets/Template.h"

#include <nlohmann/json.hpp>

namespace runtime {

Template::Template() : m_Description(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
Template::~Template() = default;

void Template::SetDescription(const nlohmann::json& description) { *m_Description = description; }

}  // namespace runtime
