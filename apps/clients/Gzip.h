#pragma once

#include <optional>
#include <string>

namespace apps::clients {

// The bytes compressed in the gzip format.
std::string Gzip(const std::string& bytes);
// The bytes of a gzip stream; none when it is not one.
std::optional<std::string> Gunzip(const std::string& bytes);

}  // namespace apps::clients
