#pragma once

namespace apps {

// Tells Facebook that the app was activated.
class FacebookApp {
public:
    // Initialises the Facebook client (or uses it when it already is) and then reports the activation.
    static void InitFacebookApp();
    // Reports the activation, logs "fb_mobile_activate_app" and turns advertiser-id collection on.
    static void CallEvents();
};

}  // namespace apps
