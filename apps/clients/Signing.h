#pragma once

#include <string>

namespace apps::clients {

// HMAC-SHA256 of a message under a key, as base64 text.
std::string HmacSha256Base64(const std::string& key, const std::string& message);
// Base64 text of bytes.
std::string Base64(const std::string& bytes);
// Frees what the crypto library keeps for the calling thread (its error state, also made by the
// HTTP library's start); a worker thread calls it before it ends.
void EndCryptoThread();

}  // namespace apps::clients
