#pragma once

#include <string>
#include <vector>

namespace apps::clients {

// The PEM certificates of a folder's files, one after another in the order of their names; files
// without a certificate are skipped, a missing folder gives "".
std::string ReadCertificateFolder(const std::string& folder);
// The certificates of the first of the folders that holds any ("" if none does).
std::string ReadFirstCertificateFolder(const std::vector<std::string>& folders);
// The trusted certificates the HTTP library is given, read once per process: Android's system
// store (its TLS library finds nothing there by itself, see the source); "" elsewhere, where
// the library's own default bundle applies.
const std::string& SystemCertificates();

}  // namespace apps::clients
