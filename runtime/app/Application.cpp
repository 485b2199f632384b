/*
 * Keeps the process-wide state of the application in one lazily created record that the static
 * functions read and change. The engine reports its start, its frames and its stop, and those
 * calls decide when queued work runs: start-up hooks run once, after-startup tasks wait until the
 * second frame that follows the hooks, and next-frame tasks run at the start of a frame. Pause
 * changes go to subscribers, and a pause then runs the save flushes. Quit, back, sleep and
 * reachability are stored values that other code sets and polls.
 */
#include "runtime/app/Application.h"

#include <SDL_filesystem.h>
#include <SDL_platform.h>
#include <SDL_stdinc.h>
#include <SDL_system.h>

#include <filesystem>
#include <map>
#include <vector>

namespace runtime {

namespace {
struct AppState {
    std::string dataPath;
    std::vector<std::function<void()>> startupHooks;
    bool hooksRan = false;
    bool engineRunning = false;
    // Frames started since the start-up hooks ran (or since the engine started, when they had
    // run before it); -1 while they have not run yet.
    int framesAfterStartup = -1;
    bool startupOver = false;
    std::map<int, std::function<void()>> afterStartup;
    int nextTaskToken = 1;
    std::vector<std::function<void()>> nextFrame;
    std::map<int, std::function<void(bool)>> pauseSubscribers;
    int nextPauseToken = 1;
    std::map<int, std::function<void()>> saveFlushes;
    bool paused = false;
    int sleepTimeout = Application::kSystemSetting;
    NetworkReachability reachability = NetworkReachability::NotReachable;
    bool quit = false;
    bool systemBack = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

AppState& State() {
    // Never destroyed: objects with static lifetime unsubscribe from their destructors.
    static AppState* s_State = new AppState();
    return *s_State;
}
}  // namespace

// The path is worked out on first use and then kept, unless SetPersistentDataPath replaces it. The
// returned reference points into the shared state, so a later replacement shows through it.
const std::string& Application::PersistentDataPath() {
    AppState& state = State();
    if (state.dataPath.empty()) {
        char* pref = SDL_GetPrefPath("RopeGuard", "RopeGuard");
        // SDL returns a string that the caller must release with SDL_free, and it ends in a
        // separator. The trimming lets callers add their own "/", and the size test keeps a bare
        // "/" intact.
        if (pref != nullptr) {
            state.dataPath = pref;
            SDL_free(pref);
            while (state.dataPath.size() > 1 && state.dataPath.back() == '/') state.dataPath.pop_back();
        } else {
            state.dataPath = "ropeguard-data";
            std::error_code ignored;
            std::filesystem::create_directories(state.dataPath, ignored);
        }
    }
    return state.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    State().dataPath = path;
}

void Application::AddStartupHook(std::function<void()> hook) { State().startupHooks.push_back(std::move(hook)); }

void Application::RunStartupHooks() {
    AppState& state = State();
    if (state.hooksRan) return;
    // Set before the hooks run, so that a hook calling this function again returns at once instead
    // of recursing.
    state.hooksRan = true;
    // Starts the frame count when the engine was already running. When the hooks run before the
    // engine, EngineStarted sets the count to 0 instead.
    if (state.engineRunning && state.framesAfterStartup < 0) state.framesAfterStartup = 0;
    // Iterates over a copy, because a hook may add another hook and so reallocate the original
    // list. A hook added that way is not run in this pass.
    auto hooks = state.startupHooks;
    for (auto& hook : hooks) hook();
}

void Application::ResetStartupHooks() {
    State().startupHooks.clear();
    State().hooksRan = false;
}

namespace {
void EndStartup(AppState& state) {
    // Set before the tasks run, so that a task calling AfterStartup has its new task run
    // immediately rather than queued.
    state.startupOver = true;
    // One at a time, so that a task may cancel another (its owner going away) before it runs.
    while (!state.afterStartup.empty()) {
        // Tasks run in the order they were queued, because tokens rise and the map is sorted by
        // them. The entry is moved out and erased before the call, so the task may change the map
        // freely.
        auto first = state.afterStartup.begin();
        std::function<void()> task = std::move(first->second);
        state.afterStartup.erase(first);
        task();
    }
}
}  // namespace

int Application::AfterStartup(std::function<void()> task) {
    if (!StartupUnderWay()) {
        task();
        // Real tokens start at 1, so 0 tells the caller that the task has already run, and
        // cancelling 0 removes nothing.
        return 0;
    }
    AppState& state = State();
    int token = state.nextTaskToken++;
    state.afterStartup.emplace(token, std::move(task));
    return token;
}

void Application::CancelAfterStartup(int token) { State().afterStartup.erase(token); }

// Also false while the engine is not running, so AfterStartup runs its task directly then.
bool Application::StartupUnderWay() { return State().engineRunning && !State().startupOver; }

void Application::EngineStarted() {
    AppState& state = State();
    state.engineRunning = true;
    state.startupOver = false;
    // For example, with hooks already run the count starts at 0, the first frame makes it 1 and
    // the second makes it 2, which ends start-up.
    state.framesAfterStartup = state.hooksRan ? 0 : -1;
}

void Application::NextFrame(std::function<void()> task) {
    // Without a running engine no frame is due to pick the task up, so it runs before this call
    // returns.
    if (!State().engineRunning) {
        task();
        return;
    }
    State().nextFrame.push_back(std::move(task));
}

namespace {
// Tasks queued while these run wait for the next frame.
void RunNextFrameTasks(AppState& state) {
    auto tasks = std::move(state.nextFrame);
    state.nextFrame.clear();
    for (auto& task : tasks) task();
}
}  // namespace

void Application::EngineFrameStarted() {
    AppState& state = State();
    // Comes before the start-up count, so a next-frame task queued by an after-startup task below
    // waits for the following frame.
    RunNextFrameTasks(state);
    if (state.startupOver || state.framesAfterStartup < 0) return;
    if (++state.framesAfterStartup >= 2) EndStartup(state);
}

void Application::EngineStopped() {
    AppState& state = State();
    // An engine that stops before its second frame still runs the waiting after-startup tasks.
    // They come first because they may queue next-frame tasks, which the loop below then drains.
    if (!state.startupOver) EndStartup(state);
    while (!state.nextFrame.empty()) RunNextFrameTasks(state);
    // Cleared last: while it is still set, NextFrame queues work and the loop above picks it up.
    state.engineRunning = false;
}

int Application::SubscribePause(std::function<void(bool)> subscriber) {
    AppState& state = State();
    int token = state.nextPauseToken++;
    state.pauseSubscribers.emplace(token, std::move(subscriber));
    return token;
}

void Application::UnsubscribePause(int token) { State().pauseSubscribers.erase(token); }

void Application::NotifyPause(bool paused) {
    AppState& state = State();
    // Stored before the subscribers are told, so IsPaused already gives the new value inside their
    // callbacks.
    state.paused = paused;
    // The copy lets a subscriber subscribe or unsubscribe during its call without disturbing the
    // iteration over the map.
    std::vector<std::function<void(bool)>> copy;
    for (auto& [token, subscriber] : state.pauseSubscribers) copy.push_back(subscriber);
    for (auto& subscriber : copy) subscriber(paused);
    // The system may end a process in the background without another word: what the pause
    // handlers queued goes to disk now.
    if (paused) FlushSaves();
}

int Application::AddSaveFlush(std::function<void()> flush) {
    AppState& state = State();
    // Draws from the same counter as the pause subscriptions, so a token is never shared between
    // the two maps.
    int token = state.nextPauseToken++;
    state.saveFlushes.emplace(token, std::move(flush));
    return token;
}

void Application::RemoveSaveFlush(int token) { State().saveFlushes.erase(token); }

// Can also be called outside a pause. It works on a copy, so a flush may add or remove entries
// while it runs.
void Application::FlushSaves() {
    std::vector<std::function<void()>> copy;
    for (auto& [token, flush] : State().saveFlushes) copy.push_back(flush);
    for (auto& flush : copy) flush();
}

bool Application::IsPaused() { return State().paused; }
int Application::SleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

std::string Application::Platform() { return SDL_GetPlatform(); }

bool Application::IsMobilePlatform() {
    std::string name = Platform();
    return name == "Android" || name == "iOS";
}

NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }
void Application::SystemBack() {
    // Stays set until ClearQuit, which lets other code tell a back request from a plain Quit. On
    // Android the system handles the back action and the quit flag is left alone; on other
    // platforms the request becomes a quit.
    State().systemBack = true;
#if defined(__ANDROID__)
    SDL_AndroidBackButton();
#else
    Quit();
#endif
}

bool Application::SystemBackRequested() { return State().systemBack; }
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
// Resets both flags together, since a back request may have set the two of them.
void Application::ClearQuit() {
    State().quit = false;
    State().systemBack = false;
}

int Screen::Width() { return State().screenWidth; }
int Screen::Height() { return State().screenHeight; }
// Only records the numbers for Width and Height to return; the values are stored unchecked, and
// until the first call the size reads 1080 by 1920.
void Screen::SetSize(int width, int height) {
    State().screenWidth = width;
    State().screenHeight = height;
}

}  // namespace runtime
