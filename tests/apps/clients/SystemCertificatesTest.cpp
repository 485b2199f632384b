#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "apps/clients/SystemCertificates.h"

namespace apps_test {
namespace {

using apps::clients::ReadCertificateFolder;
using apps::clients::ReadFirstCertificateFolder;

const std::string kFolder = std::string(ROPEGUARD_SOURCE_DIR) + "/tests/apps/clients/certificates";

// One HTTPS exchange on the loopback: a server with the collector's certificate (issued by the
// fixture folder's CA) answers once; true if curl, trusting only what the bundle holds besides
// its own default store, verified it and got the answer.
bool HandshakeVerifies(const std::string& bundle) {
    SSL_CTX* server = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(server, (kFolder + "/collector.pem").c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(server, (kFolder + "/collector.key").c_str(), SSL_FILETYPE_PEM);
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    std::thread serve([&] {
        int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) return;
        SSL* ssl = SSL_new(server);
        SSL_set_fd(ssl, connection);
        if (SSL_accept(ssl) == 1) {
            char request[4096];
            SSL_read(ssl, request, sizeof(request));
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(connection);
    });

    CURL* curl = curl_easy_init();
    const std::string url = "https://collector.test:" + std::to_string(port) + "/";
    curl_slist* resolve =
        curl_slist_append(nullptr, ("collector.test:" + std::to_string(port) + ":127.0.0.1").c_str());
    curl_blob blob{const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    if (!bundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* target) {
            static_cast<std::string*>(target)->append(data, size * count);
            return size * count;
        });
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(resolve);
    // A refused handshake may leave the server waiting on a half-open connection: close it.
    ::shutdown(listener, SHUT_RDWR);
    serve.join();
    ::close(listener);
    SSL_CTX_free(server);
    return code == CURLE_OK && body == "ok";
}

// The fixture folder is laid out as Android's system store: files named by the old subject hash,
// the PEM block followed by its text dump, and a file that holds no certificate.
TEST(SystemCertificates, AndroidStoreFolderBecomesABundleCurlVerifiesWith) {
    const std::string bundle = ReadCertificateFolder(kFolder + "/android");
    EXPECT_NE(bundle.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(bundle.find("not a certificate"), std::string::npos);
    EXPECT_TRUE(HandshakeVerifies(bundle));
    EXPECT_FALSE(HandshakeVerifies(""));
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
