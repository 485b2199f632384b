/*
 * Finds the shortest tap sequence that wins a level for all the given seeds. Run asks LevelRun for
 * the level's targets, Moves turns them into possible moves, and a recursive search strings these
 * together at increasing times. Each full sequence becomes text through Script and is played once
 * per seed until one fails. Lengths are tried from zero upwards, so the first length with a win is
 * the shortest.
 */
#include "tools/level_solver/TapSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace level_solver {
namespace {

constexpr double kStartTime = 0.5;
// A move's taps follow each other by this much: two boxes and an end point starting at 1.0 are
// tapped at 1.0, 1.2 and 1.4.
constexpr double kTapGap = 0.2;

// The clock's zero point has no meaning, so only differences between two calls are useful.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<Move> TapSearch::Moves(const LevelTargets& targets) {
    // An object that holds no rope changes nothing by travelling: only tethered ones are sent.
    auto tethered = [&](const std::string& name) {
        return std::find(targets.tethered.begin(), targets.tethered.end(), name) != targets.tethered.end();
    };
    std::vector<Move> moves;
    // Pairs are ordered: three tethered obstacles give six moves. Only the sent one is marked as
    // moved, so its target can be tapped again later.
    for (const std::string& from : targets.ropes)
        for (const std::string& to : targets.ropes)
            if (from != to && tethered(from)) moves.push_back(Move{{from, to}, {from}});
    std::vector<std::string> sendable;
    // Four boxes at most keep the subsets down to 15 per end point; further tethered boxes are
    // left out.
    for (const std::string& box : targets.boxes)
        if (tethered(box) && sendable.size() < 4) sendable.push_back(box);
    // Each bit of the mask picks one box, so mask 5 takes the first and the third. Mask 0 is
    // skipped because an end point tap without boxes sends nothing.
    for (unsigned mask = 1; mask < (1u << sendable.size()); ++mask)
        for (const std::string& end : targets.endPoints) {
            Move move;
            for (size_t i = 0; i < sendable.size(); ++i)
                if (mask & (1u << i)) {
                    move.taps.push_back(sendable[i]);
                    move.moved.push_back(sendable[i]);
                }
            move.taps.push_back(end);
            moves.push_back(std::move(move));
        }
    return moves;
}

// Needs one time per move. Times are written to a tenth of a second, so finer timings are rounded.
std::string TapSearch::Script(const std::vector<const Move*>& moves, const std::vector<double>& times) {
    std::string script;
    char line[160];
    std::snprintf(line, sizeof line, "%.1f  tap-ui StartButton\n", kStartTime);
    script += line;
    for (size_t i = 0; i < moves.size(); ++i) {
        double time = times[i];
        for (const std::string& target : moves[i]->taps) {
            std::snprintf(line, sizeof line, "%.1f  tap    %s\n", time, target.c_str());
            script += line;
            time += kTapGap;
        }
    }
    return script;
}

SearchReport TapSearch::Run(int level, const Settings& settings) {
    SearchReport report;
    report.level = level;
    double began = Now();
    LevelTargets targets = LevelRun::Inspect(level);
    if (!targets.error.empty()) {
        report.error = targets.error;
        return report;
    }
    std::vector<Move> moves = Moves(targets);
    // One seed without a win settles it, so a bad sequence often costs a single play.
    auto robust = [&](const std::string& script) {
        for (uint64_t seed : settings.seeds) {
            Outcome outcome = LevelRun::Play(level, script, seed, settings.limit);
            if (outcome.kind != Outcome::Kind::Won) return false;
        }
        return true;
    };

    // Length 0 plays the start press alone, which shows levels that win themselves. A negative
    // maxMoves skips the loop and leaves shortest at -1.
    for (int length = 0; length <= settings.maxMoves && report.shortest < 0; ++length) {
        std::vector<const Move*> chosen;
        std::vector<double> times;
        bool stop = false;
        // Moves in increasing timing slots; nothing that has moved is tapped again.
        std::function<void(size_t)> extend = [&](size_t slot) {
            if (stop) return;
            if (static_cast<int>(chosen.size()) == length) {
                ++report.tried;
                std::string script = Script(chosen, times);
                if (robust(script)) {
                    // Only the first win stores its script and time; later ones, met when countAll
                    // is set, just raise the count.
                    if (report.wins++ == 0) {
                        report.script = script;
                        report.secondsToFirst = Now() - began;
                    }
                    if (!settings.countAll) stop = true;
                }
                return;
            }
            // Going on from s + 1 gives each move a later slot than the one before, so a sequence
            // cannot be longer than the list of timings.
            for (size_t s = slot; s < settings.timings.size(); ++s)
                for (const Move& move : moves) {
                    bool reused = std::any_of(chosen.begin(), chosen.end(), [&](const Move* earlier) {
                        // A moved object has left its place and its collider is off: it cannot be tapped again.
                        return std::any_of(move.taps.begin(), move.taps.end(), [&](const std::string& name) {
                            return std::find(earlier->moved.begin(), earlier->moved.end(), name) != earlier->moved.end();
                        });
                    });
                    if (reused) continue;
                    // Points into moves, which must not change while the search runs. The entries
                    // are popped again after the call so the next candidate starts from the same
                    // prefix.
                    chosen.push_back(&move);
                    times.push_back(settings.timings[s]);
                    extend(s + 1);
                    chosen.pop_back();
                    times.pop_back();
                    if (stop) return;
                }
        };
        extend(0);
        // Set after the whole length is done, so with countAll the wins counted all have the same
        // length.
        if (report.wins > 0) report.shortest = length;
    }
    report.seconds = Now() - began;
    return report;
}

}  // namespace level_solver
