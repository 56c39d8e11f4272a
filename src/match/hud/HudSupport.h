#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/IMatchDriver.h"

namespace Orvex::Audio {
class AudioEvent;
}

namespace Platform {
class TextComponentBase;
namespace Graphics {
class EffectsPlayer;
}
}  // namespace Platform

// What the HUD's components share: the owned tokens of their subscriptions
// on the match's event queue, the local player's id, sound and effect
// playing and numbers on texts.
namespace Corvalis::Match {

// The subscriptions of one component on the event queue of the match driver
// in use when they were made. Each is an owned token: dropping it (Reset,
// or the component's destruction) unsubscribes, and a token that outlives
// the queue does nothing. Main thread.
class MatchEventTokens {
public:
    // The current driver's queue; null when no driver exists.
    [[nodiscard]] static Events::Game::KRNGameEventDispatcher* CurrentQueue() {
        auto* driver = Simulation::IMatchDriver::Current();
        return driver != nullptr ? &driver->GameEvents() : nullptr;
    }

    template <class T, class F>
    void Add(Events::Game::KRNGameEventDispatcher& events, F callback) {
        if (tokens.empty()) Remember();
        tokens.push_back(events.Dispatcher().Subscribe<T>(std::move(callback)));
    }
    void Reset() noexcept { tokens.clear(); }
    [[nodiscard]] bool Empty() const noexcept { return tokens.empty(); }
    // True when a driver exists and these tokens are not on its queue (none
    // yet, or made on a driver that has since been replaced).
    [[nodiscard]] bool NeedSubscribing() const;

private:
    void Remember();

    std::vector<Platform::Subscription> tokens;
    // The driver the tokens were made on, and a weak handle to it when it is
    // an engine object (a new driver at the same address reads as another).
    const Simulation::IMatchDriver* driver = nullptr;
    Platform::Handle<Platform::Object> driverObject;
    bool driverIsObject = false;
};

// The match driver's PlayerId (the local player's side); 0 without a driver.
[[nodiscard]] std::int32_t LocalPlayerId();

// Plays a sound event at full volume from its start; nothing for null.
void PlaySound(Orvex::Audio::AudioEvent* soundEvent);

// Plays or stops an effect; nothing once it is gone.
void PlayEffect(const Platform::Handle<Platform::Graphics::EffectsPlayer>& player);
void StopEffect(const Platform::Handle<Platform::Graphics::EffectsPlayer>& player);

// Shows a number on a text; nothing once it is gone.
void WriteNumber(const Platform::Handle<Platform::TextComponentBase>& text, std::int32_t value);

}  // namespace Corvalis::Match
