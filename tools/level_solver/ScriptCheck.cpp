/*
 * Measures scripts partly by reading their text and partly by playing them through LevelRun. Split
 * cuts a line into time and words for both Delayed, which rewrites times, and Moves, which replays
 * the selection rules without an engine. Slack plays the output of Delayed at growing delays,
 * while LosingSeeds and Idle sort the outcomes of plain plays. Nothing is kept between calls.
 */
#include "tools/level_solver/ScriptCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace level_solver {
namespace {

constexpr const char* kIdleScript = "0.5  tap-ui StartButton\n";

// One line of a script split into its time, its words and the text after the time.
struct Line {
    // False for blank lines, comment lines and lines whose first word is not wholly a number; time
    // means nothing then.
    bool timed = false;
    double time = 0.0;
    std::vector<std::string> words;
    std::string rest;
};

// Drops everything from '#' on. For example "1.0  tap Box # left" gives time 1.0, the words "tap"
// and "Box", and the rest "  tap Box " with its spacing kept.
Line Split(const std::string& text) {
    Line line;
    std::string body = text.substr(0, text.find('#'));
    std::istringstream in(body);
    std::string first;
    if (!(in >> first)) return line;
    char* end = nullptr;
    line.time = std::strtod(first.c_str(), &end);
    // The whole first word must be used up by the number: "1.5s" leaves "s" over and the line is
    // not timed.
    line.timed = end != first.c_str() && *end == '\0';
    for (std::string word; in >> word;) line.words.push_back(word);
    size_t at = text.find(first);
    line.rest = text.substr(at + first.size());
    return line;
}

bool IsStartPress(const Line& line) {
    return line.words.size() >= 2 && line.words[0] == "tap-ui" && line.words[1] == "StartButton";
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Lines up to and including the press are copied as they are, and so are untimed lines after it.
// With a delay of 0.3 a later "1.0  tap Box" becomes "1.30  tap Box".
std::string ScriptCheck::Delayed(const std::string& script, double delay) {
    std::istringstream in(script);
    std::string out;
    bool started = false;
    for (std::string text; std::getline(in, text);) {
        Line line = Split(text);
        if (started && line.timed) {
            char time[32];
            std::snprintf(time, sizeof time, "%.2f", line.time + delay);
            out += time + line.rest + "\n";
            continue;
        }
        // Set after the shift test above, so the press itself keeps its time.
        if (line.timed && IsStartPress(line)) started = true;
        out += text + "\n";
    }
    return out;
}

// Follows the taps in the order of the lines and ignores their times. Rope and box selections are
// tracked apart, so one does not clear the other.
int ScriptCheck::Moves(const std::string& script, const LevelTargets& targets) {
    std::istringstream in(script);
    int moves = 0;
    std::string selectedRope;
    std::vector<std::string> selectedBoxes;
    for (std::string text; std::getline(in, text);) {
        Line line = Split(text);
        if (!line.timed || line.words.size() < 2 || line.words[0] != "tap") continue;
        const std::string& name = line.words[1];
        if (Contains(targets.ropes, name)) {
            // The selection rule of rope obstacles: a tap selects, a tap on another one sends, a
            // tap on the selected one does nothing.
            if (selectedRope.empty()) {
                selectedRope = name;
            } else if (selectedRope != name) {
                ++moves;
                selectedRope.clear();
            }
        } else if (Contains(targets.boxes, name)) {
            // A second tap on a selected box takes it out of the selection again.
            auto it = std::find(selectedBoxes.begin(), selectedBoxes.end(), name);
            if (it == selectedBoxes.end()) selectedBoxes.push_back(name);
            else selectedBoxes.erase(it);
        } else if (Contains(targets.endPoints, name) && !selectedBoxes.empty()) {
            // However many boxes are selected, one end point tap sends them as a single move; with
            // none selected it does not count.
            ++moves;
            selectedBoxes.clear();
        }
    }
    return moves;
}

// Running out of time or a script error counts as losing too. All seeds are played, and the result
// keeps their order.
std::vector<uint64_t> ScriptCheck::LosingSeeds(int level, const std::string& script, const std::vector<uint64_t>& seeds,
                                               double limit) {
    std::vector<uint64_t> losing;
    for (uint64_t seed : seeds)
        if (LevelRun::Play(level, script, seed, limit).kind != Outcome::Kind::Won) losing.push_back(seed);
    return losing;
}

// Goes up step by step and stops at the first delay that loses: wins at 0.1 and 0.2 and a loss at
// 0.3 give 0.2, even if 0.4 would win again. The step must be above zero.
double ScriptCheck::Slack(int level, const std::string& script, const std::vector<uint64_t>& seeds, double step,
                          double most, double limit) {
    auto winsAll = [&](double delay) {
        std::string delayed = Delayed(script, delay);
        // Stops at the first seed that does not win, which spares the remaining plays.
        return std::all_of(seeds.begin(), seeds.end(), [&](uint64_t seed) {
            return LevelRun::Play(level, delayed, seed, limit).kind == Outcome::Kind::Won;
        });
    };
    if (!winsAll(0.0)) return -1.0;
    // The small addition guards against division falling just short: 0.3 / 0.1 comes out slightly
    // under 3 and would be floored to 2 steps.
    const int steps = static_cast<int>(std::floor(most / step + 1e-6));
    for (int i = 1; i <= steps; ++i)
        if (!winsAll(i * step)) return (i - 1) * step;
    return steps * step;
}

// A single cause is named without its count. Plays that were not lost always show theirs, as in
// "not lost 10", and a report with no plays gives an empty text.
std::string ScriptCheck::IdleReport::Summary() const {
    std::string text;
    auto add = [&](int count, const char* what) {
        if (count == 0) return;
        if (!text.empty()) text += ", ";
        text += std::string(what) + " " + std::to_string(count);
    };
    int kinds = (rope > 0) + (enemy > 0) + (notLost > 0);
    if (kinds == 1 && notLost == 0) return rope > 0 ? "rope" : "enemy";
    add(enemy, "enemy");
    add(rope, "rope");
    add(notLost, "not lost");
    return text;
}

ScriptCheck::IdleReport ScriptCheck::Idle(int level, const std::vector<uint64_t>& seeds, double limit) {
    IdleReport report;
    for (uint64_t seed : seeds) {
        Outcome outcome = LevelRun::Play(level, kIdleScript, seed, limit);
        // Anything but a loss lands here, a script error included.
        if (outcome.kind != Outcome::Kind::Lost) ++report.notLost;
        else if (outcome.cause == Outcome::Cause::Rope) ++report.rope;
        else ++report.enemy;
    }
    return report;
}

}  // namespace level_solver
