/*
 * Lengthens the heartbeat time-out and stops the music pool when an ad starts, then resets the
 * time-out and has the menu music update itself when the ad finishes.
 */
#include "commerce/ads/AdsCallbackHandler.h"

#include "core/audio/AudioManager.h"
#include "services/game/VorlinkConnectionManager.h"
#include "windows/menus/SettingsPopupSeams.h"

namespace Corvalis::Ads {

AdsCallbackHandler::AdsCallbackHandler(Services::VorlinkConnectionManager& gameNetworkServiceManager,
                                       UI::IMainMenuMusic* mainMenuMusic)
    : gameNetworkServiceManager_(gameNetworkServiceManager), mainMenuMusic_(mainMenuMusic) {}

void AdsCallbackHandler::OnAdStarted() {
    gameNetworkServiceManager_.ExtendHeartbeatTimeout();
    // With no audio manager the heartbeat is still extended; just the music step is skipped.
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
}

void AdsCallbackHandler::OnAdFinished() {
    gameNetworkServiceManager_.ResetHeartbeatTimeout();
    if (mainMenuMusic_ != nullptr) mainMenuMusic_->UpdateAudioEvents();
}

}  // namespace Corvalis::Ads
