#pragma once

// The one global selection flag of the rope obstacles: a rope obstacle is selected.
class ActivatedHandler {
public:
    // A rope obstacle is selected; outlives scene loads, but a new scene load clears it.
    static inline bool isSometgingActivated = false;

    // Makes the current engine clear the flag at every scene load from now on (once per engine).
    static void WatchSceneLoads();
};
