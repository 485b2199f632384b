#include "apps/clients/DeviceInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>

#include "runtime/app/Application.h"

namespace apps::clients {

namespace {
// The leading version number of a release text, at most three parts ("6.1.0-18-amd64" gives 6.1.0).
std::string VersionNumber(const std::string& release) {
    std::string out;
    int parts = 1;
    for (char c : release) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
        } else if (c == '.' && !out.empty() && out.back() != '.' && parts < 3) {
            out += c;
            ++parts;
        } else {
            break;
        }
    }
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out.empty() ? "0" : out;
}
}  // namespace

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    info.platform = runtime::Application::Platform();
    std::transform(info.platform.begin(), info.platform.end(), info.platform.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string release;
    utsname names{};
    if (uname(&names) == 0) {
        release = names.release;
        info.device = names.machine;
    }
    // On Android the kernel's version is not the system's; the platform layer does not tell it yet.
    info.osVersion =
        info.platform + " " + (info.platform == "android" ? std::string("0") : VersionNumber(release));
    return info;
}

}  // namespace apps::clients
