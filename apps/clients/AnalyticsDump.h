#pragma once

#include <iosfwd>
#include <string>

namespace apps::clients {

// Writes the calls queued by each service client under a data folder as JSON lines, service by
// service (GameAnalytics, AppMetrica, Tenjin, Facebook), each in queue order. Returns the count.
int WriteAnalyticsDump(std::ostream& out, const std::string& dataDir);
// The same for the application's persistent data folder (`ropeguard --analytics-dump`).
int RunAnalyticsDump(std::ostream& out);

}  // namespace apps::clients
