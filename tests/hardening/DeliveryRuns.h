#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/LoopbackCollector.h"

namespace hardening_test {

// The test keys the delivering runs are given.
inline constexpr const char* kTestGameKey = "5c6bcb5402204249437fb5a7a80a4959";
inline constexpr const char* kTestSecretKey = "16813a12f718bc5c620f56944e1abc3ea13ccbac";
inline constexpr const char* kTestFacebookId = "1234567890";
inline constexpr const char* kTestFacebookToken = "fbclienttoken0";
inline constexpr const char* kTestTenjinKey = "TESTTENJINKEY0000000000000000000";

// A copy of the project's assets in folder whose integration settings deliver to url.
std::filesystem::path DeliveringAssets(const std::filesystem::path& folder, const std::string& url);
// The lines of ropeguard --analytics-dump for a data folder (a failed dump fails the test).
std::vector<nlohmann::json> DumpLines(const std::filesystem::path& dataDir);
// What identifies a GameAnalytics event: its session, category and event id.
std::string EventKey(const nlohmann::json& event);
// The same for a dumped GameAnalytics call that has a wire form (empty for one that has none).
std::string DumpedKey(const nlohmann::json& line);
// Every GameAnalytics event the collector took, by key, and the problems of its requests.
std::map<std::string, int> CollectedEvents(const std::vector<testing_support::CollectedRequest>& requests,
                                           std::string& problems);

}  // namespace hardening_test
