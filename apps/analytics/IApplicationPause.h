#pragma once

namespace apps {

// An object told when the application goes to the background (true) and comes back (false).
class IApplicationPause {
public:
    virtual ~IApplicationPause() = default;
    // The pause call.
    virtual void OnApplicationPause(bool pauseStatus) = 0;
};

}  // namespace apps
