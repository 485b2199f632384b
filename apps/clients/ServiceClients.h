#pragma once

#include <functional>
#include <memory>
#include <string>

#include "apps/clients/IEventQueue.h"
#include "apps/clients/ITransport.h"

namespace apps::clients {

class AnalyticsDelivery;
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
    // The GameAnalytics client if it was made (none otherwise, and none is made).
    static GameAnalyticsClient* FindGameAnalytics();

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
    // Sets where the clients made from now on deliver to; off, or a service whose keys are
    // placeholders, keeps queueing (GameAnalytics, Facebook and Tenjin are delivered to;
    // AppMetrica always keeps queueing). Problems with the settings are logged, never the keys.
    static void SetDelivery(const AnalyticsDelivery& delivery);
    // The transport that carries Tenjin's calls under the delivery settings and the app's Tenjin
    // key (which Tenjin's client is given only after it is made); none when Tenjin keeps queueing.
    static std::shared_ptr<ITransport> TenjinTransport(const std::string& apiKey);
    // True when some client made from now on delivers.
    static bool DeliveryEnabled();
    // Runs each delivering client's answers, retries and interval; every frame, main thread.
    static void Update();
    // Offers everything queued to the services and waits at most seconds for the answers (the
    // end of a run); what is not answered by then stays queued for the next start.
    static void FinishDelivery(double seconds);
    // Stops every client's delivery worker now (the end of the application); they keep queueing.
    static void StopDelivery();
    // The state file a delivering service keeps beside its queue.
    static std::string DeliveryStatePath(const std::string& service);
    // Forgets every client (a fresh application in tests); store, delivery and factory stay.
    static void Reset();
};

}  // namespace apps::clients
