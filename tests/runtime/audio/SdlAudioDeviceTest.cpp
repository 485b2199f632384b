/*
 * Checks that opening the SDL audio output with a driver, server or card that cannot work gives
 * exactly one log line and nothing on stderr. OpenWith sets environment variables, points the
 * stderr descriptor at a temporary file, opens the device, then undoes all of that and hands back
 * what it saw. The test runs a table of environments through it, with the log's echo to stderr off
 * so that the log's own line does not count as stray output.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/audio/SdlAudioDevice.h"
#include "runtime/log/Log.h"

namespace runtime_test {
namespace {

using runtime::Log;
using runtime::SdlAudioDevice;

// What opening the sound output with some environment gave: a device or not, the log lines, and
// everything that reached stderr meanwhile.
struct Opened {
    bool device = false;
    std::vector<std::string> log;
    std::string stderrText;
};

Opened OpenWith(const std::vector<std::pair<const char*, const char*>>& env) {
    for (const auto& [name, value] : env) ::setenv(name, value, 1);
    Opened opened;
    int token = Log::Subscribe([&](const std::string& text, const std::string&, runtime::LogKind) {
        opened.log.push_back(text);
    });
    // Flushed before the switch so that text buffered earlier does not land in the capture, and
    // again before switching back so that text from Open does.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    // Working on the descriptor rather than the stream also catches what a library writes straight
    // to descriptor 2.
    int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    opened.device = SdlAudioDevice::Open() != nullptr;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // Writes through the duplicated descriptor moved the file offset that capture shares, so
    // reading has to go back to the start.
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) opened.stderrText.push_back(static_cast<char>(c));
    std::fclose(capture);
    Log::Unsubscribe(token);
    for (const auto& each : env) ::unsetenv(each.first);
    return opened;
}

TEST(SdlAudio, UnusableOutputSaysSoInOneLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        const char* message;
    };
    const Case cases[] = {
        {"unknown driver", {{"SDL_AUDIODRIVER", "nosuchdriver"}}, "Audio: cannot start the audio driver 'nosuchdriver'"},
        {"no pulse server",
         {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:/nonexistent/pulse/native"}},
         "Audio: cannot start the audio driver 'pulseaudio'"},
        {"no sound card", {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "NoSuchCard"}}, "Audio: no output device"},
    };
    Log::SetEchoToStderr(false);
    for (const Case& c : cases) {
        Opened opened = OpenWith(c.env);
        if (opened.device) continue;  // this machine has that output after all
        ASSERT_EQ(opened.log.size(), 1u) << c.name;
        // A search from position 0 backwards can only match at 0, so this tests that the line
        // begins with the message.
        EXPECT_EQ(opened.log[0].rfind(c.message, 0), 0u) << c.name << ": " << opened.log[0];
        EXPECT_NE(opened.log[0].find("sound is off"), std::string::npos) << c.name << ": " << opened.log[0];
        EXPECT_EQ(opened.stderrText, "") << c.name;
    }
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace runtime_test
