/*
 * Turns earned products into reward cards, has one display made for each card and hands both to
 * the animation controller. The set-up overloads funnel into one another: wire message or
 * container to change collection, change collection to cards, cards to the coroutine that does the
 * work. That coroutine writes the window's own fields only after the last display exists, so a
 * set-up that fails earlier leaves the previous displays, callback and click listener in place.
 * Clicks then go to the controller, and the exit runs the stored callback.
 */
#include "match/results/RewardsWindow.h"

#include <utility>

#include "match/results/RewardCardDisplayCreator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Match {

using Orvex::Gacha::RewardCardData;
using Orvex::Gacha::RewardCardProvider;

namespace {

// Cards are given for what was earned outside a purchase: no gem cost.
constexpr std::int64_t NoGemCost = 0;
constexpr const char* WindowDestroyedMessage = "The rewards window was destroyed during its set-up.";

}  // namespace

// A conversion that throws becomes a failed task, so a caller that only awaits the result still
// sees the error.
Platform::Task<void> RewardsWindow::SetupAsync(const WireProductChanges& walletProductChanges,
                                               AnimationFinishCallback onAnimationFinish) {
    Changes changes;
    try {
        changes = AppliedChangesFromWire(walletProductChanges);
    } catch (...) {
        return Platform::Task<void>::FromException(std::current_exception());
    }
    return SetupAsync(std::move(changes), std::move(onAnimationFinish));
}

Platform::Task<void> RewardsWindow::SetupAsync(const ChangeContainer& changes,
                                               AnimationFinishCallback onAnimationFinish) {
    return SetupAsync(changes.GetValues(nullptr, nullptr), std::move(onAnimationFinish));
}

Platform::Task<void> RewardsWindow::SetupAsync(Changes changes, AnimationFinishCallback onAnimationFinish) {
    // A provider failure is the set-up's failed task, as for every later step.
    try {
        std::vector<RewardCardData> cards =
            RewardCardProvider::GetRewardCardsFromProductsEarned(changes, NoGemCost);
        return SetupAsync(std::move(cards), std::move(onAnimationFinish));
    } catch (...) {
        return Platform::Task<void>::FromException(std::current_exception());
    }
}

// A coroutine: its parameters are taken by value, so the cards live in its frame and the loop's
// reference stays valid across each wait. A throw in here ends up in the returned task.
Platform::Task<void> RewardsWindow::SetupAsync(std::vector<RewardCardData> rewardCardData,
                                               AnimationFinishCallback onAnimationFinish) {
    // The window may be destroyed while a display is made: hold it weakly.
    Platform::Handle<RewardsWindow> self(this);
    std::vector<Platform::Handle<Platform::GameObject>> displays;
    displays.reserve(rewardCardData.size());
    for (const RewardCardData& card : rewardCardData) {
        // Looked up again on each pass, because the wait of the previous pass may have outlived
        // the window.
        RewardsWindow* window = self.Get();
        if (window == nullptr) throw Platform::InvalidOperationException(WindowDestroyedMessage);
        Platform::Task<Platform::Handle<Platform::GameObject>> created =
            RewardCardDisplayCreator::CreateDisplay(card, window->cardsHolder.Get());
        displays.push_back(co_await created);
    }
    // Covers the wait for the last display, and an empty card list, for which the loop's own check
    // never runs.
    RewardsWindow* window = self.Get();
    if (window == nullptr) throw Platform::InvalidOperationException(WindowDestroyedMessage);

    // Copied first, since the controller is given the local list by move.
    window->cardDisplays = displays;
    if (IRewardCardEarnedAnimationController* controller = window->animationController.Get()) {
        controller->Initialize(std::move(displays), std::move(rewardCardData));
    }
    window->onAnimationExiting = std::move(onAnimationFinish);
    // One listener, whatever the number of set-ups of this window.
    window->buttonSubscription = {};
    if (Platform::Button* tapButton = window->button.Get()) {
        window->buttonSubscription = tapButton->SubscribeClick([self] {
            if (RewardsWindow* tapped = self.Get()) tapped->OnScreenTap();
        });
    }
}

void RewardsWindow::OnScreenTap() {
    // Without a live controller the tap is dropped.
    if (IRewardCardEarnedAnimationController* controller = animationController.Get()) controller->ScreenTap();
}

Platform::Task<void> RewardsWindow::OnUIExit(bool fromTopOfStack) {
    // Calling an empty std::function would throw, so a window without a callback goes straight to
    // the base exit.
    if (onAnimationExiting) {
        // A copy: the callback may set the window up again.
        AnimationFinishCallback callback = onAnimationExiting;
        callback();
    }
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

}  // namespace Corvalis::Match
