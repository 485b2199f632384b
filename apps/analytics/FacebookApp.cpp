/*
 * Reports an app activation through the shared Facebook client: CallEvents runs directly when the
 * client is already initialised, and is otherwise handed to Init as the completion callback.
 */
#include "apps/analytics/FacebookApp.h"

#include "apps/clients/FacebookClient.h"
#include "apps/clients/ServiceClients.h"

namespace apps {

void FacebookApp::InitFacebookApp() {
    auto& facebook = clients::ServiceClients::Facebook();
    if (facebook.IsInitialized()) {
        CallEvents();
        return;
    }
    facebook.Init(&FacebookApp::CallEvents);
}

void FacebookApp::CallEvents() {
    auto& facebook = clients::ServiceClients::Facebook();
    facebook.ActivateApp();
    facebook.LogAppEvent("fb_mobile_activate_app", std::nullopt, nullptr);
    facebook.SetAdvertiserIDCollectionEnabled(true);
}

}  // namespace apps
