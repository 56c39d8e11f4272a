/*
 * Fills a reward card's view from a record and drives its animations. DisplayRecord writes the
 * title, pictures and amount at once but leaves the tags to a callback on the card animator, so
 * they appear when that callback runs. PlayDuplicate works in the same way: it fires the trigger,
 * and a second callback later rewrites the card with the refund and starts the coins. Both
 * callbacks carry their own copy of the record.
 */
#include "rewards/rewardcards/RewardCardDisplay.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "core/audio/AudioEvent.h"
#include "core/events/EventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "match/results/FlyingReward.h"
#include "match/view/AudioEvents.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Orvex::Corvalis::RewardCard {

namespace {

// The hashes are constants worked out at compile time, so the Play methods pass an int and compare
// no strings.
constexpr int PlayHash = Platform::Animator::StringToHash(RewardCardDisplayBase::PlayTrigger);
constexpr int DuplicateHash = Platform::Animator::StringToHash(RewardCardDisplayBase::DuplicateTrigger);
constexpr int PlayFreeCardHash = Platform::Animator::StringToHash(RewardCardDisplayBase::PlayFreeCardTrigger);

// The sizes are compared first because std::equal takes no end for `other` and would read past a
// shorter string. The casts to unsigned char are needed since std::tolower is undefined for
// negative char values.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string other = b;
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty key gives a null sprite, so UpdateBackground then clears the picture instead of leaving
// the old one.
Platform::SpritePtr SpriteOf(const std::string& key) {
    return key.empty() ? nullptr : std::make_shared<const Platform::Sprite>(key);
}

}  // namespace

::Corvalis::Match::FlyingRewardBehaviour* RewardCardDisplayBase::FlyingCoinsRefund() const noexcept {
    return flyingCoinsRefund.Get();
}

Platform::Button* RewardCardDisplayBase::CardButton() const noexcept { return cardButton.Get(); }

// The suffix goes on the text as given, with its case kept: "Coin" with 5 looks up "Coin_plural",
// with 1 "Coin". An amount of 0 also takes the plural, and other names never do.
std::string RewardCardDisplayBase::GetLocalizedEntry(const std::string& text, std::int32_t amount) {
    const bool plural = (EqualsIgnoringCase(text, "coin") || EqualsIgnoringCase(text, "gem")) && amount != 1;
    return Localization::LocalizationService::GetLocalizedText(plural ? text + PluralSuffix : text);
}

void RewardCardDisplayBase::DisplayRecord(const RewardCard::RewardCardData& rewardData) {
    // The qualified name runs the base version itself. A plain Display call would dispatch to the
    // derived override, which calls DisplayRecord again without end.
    Orvex::Gacha::RewardCardDisplay::Display(rewardData);
    rewardCardData = rewardData;
    UpdateCardName(rewardData);
    UpdateCardVisuals(rewardData);
    UpdateCardAmount(rewardData);
    if (RewardCardAnimator* cardAnimator = rewardCardAnimator.Get()) {
        // The animator may outlive the card: the callback holds it weakly.
        const Platform::Handle<RewardCardDisplayBase> self(this);
        // The record is copied into the callback because the caller's object may be gone by then:
        // RewardCardDisplay<T>::Display can pass a local one.
        cardAnimator->SetShowTagsCallback([self, record = rewardData] {
            if (RewardCardDisplayBase* display = self.Get()) display->OnShowTags(record);
        });
    }
}

void RewardCardDisplayBase::OnShowTags(const RewardCard::RewardCardData& rewardData) {
    if (RewardCardTags* tags = rewardCardTags.Get()) tags->ShowTagsForRewardCard(rewardData);
}

void RewardCardDisplayBase::UpdateCardName(const RewardCard::RewardCardData& rewardData) {
    if (Platform::TextComponentBase* text = packNameText.Get()) {
        text->SetText(GetLocalizedEntry(rewardData.ProductName, rewardData.Amount));
    }
}

void RewardCardDisplayBase::UpdateCardVisuals(const RewardCard::RewardCardData& rewardData) {
    UpdateBackground(rewardData);
    if (Platform::Image* icon = iconImage.Get()) {
        icon->SetSprite(rewardData.Icon);
        // The rotation is written on each display, so a view reused after a turned picture does
        // not keep that turn.
        icon->GetGameObject()->SetLocalRotation(rewardData.IconRotation);
    }
}

void RewardCardDisplayBase::UpdateBackground(const RewardCard::RewardCardData& rewardData) {
    const ::Corvalis::Characters::RewardCardRarity* rarity = rewardData.RewardCardRarity.Get();
    // Without a rarity the background and footer keep the sprites they had.
    if (rarity == nullptr) return;
    if (Platform::Image* background = cardBackgroundImage.Get()) background->SetSprite(SpriteOf(rarity->CardBackground));
    if (Platform::Image* footer = cardFooterImage.Get()) footer->SetSprite(SpriteOf(rarity->CardBottom));
}

void RewardCardDisplayBase::UpdateCardAmount(const RewardCard::RewardCardData& rewardData) {
    if (Platform::TextComponentBase* text = amountText.Get()) {
        text->SetText(rewardData.AmountPrefix + std::to_string(rewardData.Amount));
    }
}

namespace {

// Gives null both when the card animator is gone and when it has no animator, so callers need a
// single check.
Platform::Animator* AnimatorOf(const Platform::Handle<RewardCardAnimator>& cardAnimator) {
    RewardCardAnimator* animator = cardAnimator.Get();
    return animator != nullptr ? animator->Animator() : nullptr;
}

}  // namespace

void RewardCardDisplayBase::PlayIntro() {
    // The object is activated before the trigger is set, so the trigger goes to an animator that
    // is switched on.
    Show();
    if (Platform::Animator* animator = AnimatorOf(rewardCardAnimator)) animator->SetTrigger(PlayHash);
}

void RewardCardDisplayBase::PlayExtraCardIntro() {
    Show();
    if (Platform::Animator* animator = AnimatorOf(rewardCardAnimator)) animator->SetTrigger(PlayFreeCardHash);
}

// Unlike the two intros this does not call Show, so a card hidden by Hide stays hidden.
void RewardCardDisplayBase::PlayDuplicateAnimation() {
    if (Platform::Animator* animator = AnimatorOf(rewardCardAnimator)) animator->SetTrigger(DuplicateHash);
}

void RewardCardDisplayBase::PlayDuplicate(const RewardCard::RewardCardData& refundData) {
    PlayDuplicateAnimation();
    if (RewardCardAnimator* cardAnimator = rewardCardAnimator.Get()) {
        const Platform::Handle<RewardCardDisplayBase> self(this);
        // The refund is copied for the same reason as in DisplayRecord. The card is looked up only
        // when the callback runs, and if it has been destroyed nothing happens.
        cardAnimator->SetDuplicateRefreshCallback([self, refund = refundData] {
            RewardCardDisplayBase* display = self.Get();
            if (display == nullptr) return;
            if (RewardCardTags* tags = display->rewardCardTags.Get()) tags->SetDuplicateTagActive(false);
            display->RefreshDuplicateCard(refund);
        });
    }
}

void RewardCardDisplayBase::PlayRefreshReward(const RewardCard::RewardCardData& rewardData) {
    PlayDuplicate(rewardData);
}

// Only the view changes: the stored record stays, so RewardCardData() still returns the one given
// to DisplayRecord.
void RewardCardDisplayBase::RefreshDuplicateCard(const RewardCard::RewardCardData& refundData) {
    UpdateCardName(refundData);
    UpdateBackground(refundData);
    if (Platform::Image* icon = iconImage.Get()) icon->SetSprite(refundData.Icon);
    UpdateCardAmount(refundData);
    // Captures nothing, so it can still run if the card is destroyed while the coins are in
    // flight.
    auto landed = [] {
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish("currency_updater", Orvex::Core::ObjectArray{});
        if (Orvex::Audio::AudioEvent* coins = ::Corvalis::Match::AudioEvents::coinscollectEvent()) {
            static_cast<void>(coins->Trigger(1, 0));
        }
    };
    if (::Corvalis::Match::FlyingRewardBehaviour* flying = flyingCoinsRefund.Get()) {
        flying->StartAnimation(landed);
    } else {
        landed();
    }
}

void RewardCardDisplayBase::Show() {
    if (Platform::Animator* animator = AnimatorOf(rewardCardAnimator)) animator->GetGameObject()->SetActive(true);
}

void RewardCardDisplayBase::Hide() {
    if (Platform::Animator* animator = AnimatorOf(rewardCardAnimator)) animator->GetGameObject()->SetActive(false);
}

void RewardCardDisplayBase::ShowIcon() {
    if (Platform::Image* icon = iconImage.Get()) icon->SetColor({1, 1, 1, 1});
}

// Only the alpha drops to 0: the image object stays active and keeps its sprite, so ShowIcon
// brings back the same picture.
void RewardCardDisplayBase::HideIcon() {
    if (Platform::Image* icon = iconImage.Get()) icon->SetColor({1, 1, 1, 0});
}

}  // namespace Orvex::Corvalis::RewardCard
