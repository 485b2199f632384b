/*
 * Stands in for an analytics service and turns each event it receives into one line of text. Each
 * override formats its arguments and passes them to Note, which prefixes the sink's name and
 * appends to the journal. Sinks given the same journal therefore show the order of delivery among
 * them. Some arguments are also kept as pointers, for tests that check which object arrived.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/events/IEvent.h"

namespace apps_test {

// A hub sink that writes "<name>.<operation>(<argument>)" for each event into a shared journal.
class RecordingSink : public apps::IEvent {
public:
    RecordingSink(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : m_Name(std::move(name)), m_Journal(std::move(journal)) {}

    void CustomEvent(const apps::Text& eventName) override { Note("Custom", Show(eventName)); }
    void CustomEvent(const apps::Text& eventName,
                     const std::shared_ptr<apps::EventDictionary>& dictionary) override {
        // Keeps the pointer rather than a copy, so a test can compare identity, and later changes
        // to the dictionary show here too. The journal line holds only the event name.
        lastMap = dictionary;
        Note("CustomMap", Show(eventName));
    }
    void SessionEvent(const apps::Text& sessionName, apps::SessionStatue statue) override {
        // Throws before Note, so a failing sink leaves no line in the journal for that session
        // event.
        if (failOnSession) throw std::runtime_error("sink failed");
        Note("Session", Show(sessionName) + "," + apps::NameOf(statue));
    }
    void ProgressStartedEvent(const std::shared_ptr<apps::ProgressStartInfo>& info) override {
        lastStart = info;
        // A missing info is written as "null" instead of being dereferenced: sink "a" writes
        // "a.Start(3)" for level 3 and "a.Start(null)" without info.
        Note("Start", info ? std::to_string(info->playerLevel) : "null");
    }
    void ProgressFailedEvent(const std::shared_ptr<apps::ProgressFailedInfo>& info) override {
        Note("Failed", info ? std::to_string(info->playerLevel) : "null");
    }
    void ProgressCompletedEvent(const std::shared_ptr<apps::ProgressCompletedInfo>& info) override {
        Note("Completed", info ? std::to_string(info->playerLevel) : "null");
    }
    void ErrorEvent(apps::ErrorSeverity severity, const apps::Text& message) override {
        Note("Error", apps::NameOf(severity) + "," + Show(message));
    }
    void IAPEvent(apps::InAppInfo info) override {
        Note("IAP", Show(info.InAppID) + "," + Show(info.Quantity) + "," + Show(info.Receipt));
        // Changes to the copy must not reach the next sink or the caller.
        info.InAppID = "changed by " + m_Name;
    }
    void AdEvent(apps::EventADSName name, apps::AdType type, const apps::Text& placement,
                 apps::EventADSResult result) override {
        Note("Ad", apps::NameOf(name) + "," + apps::NameOf(type) + "," + Show(placement) + "," +
                       apps::NameOf(result));
    }

    // Set by a test to make only SessionEvent fail; the other events are still recorded.
    bool failOnSession = false;
    std::shared_ptr<apps::EventDictionary> lastMap;
    std::shared_ptr<apps::ProgressStartInfo> lastStart;

private:
    // Keeps an absent text apart from an empty one: the first shows as "<null>", the second as
    // nothing.
    static std::string Show(const apps::Text& text) { return text ? *text : "<null>"; }
    void Note(const std::string& operation, const std::string& argument) {
        m_Journal->push_back(m_Name + "." + operation + "(" + argument + ")");
    }

    std::string m_Name;
    std::shared_ptr<std::vector<std::string>> m_Journal;
};

}  // namespace apps_test
