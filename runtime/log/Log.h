#pragma once

#include <functional>
#include <string>

namespace runtime {

// The kind of an engine log line.
enum class LogKind { Info, Warning, Error, Exception };

// The engine log: lines go to stderr, optionally to a file, and to every subscriber.
class Log {
public:
    // Receives (text, stack or empty, kind).
    using Subscriber = std::function<void(const std::string&, const std::string&, LogKind)>;

    // Writes an information line.
    static void Info(const std::string& text);
    // Writes an information line that stderr shows only when verbose (start-up chatter); the file
    // and the subscribers get it like any information line.
    static void Detail(const std::string& text);
    // Writes a warning line.
    static void Warning(const std::string& text);
    // Writes an error line.
    static void Error(const std::string& text);
    // Writes an exception line with its stack (empty when unknown).
    static void Exception(const std::string& text, const std::string& stack = "");
    // Writes a line of the given kind.
    static void Write(LogKind kind, const std::string& text, const std::string& stack = "");

    // Adds a subscriber; returns the token that removes it.
    static int Subscribe(Subscriber subscriber);
    // Removes a subscriber by token.
    static void Unsubscribe(int token);
    // Also copies every line to a file (empty path stops copying); false when it cannot be opened.
    static bool SetFile(const std::string& path);
    // Turns the copy to stderr on or off (tests keep it quiet).
    static void SetEchoToStderr(bool echo);
    // Shows the detail lines on stderr too (off by default).
    static void SetVerbose(bool verbose);
    // The name of a kind as written in the log.
    static const char* KindName(LogKind kind);
};

}  // namespace runtime
