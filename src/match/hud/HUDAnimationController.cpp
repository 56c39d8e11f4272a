/*
 * Runs the reward sequence of the results screen, driven by messages that name the method to call.
 * Each flight plays its start sounds, looks up its reward item and hands a landing callback to the
 * flying behaviour. The experience landing also updates the profile and reveals the plus buttons
 * that OnEnable hid. Flags read from the results window keep a sequence from playing again.
 */
#include "match/hud/HUDAnimationController.h"

#include "match/hud/HudSeams.h"
#include "match/hud/HudSupport.h"
#include "match/results/FlyingReward.h"
#include "match/results/FlyingRewardsAnimator.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

namespace Corvalis::Match {

void HUDAnimationController::OnEnable() {
    // Hidden until UpdateLevelHUD shows them. Once the experience animations have played, the
    // buttons are left as they are.
    if (matchResultWindow == nullptr || !matchResultWindow->HasPlayedXPAnimations()) ShowPlusButtons(false);
}

void HUDAnimationController::ShowPlusButtons(bool shown) {
    if (auto* button = plusGemsButton.Get()) button->GetGameObject()->SetActive(shown);
    if (auto* button = plusCoinsButton.Get()) button->GetGameObject()->SetActive(shown);
}

void HUDAnimationController::StartCurrencyAnimation() {
    if (matchResultWindow != nullptr && matchResultWindow->HasPlayedCurrencyAnimations()) return;
    PlaySound(AudioEvents::coinspopupEvent());
    PlaySound(AudioEvents::coinsflyingEvent());
    // Captures nothing, so it does not depend on this component still existing when the coin
    // lands.
    auto landed = [] {
        FlyingRewardsAnimator::UpdateCurrencyHud();
        PlaySound(AudioEvents::coinscollectEvent());
    };
    FlyingRewardBehaviour* behaviour = currencyAnimation.Get();
    const FlyingRewardCollectionItem* coin = FlyingRewardsCollection::GetRewardById("coin");
    // With no behaviour or no reward item there is no flight, so the landing runs immediately and
    // the counter still updates.
    if (behaviour == nullptr || coin == nullptr) {
        landed();
        return;
    }
    behaviour->Setup(*coin);
    behaviour->StartAnimation(landed);
}

void HUDAnimationController::OnPanelEnterAnimationFinished() {
    // A missing window counts as a loss, so the experience flight starts here.
    if (matchResultWindow == nullptr || !matchResultWindow->IsLocalPlayerWinner()) StartXpAnimation();
}

void HUDAnimationController::StartXpAnimation() {
    if (matchResultWindow != nullptr && matchResultWindow->HasPlayedXPAnimations()) {
        if (characterProfile != nullptr) characterProfile->UpdateMiniProfile(true);
        return;
    }
    PlaySound(AudioEvents::xpflyingEvent());
    Platform::Handle<HUDAnimationController> self(this);
    // The flight may outlast this component: the level update is then skipped, but the collect
    // sound still plays.
    auto landed = [self] {
        if (HUDAnimationController* controller = self.Get()) controller->UpdateLevelHUD();
        PlaySound(AudioEvents::xpcollectEvent());
    };
    FlyingRewardBehaviour* behaviour = xpAnimation.Get();
    const FlyingRewardCollectionItem* xp = FlyingRewardsCollection::GetRewardById("xp");
    // The same fallback as for coins. Here it also matters for the plus buttons, which would
    // otherwise stay hidden.
    if (behaviour == nullptr || xp == nullptr) {
        landed();
        return;
    }
    behaviour->Setup(*xp);
    behaviour->StartAnimation(landed);
}

void HUDAnimationController::UpdateLevelHUD() {
    // Passing false asks for the animated refresh, unlike the instant one used when the experience
    // was already shown.
    if (characterProfile != nullptr) characterProfile->UpdateMiniProfile(false);
    ShowPlusButtons(true);
}

void HUDAnimationController::OnPanelCoinsWidgetStartAnimation() {
    PlaySound(AudioEvents::matchendreward1Event());
}

void HUDAnimationController::OnPanelXPWidgetStartAnimation() {
    PlaySound(AudioEvents::matchendreward2Event());
}

void HUDAnimationController::onPackAppearAnimationStarting() { PlaySound(AudioEvents::matchendpackEvent()); }

// Matching is exact and case-sensitive, so a renamed method needs its string changed here and in
// the animations that send it. An unknown name returns false.
bool HUDAnimationController::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method == "StartCurrencyAnimation") {
        StartCurrencyAnimation();
    } else if (method == "OnPanelEnterAnimationFinished") {
        OnPanelEnterAnimationFinished();
    } else if (method == "StartXpAnimation") {
        StartXpAnimation();
    } else if (method == "UpdateLevelHUD") {
        UpdateLevelHUD();
    } else if (method == "OnPanelCoinsWidgetStartAnimation") {
        OnPanelCoinsWidgetStartAnimation();
    } else if (method == "OnPanelXPWidgetStartAnimation") {
        OnPanelXPWidgetStartAnimation();
    } else if (method == "onPackAppearAnimationStarting") {
        onPackAppearAnimationStarting();
    } else {
        return false;
    }
    return true;
}

}  // namespace Corvalis::Match
