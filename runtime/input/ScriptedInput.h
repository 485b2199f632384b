#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

class Engine;

// A script line that cannot be read, with its line number in the message.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

// One scripted pointer action.
struct ScriptAction {
    enum class Kind { TapUi, Tap, TapAt, Down, Move, Up };
    double time = 0.0;
    Kind kind = Kind::TapAt;
    std::string target;
    glm::vec2 position{0.f};
    int line = 0;
};

// Plays a pointer script: one action a line ("0.5 tap-ui StartButton", "2.0 tap RopeA",
// "3.1 tap-at 540 1200", "down/move/up X Y"), '#' comments, times in seconds since the start in
// non-decreasing order, written as plain decimals ("12", "0.25"). Taps press in one frame and
// release in the next.
class ScriptedInput {
public:
    // Finds the screen point of a named scene object's collider, or nothing.
    using Resolver = std::function<std::optional<glm::vec2>(const std::string&)>;

    // Reads a script; throws ScriptError naming the line.
    static std::vector<ScriptAction> Parse(const std::string& text, const std::string& label);

    explicit ScriptedInput(std::vector<ScriptAction> actions) : m_Actions(std::move(actions)) {}
    // Feeds due actions into the input state at the start of every frame of the engine.
    void Attach(Engine& engine);
    // Feeds the actions due at a time (called once per frame).
    void Step(double now);
    // True when every action was played.
    bool Finished() const { return m_Next >= m_Actions.size() && !m_ReleasePending; }
    // True when an action named something that matches nothing; the run then stops.
    bool Failed() const { return !m_Error.empty(); }
    // The message of the failure.
    const std::string& Error() const { return m_Error; }
    // Why the run ended before the script did ("line 7 at 12.5 s was never reached"); empty when
    // every action was played or the script failed.
    std::string Unreached() const;

    // Sets how "tap NAME" finds its point (the rendering layer's camera projection).
    static void SetObjectResolver(Resolver resolver);
    // Sets how "tap-ui NAME" finds its point (the user interface).
    static void SetUiResolver(Resolver resolver);

private:
    void Fail(const ScriptAction& action, const std::string& problem);

    std::vector<ScriptAction> m_Actions;
    size_t m_Next = 0;
    bool m_ReleasePending = false;
    glm::vec2 m_ReleaseAt{0.f};
    std::string m_Error;
};

}  // namespace runtime
