#include "apps/clients/SystemCertificates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace apps::clients {

std::string ReadCertificateFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::string bundle;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        // Android's files hold the PEM block and then its text dump; the PEM reader skips the text.
        if (content.find("-----BEGIN CERTIFICATE-----") == std::string::npos) continue;
        bundle += content;
        if (bundle.back() != '\n') bundle += '\n';
    }
    return bundle;
}

std::string ReadFirstCertificateFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string bundle = ReadCertificateFolder(folder);
        if (!bundle.empty()) return bundle;
    }
    return {};
}

const std::string& SystemCertificates() {
#if defined(__ANDROID__)
    // Android names these files by OpenSSL's old MD5 subject hash, OpenSSL 3 looks a CA folder up
    // by the newer SHA-1 one: as a CA path the folder finds nothing, so its files are read as one
    // bundle. The updatable store of Android 14 comes first; older releases have the system one.
    static const std::string s_Bundle =
        ReadFirstCertificateFolder({"/apex/com.android.conscrypt/cacerts", "/system/etc/security/cacerts"});
#else
    static const std::string s_Bundle;
#endif
    return s_Bundle;
}

}  // namespace apps::clients
