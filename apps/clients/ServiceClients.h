#pragma once

#include <functional>
#include <memory>
#include <string>

#include "apps/clients/IEventQueue.h"

namespace apps::clients {

class AppMetricaClient;
class FacebookClient;
class GameAnalyticsClient;
class TenjinClient;

// The process's clients of the outside services, made on first use. Each keeps its queue in
// <persistent data dir>/analytics/<Service>.sqlite, or nowhere when the store is switched off.
class ServiceClients {
public:
    // Makes the queue of a service, given its name and bounds.
    using QueueFactory =
        std::function<std::shared_ptr<IEventQueue>(const std::string& service, const StoreLimits& limits)>;

    static GameAnalyticsClient& GameAnalytics();
    static AppMetricaClient& AppMetrica();
    static TenjinClient& Tenjin();
    static FacebookClient& Facebook();

    // Switches the local store on or off for clients made from now on.
    static void SetStoreEnabled(bool enabled);
    // True when clients keep their calls.
    static bool StoreEnabled();
    // Replaces how queues are made for clients made from now on (tests); empty restores the store.
    static void SetQueueFactory(QueueFactory factory);
    // The folder of the stored queues.
    static std::string StoreFolder();
    // The file of a service's stored queue.
    static std::string StorePath(const std::string& service);
    // Forgets every client (a fresh application in tests); store setting and factory stay.
    static void Reset();
};

}  // namespace apps::clients
