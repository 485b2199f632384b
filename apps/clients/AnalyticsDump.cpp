#include "apps/clients/AnalyticsDump.h"

#include <ostream>

#include "apps/clients/SqliteEventQueue.h"
#include "apps/events/EventJson.h"
#include "runtime/app/Application.h"

namespace apps::clients {

int WriteAnalyticsDump(std::ostream& out, const std::string& dataDir) {
    int count = 0;
    for (const char* service : {"GameAnalytics", "AppMetrica", "Tenjin", "Facebook"}) {
        for (const QueuedEvent& event :
             SqliteEventQueue::ReadFile(dataDir + "/analytics/" + service + ".sqlite")) {
            OrderedJson line{{"service", service},
                             {"id", event.id},
                             {"time", event.time},
                             {"session", event.session},
                             {"call", event.call}};
            line["data"] = OrderedJson::parse(event.payload, nullptr, false);
            if (line["data"].is_discarded()) line["data"] = event.payload;
            out << DumpJson(line) << '\n';
            ++count;
        }
    }
    return count;
}

int RunAnalyticsDump(std::ostream& out) {
    return WriteAnalyticsDump(out, runtime::Application::PersistentDataPath());
}

}  // namespace apps::clients
