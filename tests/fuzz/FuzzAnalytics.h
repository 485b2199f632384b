#pragma once

#include <cstdint>
#include <string>

#include "apps/clients/FacebookProtocol.h"
#include "apps/clients/GameAnalyticsProtocol.h"
#include "apps/clients/HttpSession.h"
#include "apps/clients/QueuedEvent.h"
#include "tests/support/LoopbackCollector.h"

// Shared pieces of the analytics fuzz targets: a loopback collector and a session to it that
// live across inputs, and the endpoints and calls the targets deliver.
namespace fuzz_analytics {

// The test keys the targets deliver with; no reason or log line may show them.
inline constexpr const char* kGameKey = "5c6bcb5402204249437fb5a7a80a4959";
inline constexpr const char* kSecretKey = "16813a12f718bc5c620f56944e1abc3ea13ccbac";
inline constexpr const char* kFacebookId = "1234567890";
inline constexpr const char* kFacebookToken = "fbclienttoken0";

// The collector the targets deliver to (made at the first call).
testing_support::LoopbackCollector& Collector();
// The HTTP session the targets deliver over.
apps::clients::HttpSession& Session();
// Starts a fresh collector every hundred inputs, so that the requests it keeps (and copies for
// each look) stay few.
void Recycle();
// Wall-clock seconds since 1970.
double Now();
// A queued call of one session.
apps::clients::QueuedEvent Call(int64_t id, const std::string& call, const std::string& payload, double time);
// The endpoints at a collector, with a state file and a short time-out.
apps::clients::GameAnalyticsEndpoint GameAnalyticsAt(const std::string& url, const std::string& statePath);
apps::clients::FacebookEndpoint FacebookAt(const std::string& url, const std::string& statePath);

}  // namespace fuzz_analytics
