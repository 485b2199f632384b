#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <string>

#include "apps/clients/SystemCertificates.h"

namespace apps_test {
namespace {

using apps::clients::ReadCertificateFolder;
using apps::clients::ReadFirstCertificateFolder;

const std::string kFolder = std::string(ROPEGUARD_SOURCE_DIR) + "/tests/apps/clients/certificates";

// Whether the collector's certificate verifies against a bundle, loaded as the HTTP library
// loads a CA blob (every certificate of the PEM text into the trust store).
bool Verifies(const std::string& bundle) {
    X509_STORE* store = X509_STORE_new();
    BIO* text = BIO_new_mem_buf(bundle.data(), static_cast<int>(bundle.size()));
    STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(text, nullptr, nullptr, nullptr);
    for (int i = 0; infos != nullptr && i < sk_X509_INFO_num(infos); ++i) {
        X509_INFO* info = sk_X509_INFO_value(infos, i);
        if (info->x509 != nullptr) X509_STORE_add_cert(store, info->x509);
    }
    FILE* file = std::fopen((kFolder + "/collector.pem").c_str(), "r");
    X509* leaf = file != nullptr ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
    if (file != nullptr) std::fclose(file);
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    bool ok = leaf != nullptr && X509_STORE_CTX_init(context, store, leaf, nullptr) == 1 &&
              X509_verify_cert(context) == 1;
    X509_STORE_CTX_free(context);
    X509_free(leaf);
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
    BIO_free(text);
    X509_STORE_free(store);
    return ok;
}

// The fixture folder is laid out as Android's system store: files named by the old subject hash,
// the PEM block followed by its text dump, and a file that holds no certificate.
TEST(SystemCertificates, AndroidStoreFolderBecomesABundleThatVerifies) {
    const std::string bundle = ReadCertificateFolder(kFolder + "/android");
    EXPECT_NE(bundle.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(bundle.find("not a certificate"), std::string::npos);
    EXPECT_TRUE(Verifies(bundle));
    EXPECT_FALSE(Verifies(""));
}

TEST(SystemCertificates, FirstFolderWithCertificatesIsTaken) {
    EXPECT_EQ(ReadCertificateFolder(kFolder + "/missing"), "");
    EXPECT_EQ(ReadFirstCertificateFolder({kFolder + "/missing", kFolder + "/android"}),
              ReadCertificateFolder(kFolder + "/android"));
    EXPECT_EQ(ReadFirstCertificateFolder({kFolder + "/missing"}), "");
    // Off Android the HTTP library keeps its own default bundle.
    EXPECT_EQ(apps::clients::SystemCertificates(), "");
}

}  // namespace
}  // namespace apps_test
