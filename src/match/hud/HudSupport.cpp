#include "match/hud/HudSupport.h"

#include "core/audio/AudioEvent.h"
#include "match/driver/MatchManager.h"

namespace Corvalis::Match {

namespace {

std::uint64_t DriverId(Simulation::IMatchDriver* driver) {
    const auto* object = dynamic_cast<const Platform::Object*>(driver);
    return object != nullptr ? object->InstanceId() : 0;
}

}  // namespace

void MatchEventTokens::Remember() {
    auto* driver = Simulation::IMatchDriver::Current();
    queue = driver != nullptr ? &driver->GameEvents() : nullptr;
    driverId = DriverId(driver);
}

bool MatchEventTokens::NeedSubscribing() const {
    auto* driver = Simulation::IMatchDriver::Current();
    if (driver == nullptr) return false;
    return tokens.empty() || queue != &driver->GameEvents() || driverId != DriverId(driver);
}

std::int32_t LocalPlayerId() {
    const MatchManager* driver = MatchManager::Instance();
    return driver != nullptr ? driver->PlayerId : 0;
}

void PlaySound(Orvex::Audio::AudioEvent* soundEvent) {
    if (soundEvent != nullptr) soundEvent->Trigger(1, 0);
}

}  // namespace Corvalis::Match
