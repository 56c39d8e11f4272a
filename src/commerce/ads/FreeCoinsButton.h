#pragma once

#include <cstdint>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Match {
class IRewardsWindowEntry;
}
namespace Orvex::UI {
class StandardTimer;
}

namespace Corvalis::Ads {

class TimedEventsManager;

// The ready face of the main menu's free-coins button. Its button (bound in
// the window template) activates "free_coins"; a success refreshes the
// currency displays ("currency_updater"), replaces the top window with the
// rewards window set up with the wallet changes the answer carries, and
// switches the free-coins badge off. The manager and the rewards window
// entry come from the container and outlive the face. Main thread.
class FreeCoinsButtonAvailable final : public Platform::Component, public Platform::IInjectable {
public:
    void Inject(Platform::DiContainer& container) override;
    void Construct(TimedEventsManager* timedEventsManager, Match::IRewardsWindowEntry* rewardsWindow);

    // Not awaited; nothing without a manager.
    void OpenFreeCoinsPopup();

private:
    TimedEventsManager* timedEventsManager_ = nullptr;
    Match::IRewardsWindowEntry* rewardsWindow_ = nullptr;
};

// The resting face: a countdown to the next activation (Unix seconds of the
// calendar clock). Its end publishes FreeCoins.OnFreeCoinsUpdateEvent
// (ReadyToCollect). Main thread.
class FreeCoinsButtonUnavailable final : public Platform::Component {
public:
    // Set in the template; held weakly.
    Platform::Handle<Orvex::UI::StandardTimer> timer;

    // Shows the countdown to `timestampToCollect`; a negative moment (none
    // known) hides the countdown and never ends.
    void InitTimer(std::int64_t timestampToCollect);
    void OnTimerEnded();

    [[nodiscard]] std::int64_t TimestampToCollect() const noexcept { return timestampToCollect; }

private:
    std::int64_t timestampToCollect = 0;
};

// The free-coins button of the main menu: shows its ready face when
// "free_coins" may be activated now and its resting face with the countdown
// otherwise, and lights the free-coins badge when ready. After injection the
// display is updated; while enabled it follows
// FreeCoins.OnFreeCoinsUpdateEvent (Update and Collected: read the stored
// moment again; ReadyToCollect: ready). Until a moment is known the resting
// face shows without countdown. The manager outlives the button. Main thread.
class FreeCoinsButton final : public Platform::Component, public Platform::IInjectable {
public:
    // Set in the template; held weakly.
    Platform::Handle<FreeCoinsButtonAvailable> freeCoinsAvailable;
    Platform::Handle<FreeCoinsButtonUnavailable> freeCoinsUnavailable;

    void Inject(Platform::DiContainer& container) override;
    void Construct(TimedEventsManager* timedEventsManager);
    // `isAvailable` true shows the ready face whatever the stored moment.
    void UpdateFreeCoinsDisplay(bool isAvailable);

    [[nodiscard]] std::int64_t TimestampToCollect() const noexcept { return timestampToCollect; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TimedEventsManager* timedEventsManager = nullptr;
    std::int64_t timestampToCollect = -1;
    Platform::Subscription updates_;
};

// Switches the free-coins badge of the game's badge manager; nothing (with a
// warning) when the manager or its free-coins node is missing.
void SetFreeCoinsBadge(bool notify);

}  // namespace Corvalis::Ads
