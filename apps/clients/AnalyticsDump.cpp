/*
 * Turns the per-service stores under a data folder into JSON lines. For each service it loads the
 * settled calls and then the queued ones, and passes both through one lambda that builds and
 * counts the lines. Read failures gather in the caller's error text while the loop goes on to the
 * next service, so lines may already be written when the result is -1.
 */
#include "apps/clients/AnalyticsDump.h"

#include <filesystem>
#include <ostream>

#include "apps/clients/BoundedJson.h"
#include "apps/clients/SqliteEventQueue.h"
#include "apps/events/EventJson.h"
#include "runtime/app/Application.h"

namespace apps::clients {

int WriteAnalyticsDump(std::ostream& out, const std::string& dataDir, std::string& error) {
    error.clear();
    std::error_code ignored;
    if (!std::filesystem::is_directory(dataDir, ignored)) {
        error = "no data folder at '" + dataDir + "'";
        return -1;
    }
    int count = 0;
    auto write = [&](const char* service, const QueuedEvent& event, const char* state, double settledAt,
                     const std::string& reason) {
        OrderedJson line{{"service", service}, {"state", state},       {"id", event.id},
                         {"time", event.time}, {"session", event.session}, {"call", event.call}};
        // Arguments that do not read, or nest too deep to write back, are dumped as their text.
        line["data"] = ParseBounded<OrderedJson>(event.payload, kMaxPayloadBytes);
        if (line["data"].is_discarded()) line["data"] = event.payload;
        // Queued calls pass 0.0 and an empty reason, so their lines carry neither key.
        if (settledAt > 0.0) line["settled"] = settledAt;
        if (!reason.empty()) line["reason"] = reason;
        out << DumpJson(line) << '\n';
        ++count;
    };
    for (const char* service : {"GameAnalytics", "AppMetrica", "Tenjin", "Facebook"}) {
        std::string path = dataDir + "/analytics/" + service + ".sqlite";
        std::string readError;
        std::vector<SettledEvent> history = SqliteEventQueue::ReadHistory(path, readError);
        std::vector<QueuedEvent> queued;
        // Runs only when the history read left no error, so that message is not overwritten; if
        // this read fails, the history already loaded is still written.
        if (readError.empty()) queued = SqliteEventQueue::ReadFile(path, readError);
        for (const SettledEvent& settled : history)
            write(service, settled.event, OutcomeName(settled.outcome), settled.settledAt, settled.reason);
        for (const QueuedEvent& event : queued) write(service, event, "queued", 0.0, std::string());
        if (!readError.empty())
            error += (error.empty() ? "" : "; ") + std::string("cannot read the ") + service + " store '" + path +
                     "': " + readError;
    }
    // With one store unreadable and five lines written from the others, this gives -1, not 5.
    return error.empty() ? count : -1;
}

int RunAnalyticsDump(std::ostream& out, std::string& error) {
    return WriteAnalyticsDump(out, runtime::Application::PersistentDataPath(), error);
}

}  // namespace apps::clients
