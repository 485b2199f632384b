// Input scripts: any text is either read into actions that can be played, or refused with a
// ScriptError naming the script and the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/input/ScriptedInput.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    // Every name resolves, so that playing the actions reaches the input state.
    runtime::ScriptedInput::SetObjectResolver([](const std::string&) { return std::optional<glm::vec2>(glm::vec2(1.f, 2.f)); });
    runtime::ScriptedInput::SetUiResolver([](const std::string&) { return std::optional<glm::vec2>(glm::vec2(3.f, 4.f)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<runtime::ScriptAction> actions;
    try {
        actions = runtime::ScriptedInput::Parse(fuzz_support::Text(data, size), "Fuzz.txt");
    } catch (const runtime::ScriptError& e) {
        if (std::string(e.what()).rfind("Fuzz.txt:", 0) != 0) fuzz_support::Fail("message without the script's name");
        return 0;
    }
    double last = 0.0;
    for (const runtime::ScriptAction& action : actions) {
        if (!std::isfinite(action.time) || action.time < last) fuzz_support::Fail("a time out of order or not a number");
        if (!std::isfinite(action.position.x) || !std::isfinite(action.position.y))
            fuzz_support::Fail("a pixel position that is not a number");
        if ((action.kind == runtime::ScriptAction::Kind::Tap || action.kind == runtime::ScriptAction::Kind::TapUi) &&
            action.target.empty())
            fuzz_support::Fail("a tap without a name");
        last = action.time;
    }
    runtime::ScriptedInput player(std::move(actions));
    // Every action is due by the last time; each takes a frame, a tap one more for its release.
    for (size_t frame = 0; frame < 2 * size + 2 && !player.Finished(); ++frame) player.Step(last);
    if (!player.Finished() || player.Failed()) fuzz_support::Fail("the script did not play to its end");
    return 0;
}
