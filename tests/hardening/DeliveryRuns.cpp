/*
 * Sets up assets for a run that delivers its analytics to a local collector, then boils both sides
 * of the outcome down to comparable keys. DumpLines and DumpedKey give the sender's account,
 * CollectedEvents and EventKey the receiver's. The two key builders must produce the same string
 * for the same event, down to the spaces, because the test compares maps built from them.
 */
#include "tests/hardening/DeliveryRuns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "apps/clients/GameAnalyticsProtocol.h"
#include "tests/hardening/ChildProcess.h"

namespace hardening_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path DeliveringAssets(const fs::path& folder, const std::string& url) {
    fs::path assets = folder / "assets";
    fs::copy(AssetsDir(), assets, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::path settingsPath = assets / "resources" / "AppsSettings.json";
    Json settings = Json::parse(std::ifstream(settingsPath));
    // Replaces the whole object, so nothing from the shipped analyticsDelivery survives. With
    // facebookUrl ending in /v23.0, the test expects activities at /v23.0/1234567890/activities.
    settings["analyticsDelivery"] = Json{{"enabled", true},
                                         {"timeoutSeconds", 5},
                                         {"gameAnalyticsUrl", url},
                                         {"gameAnalyticsGameKey", kTestGameKey},
                                         {"gameAnalyticsSecretKey", kTestSecretKey},
                                         {"facebookUrl", url + "/v23.0"},
                                         {"facebookAppId", kTestFacebookId},
                                         {"facebookClientToken", kTestFacebookToken},
                                         {"tenjinUrl", url}};
    settings["tenjinApiKey"] = kTestTenjinKey;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // child can be started on it.
    std::ofstream(settingsPath) << settings.dump(2);
    return assets;
}

std::vector<Json> DumpLines(const fs::path& dataDir) {
    ChildResult dump = RunChild(RopeguardExe(), {"--analytics-dump", "--data-dir", dataDir.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::vector<Json> lines;
    std::istringstream text(dump.out);
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
}

std::string EventKey(const Json& event) {
    // A missing field counts as empty but keeps its space: session S, category user and no
    // event_id give "S user ", which is why DumpedKey ends such keys with a space.
    return event.value("session_id", std::string()) + " " + event.value("category", std::string()) + " " +
           event.value("event_id", std::string());
}

std::string DumpedKey(const Json& line) {
    const std::string call = line["call"];
    const Json& data = line["data"];
    std::string session = apps::clients::GameAnalyticsProtocol::SessionUuid(line["session"]);
    if (call == "initialize" || call == "session_start") return session + " user ";
    if (call == "session_end") return session + " session_end ";
    if (call == "progression_event")
        return session + " progression " + data["status"].get<std::string>() + ":" +
               data["progression01"].get<std::string>();
    if (call == "design_event") return session + " design " + data["event_id"].get<std::string>();
    if (call == "error_event") return session + " error ";
    if (call == "ad_event") return session + " ads ";
    return "";
}

std::map<std::string, int> CollectedEvents(const std::vector<testing_support::CollectedRequest>& requests,
                                           std::string& problems) {
    std::map<std::string, int> events;
    for (const auto& request : requests) {
        // The other services post to the same collector. The closing slash matters: /v23.0/ paths
        // do not match /v2/.
        if (request.path.find("/v2/") != 0) continue;
        std::string problem =
            testing_support::CheckGameAnalyticsRequest(request, kTestGameKey, kTestSecretKey);
        if (!problem.empty()) problems += request.path + ": " + problem;
        // Counting, rather than collecting a set, makes an event delivered twice show up as 2.
        for (const Json& event : testing_support::TakenGameAnalyticsEvents(request)) ++events[EventKey(event)];
    }
    return events;
}

}  // namespace hardening_test
