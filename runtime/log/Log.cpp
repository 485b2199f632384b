/*
 * Sends each log line to stderr, an optional file and the subscribers, in that order. The level
 * functions all funnel into Write, which reads its outputs from one shared state created on first
 * use. The setters change that state, so they affect later lines only.
 */
#include "runtime/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace runtime {

namespace {
struct LogState {
    std::map<int, Log::Subscriber> subscribers;
    int nextToken = 1;
    std::FILE* file = nullptr;
    // Setting the variable to any value, even an empty one, starts with the echo off;
    // SetEchoToStderr can still change it later.
    bool echo = std::getenv("ROPEGUARD_QUIET_LOG") == nullptr;
    bool verbose = false;
    int depth = 0;
};

LogState& State() {
    // Never destroyed: objects with static lifetime unsubscribe from their destructors.
    static LogState* s_State = new LogState();
    return *s_State;
}
}  // namespace

const char* Log::KindName(LogKind kind) {
    switch (kind) {
        case LogKind::Info: return "info";
        case LogKind::Warning: return "warning";
        case LogKind::Error: return "error";
        case LogKind::Exception: return "exception";
    }
    return "info";
}

void Log::Info(const std::string& text) { Write(LogKind::Info, text); }
void Log::Warning(const std::string& text) { Write(LogKind::Warning, text); }

void Log::Detail(const std::string& text) {
    LogState& state = State();
    const bool echo = state.echo;
    // Write knows nothing of verbosity, so the echo flag is lowered just for this call and then
    // put back.
    state.echo = echo && state.verbose;
    Write(LogKind::Info, text);
    state.echo = echo;
}
void Log::Error(const std::string& text) { Write(LogKind::Error, text); }
void Log::Exception(const std::string& text, const std::string& stack) { Write(LogKind::Exception, text, stack); }

void Log::Write(LogKind kind, const std::string& text, const std::string& stack) {
    LogState& state = State();
    if (state.echo) std::fprintf(stderr, "[%s] %s\n", KindName(kind), text.c_str());
    if (state.file != nullptr) {
        std::fprintf(state.file, "[%s] %s\n", KindName(kind), text.c_str());
        if (!stack.empty()) std::fprintf(state.file, "%s\n", stack.c_str());
        // Flushed per line so that the file keeps what was logged if the process crashes.
        std::fflush(state.file);
    }
    // A subscriber that logs would recurse without end.
    if (state.depth > 4) return;
    // Counts nested deliveries: five levels reach the subscribers, a sixth goes only to stderr and
    // the file.
    ++state.depth;
    // Iterating a copy lets a subscriber add or remove subscriptions without invalidating the
    // loop; changes apply from the next delivery.
    std::vector<Subscriber> copy;
    copy.reserve(state.subscribers.size());
    for (auto& [token, subscriber] : state.subscribers) copy.push_back(subscriber);
    for (auto& subscriber : copy) subscriber(text, stack, kind);
    --state.depth;
}

int Log::Subscribe(Subscriber subscriber) {
    LogState& state = State();
    // Tokens count up from 1, so the map's key order is also the order of subscription.
    int token = state.nextToken++;
    state.subscribers.emplace(token, std::move(subscriber));
    return token;
}

void Log::Unsubscribe(int token) { State().subscribers.erase(token); }

bool Log::SetFile(const std::string& path) {
    LogState& state = State();
    if (state.file != nullptr) std::fclose(state.file);
    state.file = nullptr;
    if (path.empty()) return true;
    // Mode "w" empties an existing file; if opening fails, the pointer stays null and Write skips
    // the file.
    state.file = std::fopen(path.c_str(), "w");
    return state.file != nullptr;
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

}  // namespace runtime
