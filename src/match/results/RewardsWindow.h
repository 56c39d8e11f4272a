#pragma once

#include <functional>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "match/results/WalletChangeConversion.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::Match {

// The window that shows earned products as reward cards the player reveals
// by tapping. Each set-up turns its input into cards (the wallet changes
// through the reward-card provider, with a gem cost of 0), creates one card
// display per card under `cardsHolder`, one after another in card order,
// hands displays and cards to the earned-cards animation controller, stores
// its end callback and listens to `button`. A set-up's task completes once
// that is done; it fails, leaving the window without cards, when the
// provider or a display fails (a change whose product the wallet
// configuration lacks among them), and with InvalidOperationException when
// the window is destroyed before its displays exist.
//
// Callers replace the top window of the rewards window's layer with it and
// run one set-up on the new instance before it enters
// (IRewardsWindowEntry). The animation controller closes the window. Main
// thread; the window's objects are held weakly.
class RewardsWindow final : public Orvex::UI::UIFoundationComponent {
public:
    // Run at every exit of the window, latest set-up's; may be empty.
    using AnimationFinishCallback = std::function<void()>;
    using Changes = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>;
    using ChangeContainer = Orvex::Qbx::IProductPropertyContainer<Orvex::Qbx::IProductPropertyValueChange>;

    // Set in the window's template.
    Platform::Handle<IRewardCardEarnedAnimationController> animationController;
    Platform::Handle<Platform::Button> button;  // full screen: its clicks are the player's taps
    Platform::Handle<Platform::GameObject> cardsHolder;

    // The product changes of a wallet wire message, each made an applied
    // change (AppliedChangesFromWire) before the call returns.
    [[nodiscard]] Platform::Task<void> SetupAsync(const WireProductChanges& walletProductChanges,
                                                  AnimationFinishCallback onAnimationFinish);
    // Every value of the container (no filter), read before the call returns.
    [[nodiscard]] Platform::Task<void> SetupAsync(const ChangeContainer& changes,
                                                  AnimationFinishCallback onAnimationFinish);
    [[nodiscard]] Platform::Task<void> SetupAsync(Changes changes, AnimationFinishCallback onAnimationFinish);
    [[nodiscard]] Platform::Task<void> SetupAsync(std::vector<Orvex::Gacha::RewardCardData> rewardCardData,
                                                  AnimationFinishCallback onAnimationFinish);

    // A tap on the full-screen button: passed to the animation controller.
    void OnScreenTap();
    // Runs the stored end callback, when there is one, then the base exit.
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    // The displays of the latest set-up, in card order.
    [[nodiscard]] const std::vector<Platform::Handle<Platform::GameObject>>& CardDisplays() const noexcept {
        return cardDisplays;
    }

private:
    AnimationFinishCallback onAnimationExiting;
    std::vector<Platform::Handle<Platform::GameObject>> cardDisplays;
    Platform::Subscription buttonSubscription;
};

}  // namespace Corvalis::Match
