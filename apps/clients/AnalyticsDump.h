#pragma once

#include <iosfwd>
#include <string>

namespace apps::clients {

// Writes the calls of each service client under a data folder as JSON lines, service by service
// (GameAnalytics, AppMetrica, Tenjin, Facebook): first the last calls that left the queue, with
// "state" "delivered", "rejected" or "skipped" (never sent), then those still "queued", each in
// queue order. Keys never appear: the stores do not hold them. Returns the count,
// or -1 with a message in error when the folder does not exist or a service's store cannot be read
// (the readable services are still written).
int WriteAnalyticsDump(std::ostream& out, const std::string& dataDir, std::string& error);
// The same for the application's persistent data folder.
int RunAnalyticsDump(std::ostream& out, std::string& error);

}  // namespace apps::clients
