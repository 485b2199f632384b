#pragma once

#include <functional>
#include <string>

namespace runtime {

// Whether and how the device reaches the network.
enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

// Process-wide application facts and hooks.
class Application {
public:
    // The per-user folder for saved files (SDL's preference path unless overridden).
    static const std::string& PersistentDataPath();
    // Overrides the persistent data folder (--data-dir, tests); the folder is created.
    static void SetPersistentDataPath(const std::string& path);

    // Adds a hook that runs once after the first scene's creation callbacks.
    static void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks once per process; later calls do nothing.
    static void RunStartupHooks();
    // Forgets the hooks and that they ran (tests that start a fresh application).
    static void ResetStartupHooks();
    // Runs a task once the start-up is over: at the start of the second frame after the one in
    // which the start-up hooks ran, that is after the first frame of the scene the start-up
    // loads; at once when no engine runs or the start-up is over. For work that must not hold up
    // the first frame, such as a first write that waits for the disk. Returns a token.
    static int AfterStartup(std::function<void()> task);
    // Drops a task that has not run yet.
    static void CancelAfterStartup(int token);
    // True while an engine runs and its start-up is not over.
    static bool StartupUnderWay();
    // Runs a task at the start of the next frame, or when the engine stops; at once when no engine
    // runs. For work spread over frames, a part a frame.
    static void NextFrame(std::function<void()> task);
    // Called by the engine: when it starts, at the start of every frame, and when it stops (which
    // ends the start-up).
    static void EngineStarted();
    static void EngineFrameStarted();
    static void EngineStopped();

    // Adds a subscriber to pause (true) and resume (false); returns its token.
    static int SubscribePause(std::function<void(bool)> subscriber);
    // Removes a pause subscriber.
    static void UnsubscribePause(int token);
    // Tells every subscriber that the application goes to the background (true) or comes back.
    static void NotifyPause(bool paused);
    // True while the application is in the background.
    static bool IsPaused();
    // Adds work that puts pending saves on disk; it runs when the application goes to the
    // background, after the pause subscribers, and at the end of a run. Returns its token.
    static int AddSaveFlush(std::function<void()> flush);
    // Removes a save flush.
    static void RemoveSaveFlush(int token);
    // Runs every save flush now.
    static void FlushSaves();

    // Sleep timeouts: the screen stays on, or the system's own setting applies.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // Seconds of inactivity before the screen sleeps; kNeverSleep or kSystemSetting (the start).
    static int SleepTimeout();
    // Sets the screen sleep timeout.
    static void SetSleepTimeout(int seconds);
    // The running platform's name ("Linux", "Android", ...).
    static std::string Platform();
    // True on a phone.
    static bool IsMobilePlatform();
    // The network reachability (set by the platform layer; the game has no network).
    static NetworkReachability InternetReachability();
    // Sets the reported reachability.
    static void SetInternetReachability(NetworkReachability reachability);
    // Hands a back press the game does not use to the system: on Android the activity's own back
    // (it closes or goes to the background), elsewhere the run ends.
    static void SystemBack();
    // True once SystemBack was asked for in this run.
    static bool SystemBackRequested();
    // Asks the frame loop to end after the current frame.
    static void Quit();
    // True after Quit.
    static bool QuitRequested();
    // Clears a quit request (a fresh engine).
    static void ClearQuit();
};

// The screen size in pixels, set by the platform layer (1080 x 1920 headless).
class Screen {
public:
    static int Width();
    static int Height();
    // Sets the size; done by the platform layer.
    static void SetSize(int width, int height);
};

}  // namespace runtime
