#pragma once

#include "monetization/ads/AdsInterfaces.h"

namespace Corvalis::Services {
class VorlinkConnectionManager;
}
namespace Corvalis::UI {
class IMainMenuMusic;
}

// The game's ends of the ad library: the hooks around an ad on screen, the
// mediation app keys, the answers to rewarded-video failures, the rules that
// allow an ad and the reward resolvers. Main thread only.
namespace Corvalis::Ads {

// While an ad covers the game the backend session must survive a long
// silence and the music must not play under the ad's own sound: the
// heartbeat time-out is extended and the music pool stopped when an ad
// starts; when it is over the time-out is back at its default and the menu
// music restored. The connection manager outlives the handler; without a
// menu music the restore is left out.
class AdsCallbackHandler final : public Orvex::ZQAdsImplementation::IAdsCallbackHandler {
public:
    AdsCallbackHandler(Services::VorlinkConnectionManager& gameNetworkServiceManager,
                       UI::IMainMenuMusic* mainMenuMusic);

    void OnAdStarted() override;
    void OnAdFinished() override;

private:
    Services::VorlinkConnectionManager& gameNetworkServiceManager_;
    UI::IMainMenuMusic* mainMenuMusic_;
};

}  // namespace Corvalis::Ads
