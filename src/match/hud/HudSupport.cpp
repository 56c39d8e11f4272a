#include "match/hud/HudSupport.h"

#include "core/audio/AudioEvent.h"
#include "match/driver/MatchManager.h"

namespace Corvalis::Match {

std::int32_t LocalPlayerId() {
    const MatchManager* driver = MatchManager::Instance();
    return driver != nullptr ? driver->PlayerId : 0;
}

void PlaySound(Orvex::Audio::AudioEvent* soundEvent) {
    if (soundEvent != nullptr) soundEvent->Trigger(1, 0);
}

}  // namespace Corvalis::Match
