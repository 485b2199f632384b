// Linked into every test executable: points the tests at this source tree's assets and keeps
// rendering offscreen, unless the caller's environment says otherwise.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("ROPEGUARD_SOURCE", ROPEGUARD_SOURCE_DIR, 0);
        setenv("ROPEGUARD_ASSETS", ROPEGUARD_SOURCE_DIR "/assets", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
};

const TestEnvironment s_Environment;

}  // namespace
