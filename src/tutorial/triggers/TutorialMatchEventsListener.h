#pragma once

#include <cstdint>
#include <vector>

#include "match/hud/HudSupport.h"
#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Orvex::Corvalis::Events {
namespace Gacha {
struct SlotUpdate;
}
namespace Windows {
struct OnWindowEnter;
}
}  // namespace Orvex::Corvalis::Events

// The tutorial's triggers: game events turned into attempts to start a due
// tutorial, the running tutorial cancelled at every match end and at every
// reconnect (which tears its scenes and windows down), the funnel
// steps of the first matches reported to the game's analytics, and the
// record of the local player's first in-match consumable. The component
// listens on the global event bus from its creation to its destruction, and
// on the match's own event queue from a match's start to its end. It acts
// on the tutorial manager (the persistent singleton) and reads the local
// profile through the tutorial's service container. Main thread.
namespace Corvalis::Tutorial {

class TutorialMatchEventsListener final : public Platform::Component {
public:
    // The user setting recording that the local player has used a
    // consumable (an integer; not 0 means yes). Saved locally only.
    static constexpr const char* UsedConsumableSetting = "has_used_consumables";
    // The funnel steps of the first matches.
    static constexpr const char* FirstMatchStartStep = "05_first_match_start";
    static constexpr const char* FirstMatchEndsStep = "10_first_match_ends";
    static constexpr const char* SecondMatchStartsStep = "11_second_match_starts";

    // The class-wide cache of the setting: set by the first consumable of
    // the local player, or loaded from the setting at a match start. It
    // lasts for the application run; the setting is the durable record.
    [[nodiscard]] static bool UsedConsumable() noexcept { return UsedConsumableFlag(); }
    // Forgets the cache, as a new application run would (tests).
    static void ResetUsedConsumable() noexcept { UsedConsumableFlag() = false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool& UsedConsumableFlag() noexcept {
        static bool usedConsumable = false;
        return usedConsumable;
    }

    void OnMatchStarted();
    void OnMatchEnded();
    void OnReconnect();
    void OnWindowEnter(const Orvex::Corvalis::Events::Windows::OnWindowEnter& event);
    void OnSlotUpdate(const Orvex::Corvalis::Events::Gacha::SlotUpdate& event);
    void OnLocalPlayerChanged(std::int32_t playerId);
    void OnConsumableUsed(std::int32_t playerId);
    static void TryStartTutorial();

    std::vector<Platform::Subscription> globalEvents_;
    Match::MatchEventTokens matchEvents_;
};

}  // namespace Corvalis::Tutorial
