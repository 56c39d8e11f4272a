/*
 * Connects a card's buttons, scroll position and flip animation to its click event and flip state.
 * Fills and flip requests first pass through ResetTriggers, which clears both triggers and the
 * flipped flag; the flag is set again only by the animation's message. The subscriptions capture
 * the card itself and are therefore dropped in OnDestroy.
 */
#include "ui/widgets/TierCard.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/WorldPosition.h"

namespace Orvex::ZQTierSelector {

// ---- TierCard --------------------------------------------------------------------

void TierCard::Awake() {
    if (Platform::Button* button = frontSideButton.Get()) {
        frontSideClick_ = button->SubscribeClick([this] { onCardClickedEvent_.Raise(); });
    }
}

void TierCard::OnDestroy() { frontSideClick_.Reset(); }

void TierCard::FillCard(const std::shared_ptr<const ITierCardData>& tierCardData) {
    tierCardData_ = tierCardData;
}

void TierCard::UpdateBasedOnPosition(float itemCenterDistFromStart) {
    lastItemCenterDistFromStart_ = itemCenterDistFromStart;
}

// ---- TierCardWithFlipAnimation ---------------------------------------------------

void TierCardWithFlipAnimation::Awake() {
    // The base binds the front button; without this call a tap on the front would raise no event.
    TierCard::Awake();
    if (Platform::Button* button = infoButton.Get()) {
        infoClick_ = button->SubscribeClick([this] { OnFlipButtonClicked(); });
    }
    if (Platform::Button* button = backSideButton.Get()) {
        backSideClick_ = button->SubscribeClick([this] { FlipToFront(); });
    }
}

void TierCardWithFlipAnimation::OnDestroy() {
    infoClick_.Reset();
    backSideClick_.Reset();
    TierCard::OnDestroy();
}

void TierCardWithFlipAnimation::ResetTriggers() {
    // Both triggers are cleared so that a request following the opposite one leaves just its own
    // trigger set.
    if (Platform::Animator* controller = animator.Get()) {
        controller->ResetTrigger(TriggerFlipHash);
        controller->ResetTrigger(TriggerIdleHash);
    }
    isFlipped_ = false;
}

void TierCardWithFlipAnimation::FillCard(const std::shared_ptr<const ITierCardData>& tierCardData) {
    TierCard::FillCard(tierCardData);
    ResetTriggers();
    // Plays the state directly instead of setting a trigger, so a recycled card does not show its
    // previous tier's flip.
    if (Platform::Animator* controller = animator.Get()) controller->Play(IdleStateHash);
}

void TierCardWithFlipAnimation::OnFlipButtonClicked() {
    ResetTriggers();
    if (Platform::Animator* controller = animator.Get()) controller->SetTrigger(TriggerFlipHash);
}

void TierCardWithFlipAnimation::FlipToFront() {
    ResetTriggers();
    if (Platform::Animator* controller = animator.Get()) controller->SetTrigger(TriggerIdleHash);
}

void TierCardWithFlipAnimation::Update() {
    const float x = Platform::WorldPosition(*GetGameObject()).x;
    // The distance is absolute, so leaving on either side counts. With a threshold of 2 and the
    // centre at 5, a card at 7.5 turns back, while one at exactly 7 does not.
    if (std::abs(x - ScrollViewCenter.x) > flipToFrontDistanceThreshold) FlipToFront();
}

bool TierCardWithFlipAnimation::ReceiveMessage(std::string_view method,
                                               const Platform::MessageArgument& argument) {
    if (method == "OnFlipToBackFinished") {
        OnFlipToBackFinished();
        return true;
    }
    return TierCard::ReceiveMessage(method, argument);
}

}  // namespace Orvex::ZQTierSelector
