/*
 * Ties a component's event subscriptions to the match driver they were made on, and gives HUD code
 * helpers that do nothing when their target is gone. The first Add records the driver through
 * Remember; NeedSubscribing compares that record with the current driver, so a component can ask
 * every frame and resubscribe after a change.
 */
#include "match/hud/HudSupport.h"

#include <string>

#include "core/audio/AudioEvent.h"
#include "match/driver/MatchManager.h"
#include "platform/graphics/Effects.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Match {

void MatchEventTokens::Remember() {
    driver = Simulation::IMatchDriver::Current();
    auto* object = dynamic_cast<Platform::Object*>(Simulation::IMatchDriver::Current());
    driverObject = Platform::Handle<Platform::Object>(object);
    // Kept apart from the handle, because an empty handle alone cannot tell a destroyed driver
    // from one that never was a Platform::Object.
    driverIsObject = object != nullptr;
}

bool MatchEventTokens::NeedSubscribing() const {
    const auto* current = Simulation::IMatchDriver::Current();
    if (current == nullptr) return false;
    return tokens.empty() || current != driver || (driverIsObject && driverObject.Get() == nullptr);
}

std::int32_t LocalPlayerId() {
    const MatchManager* driver = MatchManager::Instance();
    return driver != nullptr ? driver->PlayerId : 0;
}

void PlaySound(Orvex::Audio::AudioEvent* soundEvent) {
    if (soundEvent != nullptr) soundEvent->Trigger(1, 0);
}

void PlayEffect(const Platform::Handle<Platform::Graphics::EffectsPlayer>& player) {
    if (auto* p = player.Get()) p->Play();
}

void StopEffect(const Platform::Handle<Platform::Graphics::EffectsPlayer>& player) {
    if (auto* p = player.Get()) p->Stop();
}

void WriteNumber(const Platform::Handle<Platform::TextComponentBase>& text, std::int32_t value) {
    if (auto* target = text.Get()) target->SetText(std::to_string(value));
}

}  // namespace Corvalis::Match
