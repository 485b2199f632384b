#pragma once

#include <string>
#include <utility>
#include <vector>

namespace apps::clients {

// Form encoding of one value (RFC 3986 unreserved characters stay as they are).
std::string FormValue(const std::string& text);
// An application/x-www-form-urlencoded body of name and value pairs, in order.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace apps::clients
