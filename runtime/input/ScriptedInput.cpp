/*
 * Turns a text script into a time-ordered list of pointer actions and replays it through Input.
 * Parse builds the whole list or throws; Attach then has the engine call Step at each frame start,
 * which plays at most one press, move or release per call. Named taps get their screen point from
 * two resolvers shared by all instances, which must be set before such a tap comes due. A name
 * that resolves to nothing ends the playback and asks the application to quit.
 */
#include "runtime/input/ScriptedInput.h"

#include <cmath>
#include <sstream>

#include "runtime/app/Application.h"
#include "runtime/app/Engine.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/time/Time.h"

namespace runtime {

namespace {
// Empty until set; Step treats an empty resolver like a name that was not found.
ScriptedInput::Resolver& ObjectResolver() {
    static ScriptedInput::Resolver s_Resolver;
    return s_Resolver;
}
ScriptedInput::Resolver& UiResolver() {
    static ScriptedInput::Resolver s_Resolver;
    return s_Resolver;
}
}  // namespace

void ScriptedInput::SetObjectResolver(Resolver resolver) { ObjectResolver() = std::move(resolver); }
void ScriptedInput::SetUiResolver(Resolver resolver) { UiResolver() = std::move(resolver); }

namespace {

// Scripts are a few dozen lines; anything far larger is not one.
constexpr size_t kMaxScriptBytes = 1024 * 1024;

// Digits with an optional fraction: the times people write. strtod alone would also take
// "1e300", "0x10", "inf" and "nan".
bool PlainDecimal(const std::string& text) {
    size_t digits = 0;
    size_t points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // Accepts "5." and ".5", but neither "." nor "1.2.3". A sign is refused too, which is why
    // Parse looks at negative times separately.
    return digits > 0 && points <= 1;
}

}  // namespace

std::vector<ScriptAction> ScriptedInput::Parse(const std::string& text, const std::string& label) {
    if (text.size() > kMaxScriptBytes)
        throw ScriptError(label + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes; not an input script");
    std::vector<ScriptAction> actions;
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines as well, so that messages give the line's real position in
    // the text.
    int number = 0;
    double last = 0.0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeText;
        if (!(words >> timeText)) continue;
        // Throws every time, so the code after a failed check can rely on what was checked.
        auto fail = [&](const std::string& problem) {
            throw ScriptError(label + ":" + std::to_string(number) + ": " + problem);
        };
        ScriptAction action;
        action.line = number;
        if (timeText.size() > 1 && timeText[0] == '-' && PlainDecimal(timeText.substr(1)))
            fail("times cannot be negative");
        if (!PlainDecimal(timeText)) fail("expected a time in seconds such as 2 or 0.5, got '" + timeText + "'");
        action.time = std::strtod(timeText.c_str(), nullptr);
        // A run of several hundred digits passes PlainDecimal yet overflows to infinity in strtod.
        if (!std::isfinite(action.time)) fail("expected a time in seconds such as 2 or 0.5, got '" + timeText + "'");
        // Equal times are allowed; such actions play in written order, in successive frames.
        if (action.time < last) fail("lines must be in time order");
        last = action.time;
        std::string verb;
        if (!(words >> verb)) fail("missing action after the time");
        if (verb == "tap-ui" || verb == "tap") {
            action.kind = verb == "tap" ? ScriptAction::Kind::Tap : ScriptAction::Kind::TapUi;
            if (!(words >> action.target)) fail("'" + verb + "' needs an object name");
        } else if (verb == "tap-at" || verb == "down" || verb == "move" || verb == "up") {
            action.kind = verb == "tap-at" ? ScriptAction::Kind::TapAt
                          : verb == "down" ? ScriptAction::Kind::Down
                          : verb == "move" ? ScriptAction::Kind::Move
                                           : ScriptAction::Kind::Up;
            float x = 0.f;
            float y = 0.f;
            if (!(words >> x >> y)) fail("'" + verb + "' needs two pixel coordinates");
            action.position = {x, y};
        } else {
            fail("unknown action '" + verb + "'");
        }
        // A target is a single word, so "1 tap Big Rope" stops here with "unexpected 'Rope'".
        std::string extra;
        if (words >> extra) fail("unexpected '" + extra + "'");
        actions.push_back(std::move(action));
    }
    return actions;
}

std::string ScriptedInput::Unreached() const {
    if (Failed() || m_Next >= m_Actions.size()) return "";
    const ScriptAction& next = m_Actions[m_Next];
    std::ostringstream text;
    text << "line " << next.line << " at " << next.time << " s was never reached: the run ended at "
         << Time::UnscaledTimeAsDouble() << " s";
    return text.str();
}

void ScriptedInput::Attach(Engine& engine) {
    // The hook keeps a bare pointer to this object, which must therefore stay in place and alive
    // as long as the engine may call it.
    engine.AddFrameStartHook([this] { Step(Time::UnscaledTimeAsDouble()); });
}

// A non-empty m_Error is what Failed tests, so setting it also stops Step from starting further
// actions.
void ScriptedInput::Fail(const ScriptAction& action, const std::string& problem) {
    m_Error = "input script line " + std::to_string(action.line) + ": " + problem;
    Log::Error(m_Error);
    Application::Quit();
}

// Takes seconds on the script's own clock. The small tolerance covers rounding in summed frame
// times: ten steps of 0.1 add up to just under 1.0, and an action at 1.0 still plays then.
void ScriptedInput::Step(double now) {
    // The release takes a frame of its own, ahead of any due action. Two taps both at 1.0 thus
    // press in frame n, release in n+1 and press again in n+2.
    if (m_ReleasePending) {
        Input::PointerUp(m_ReleaseAt);
        m_ReleasePending = false;
        return;
    }
    // One action per frame keeps each press and release visible to per-frame readers.
    if (Failed() || m_Next >= m_Actions.size() || m_Actions[m_Next].time > now + 1e-9) return;
    // Moves on before playing, so an action that fails is not tried again. Actions that have
    // fallen behind catch up one per call.
    const ScriptAction& action = m_Actions[m_Next++];
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
        case ScriptAction::Kind::TapUi: {
            Resolver& resolver = action.kind == ScriptAction::Kind::Tap ? ObjectResolver() : UiResolver();
            // Looked up when the tap is due, not when the script is read, so the point is the one
            // the resolver gives at that moment. The release reuses it even if the object has
            // moved since.
            std::optional<glm::vec2> point = resolver ? resolver(action.target) : std::nullopt;
            if (!point) {
                Fail(action, std::string("no ") + (action.kind == ScriptAction::Kind::Tap ? "scene object" : "UI button") +
                                 " named '" + action.target + "' to tap");
                return;
            }
            Input::PointerDown(*point);
            m_ReleasePending = true;
            m_ReleaseAt = *point;
            break;
        }
        case ScriptAction::Kind::TapAt:
            Input::PointerDown(action.position);
            m_ReleasePending = true;
            m_ReleaseAt = action.position;
            break;
        // Leaves the pointer held until a later "up" line, which lets "move" lines in between form
        // a drag.
        case ScriptAction::Kind::Down: Input::PointerDown(action.position); break;
        case ScriptAction::Kind::Move: Input::PointerMove(action.position); break;
        case ScriptAction::Kind::Up: Input::PointerUp(action.position); break;
    }
}

}  // namespace runtime
