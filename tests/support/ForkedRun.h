#pragma once

#include <functional>
#include <string>

namespace testing_support {

// What a function run in a forked child gave back.
struct ForkedRun {
    // True when the child ended by exit (not by a signal), with its exit code.
    bool exited = false;
    int code = 0;
    // What the child wrote to its report descriptor, then the function's result.
    std::string text;
};

// Runs body in a forked child and waits for it. body gets a descriptor to report on (for a
// child that may end before it returns); its result is written there too, then the child exits
// with 0. With asOtherUser a root process's child runs as user nobody, for whom permissions hold.
ForkedRun RunForked(const std::function<std::string(int report)>& body, bool asOtherUser = false);

}  // namespace testing_support
