/*
 * Percent-encodes text byte by byte and joins encoded name and value pairs into a form body.
 */
#include "apps/clients/FormEncoding.h"

#include <cctype>

namespace apps::clients {

std::string FormValue(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep isalnum defined and the digit indexes within 0 to 15; a space (0x20)
    // becomes %20.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) body += (body.empty() ? "" : "&") + FormValue(name) + "=" + FormValue(value);
    return body;
}

}  // namespace apps::clients
