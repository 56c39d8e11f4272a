/*
 * Switches the free-coins button between its ready face and its countdown face. Control passes
 * through events: the end of the countdown publishes a ready update, the enabled button receives
 * it and shows the ready face, and a successful collection opens the rewards window and puts the
 * badge out. The callbacks of the countdown and the dispatcher hold handles and test them first,
 * so they do nothing once their component is gone.
 */
#include "commerce/ads/FreeCoinsButton.h"

#include <chrono>
#include <limits>
#include <memory>
#include <utility>

#include "commerce/ads/TimedEventsManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/results/RewardsWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"
#include "qbx.proto/qbx.pb.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "ui/widgets/StandardTimer.h"

namespace Corvalis::Ads {

namespace {

namespace FreeCoins = Orvex::Corvalis::Events::FreeCoins;
using Orvex::UI::InGameNotificationType;

// Whole seconds, the unit of the stored moments, so the two can be compared and subtracted
// directly. The cast cuts fractions off: 10.9 seconds count as 10, and a moment is not taken as
// reached too early.
std::int64_t FreeCoinsSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(Platform::WallClock::UtcNow().time_since_epoch())
        .count();
}

template <class T>
void SetShown(const Platform::Handle<T>& face, bool shown) {
    if (T* component = face.Get()) component->GetGameObject()->SetActive(shown);
}

}  // namespace

void SetFreeCoinsBadge(bool notify) {
    auto* manager = Orvex::UI::InGameNotificationManager::Instance();
    if (manager == nullptr) return;
    if (manager->GetNotification(InGameNotificationType::FreeCoinsNotification) == nullptr) {
        Platform::Log::Warning("The badge tree has no free-coins badge.");
        return;
    }
    manager->SetNotify(InGameNotificationType::FreeCoinsNotification, notify);
}

// ---- FreeCoinsButtonAvailable ---------------------------------------------------------

void FreeCoinsButtonAvailable::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<TimedEventsManager>(), container.TryResolve<Match::IRewardsWindowEntry>());
}

void FreeCoinsButtonAvailable::Construct(TimedEventsManager* timedEventsManager,
                                         Match::IRewardsWindowEntry* rewardsWindow) {
    timedEventsManager_ = timedEventsManager;
    rewardsWindow_ = rewardsWindow;
}

void FreeCoinsButtonAvailable::OpenFreeCoinsPopup() {
    if (timedEventsManager_ == nullptr) {
        Platform::Log::Warning("The free coins cannot be collected: no timed-events manager is bound.");
        return;
    }
    // Copied to a local so that the callback captures the entry and not `this`: the answer may
    // arrive after the face is gone, while the entry outlives it.
    Match::IRewardsWindowEntry* rewardsWindow = rewardsWindow_;
    auto onSuccess = [rewardsWindow](const TimedEventsManager::ActivateTimedEventResponse& response) {
        // Comes before the parsing, so the currency displays refresh even when the wallet bytes
        // cannot be read and no window opens.
        Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
        qbx::proto::FromServer wallet;
        if (!wallet.ParseFromString(response.success().qbx_opaque_data())) {
            Platform::Log::Error("The free coins' wallet bytes do not hold a wallet message.");
        } else if (rewardsWindow != nullptr) {
            // The setup callback holds its own copy of the pointer, which keeps the changes object
            // alive if the callback runs after this handler has returned.
            auto changes =
                std::make_shared<Match::WireProductChanges>(wallet.wallet_update().wallet_product_changes());
            // A failure reaches the unobserved-task handler.
            static_cast<void>(rewardsWindow->ReplaceTopAsyncWithParameters(
                [changes](Match::RewardsWindow* window) { return window->SetupAsync(*changes, nullptr); }));
        }
        // Reached on each success, also when the bytes were unreadable or no rewards window is
        // bound, because the coins are collected either way.
        SetFreeCoinsBadge(false);
    };
    static_cast<void>(timedEventsManager_->TriggerTimedEvent(TimedEventsManager::freeCoinsTimedEventId,
                                                             std::move(onSuccess)));
}

// ---- FreeCoinsButtonUnavailable -------------------------------------------------------

void FreeCoinsButtonUnavailable::InitTimer(std::int64_t timestamp) {
    Orvex::UI::StandardTimer* countdown = timer.Get();
    if (countdown != nullptr) countdown->GetGameObject()->SetActive(timestamp >= 0);
    if (timestamp < 0) {
        // No moment known: the hidden countdown never ends (and a timer on a
        // hidden node cannot run a countdown anyway).
        timestampToCollect = std::numeric_limits<std::int64_t>::max();
        if (countdown != nullptr) countdown->Cancel();
        return;
    }
    // Stored before the timer is tested, so TimestampToCollect answers even on a face without a
    // timer.
    timestampToCollect = timestamp;
    if (countdown == nullptr) return;
    Platform::Handle<FreeCoinsButtonUnavailable> self(this);
    // A moment of 1000 at second 940 starts a countdown of 60. The subtraction is done in 64-bit
    // integers and only the difference becomes a float: near today's Unix time neighbouring floats
    // lie 128 seconds apart.
    countdown->StartTimer(static_cast<float>(timestamp - FreeCoinsSecondsNow()), [self] {
        if (FreeCoinsButtonUnavailable* face = self.Get()) face->OnTimerEnded();
    });
}

void FreeCoinsButtonUnavailable::OnTimerEnded() {
    // The face does not switch itself; an enabled FreeCoinsButton does so on this event.
    Orvex::Core::GlobalEventDispatcher::Publish(
        FreeCoins::OnFreeCoinsUpdateEvent(FreeCoins::FreeCoinsUpdateType::ReadyToCollect));
}

// ---- FreeCoinsButton ------------------------------------------------------------------

void FreeCoinsButton::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<TimedEventsManager>());
}

void FreeCoinsButton::Construct(TimedEventsManager* manager) {
    timedEventsManager = manager;
    // False does not mean unavailable here: it asks for the stored moment to be read, and the
    // ready face may still be the result.
    UpdateFreeCoinsDisplay(false);
}

void FreeCoinsButton::UpdateFreeCoinsDisplay(bool isAvailable) {
    bool available = isAvailable;
    if (!isAvailable) {
        timestampToCollect =
            timedEventsManager != nullptr
                ? timedEventsManager->GetNextEventTimestamp(TimedEventsManager::freeCoinsTimedEventId)
                : -1;
        // With a stored moment of 1000, second 999 gives the resting face and second 1000 the
        // ready one. The test for a negative value is needed because the current time is also past
        // -1, which would otherwise count as ready.
        available = timestampToCollect >= 0 && FreeCoinsSecondsNow() >= timestampToCollect;
    }
    // The faces are switched before InitTimer below, since a countdown cannot run on a hidden
    // node.
    SetShown(freeCoinsAvailable, available);
    SetShown(freeCoinsUnavailable, !available);
    if (available) {
        SetFreeCoinsBadge(true);
    } else if (FreeCoinsButtonUnavailable* face = freeCoinsUnavailable.Get()) {
        face->InitTimer(timestampToCollect);
    }
}

void FreeCoinsButton::OnEnable() {
    Platform::Handle<FreeCoinsButton> self(this);
    updates_ = Orvex::Core::GlobalEventDispatcher::Subscribe<FreeCoins::OnFreeCoinsUpdateEvent>(
        [self](const FreeCoins::OnFreeCoinsUpdateEvent& event) {
            FreeCoinsButton* button = self.Get();
            if (button == nullptr) return;
            // The ready update also lights the badge (UpdateFreeCoinsDisplay does).
            button->UpdateFreeCoinsDisplay(event.updateType ==
                                           FreeCoins::FreeCoinsUpdateType::ReadyToCollect);
        });
}

// Replacing the subscription with an empty one ends it, so a disabled button does not react;
// OnEnable makes a new one.
void FreeCoinsButton::OnDisable() { updates_ = {}; }

}  // namespace Corvalis::Ads
