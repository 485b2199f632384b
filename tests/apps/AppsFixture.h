/*
 * Runs tests of the integration layer against state they can steer and read back. The constructor
 * resets the process-wide state first, then installs a clock, a queue factory and a log listener
 * that point into the fixture, and loads the engine last. What the service clients queue lands in
 * a map by service name, which tests compare as text. The destructor takes these hooks out again,
 * since they hold the fixture's address and must not outlive it.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/ads/ADSManager.h"
#include "apps/clients/MemoryEventQueue.h"
#include "apps/clients/ServiceClients.h"
#include "apps/events/EventsLogger.h"
#include "apps/integration/AppsIntegration.h"
#include "apps/integration/AppsLibrary.h"
#include "apps/simulator/ADSSimulator.h"
#include "runtime/app/Application.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/app/ProcessState.h"
#include "runtime/imgui/GUI.h"
#include "runtime/log/Log.h"
#include "tests/support/TestEngine.h"

namespace apps_test {

// A fresh integration layer per test: hub, facade, bootstrap and clients forgotten, clients
// queueing in memory, a controllable unscaled clock, and the engine log captured.
class AppsFixture : public ::testing::Test {
protected:
    AppsFixture() {
        runtime::Screen::SetSize(1080, 1920);
        ResetLayer();
        apps::ADSManager::SetClock([this] { return clock; });
        apps::clients::ServiceClients::SetQueueFactory(
            [this](const std::string& service, const apps::clients::StoreLimits& limits) {
                auto queue = std::make_shared<apps::clients::MemoryEventQueue>(limits);
                // A second queue made for the same service replaces the first here, so Queued
                // reads the newest one.
                queues[service] = queue;
                return queue;
            });
        m_LogToken = runtime::Log::Subscribe(
            [this](const std::string& text, const std::string&, runtime::LogKind kind) {
                if (kind == runtime::LogKind::Info) infoLines.push_back(text);
            });
        engine.Load({});
    }

    ~AppsFixture() override {
        runtime::Log::Unsubscribe(m_LogToken);
        ResetLayer();
        apps::ADSManager::SetClock({});
        apps::clients::ServiceClients::SetQueueFactory({});
        runtime::Screen::SetSize(1080, 1920);
    }

    static void ResetLayer() {
        runtime::RegisterCoreLibrary();
        apps::RegisterAppsLibrary();
        runtime::ProcessState::ResetAll();
        runtime::GUI::ResetSkin();
        runtime::Application::SetInternetReachability(runtime::NetworkReachability::NotReachable);
    }

    // Every queued call of one service as "call payload", oldest first.
    std::vector<std::string> Queued(const std::string& service) const {
        std::vector<std::string> out;
        auto it = queues.find(service);
        // A service that has not asked for a queue yet reads the same as one with an empty queue.
        if (it == queues.end()) return out;
        for (const auto& event : it->second->Events()) out.push_back(event.call + " " + event.payload);
        return out;
    }

    // Forgets the calls queued so far (after a constructor's start-up calls).
    void ClearCalls() {
        // The largest id as the bound empties the queue whatever ids its events have; the queue
        // object itself stays in the map.
        for (auto& [service, queue] : queues) queue->RemoveThrough(INT64_MAX);
    }

    testing_support::TestEngine engine;
    // The installed clock reads this field at every call, so assigning to it moves the time at
    // once.
    float clock = 0.f;
    std::map<std::string, std::shared_ptr<apps::clients::MemoryEventQueue>> queues;
    std::vector<std::string> infoLines;

private:
    int m_LogToken = 0;
};

}  // namespace apps_test
