/*
 * Encodes bytes as base64 text and computes keyed SHA-256 digests in that same text form, using
 * OpenSSL.
 */
#include "apps/clients/Signing.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

namespace apps::clients {

std::string Base64(const std::string& bytes) {
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a closing NUL:
    // 5 bytes need 4 * 2 + 1 = 9, of which the 8 counted in size are kept.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int size = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(size));
}

std::string HmacSha256Base64(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return Base64(std::string(reinterpret_cast<const char*>(digest), size));
}

void EndCryptoThread() {
    OPENSSL_thread_stop();
}

}  // namespace apps::clients
