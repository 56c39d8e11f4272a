#pragma once

#include <string>
#include <type_traits>

#include "match/results/RewardsSeams.h"
#include "platform/engine/Object.h"
#include "rewards/rewardcards/RewardCardTags.h"

namespace Corvalis::Match {
class FlyingRewardBehaviour;
}
namespace Platform {
class Button;
class GameObject;
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Orvex::Corvalis::RewardCard {

// What every reward-card view does, whatever its record type: the texts,
// pictures, animation triggers and the duplicate-to-coins sequence. A card
// view is a RewardCardDisplay<T>; this base is not used by itself. The
// editor sets the references, held weakly; a reference left unset is
// skipped. Main thread.
class RewardCardDisplayBase : public Orvex::Gacha::RewardCardDisplay {
public:
    // The animation triggers, hashed once per process.
    static constexpr const char* PlayTrigger = "Play";
    static constexpr const char* DuplicateTrigger = "Duplicate";
    static constexpr const char* PlayFreeCardTrigger = "Play_FreeCard";
    // Appended to "coin" and "gem" for amounts other than 1.
    static constexpr const char* PluralSuffix = "_plural";

    Platform::Handle<Platform::TextComponentBase> amountText;
    Platform::Handle<Platform::Image> cardBackgroundImage;
    Platform::Handle<Platform::Image> cardFooterImage;
    // Shows the card's title.
    Platform::Handle<Platform::TextComponentBase> packNameText;
    Platform::Handle<RewardCardTags> rewardCardTags;
    Platform::Handle<RewardCardAnimator> rewardCardAnimator;
    Platform::Handle<::Corvalis::Match::FlyingRewardBehaviour> flyingCoinsRefund;
    Platform::Handle<Platform::Image> iconImage;
    Platform::Handle<Platform::Button> cardButton;

    [[nodiscard]] ::Corvalis::Match::FlyingRewardBehaviour* FlyingCoinsRefund() const noexcept;
    [[nodiscard]] Platform::Button* CardButton() const noexcept;
    // The last record displayed.
    [[nodiscard]] const RewardCard::RewardCardData& RewardCardData() const noexcept { return rewardCardData; }
    // Set by the extra-card controller.
    [[nodiscard]] bool IsExtraCard() const noexcept { return isExtraCard; }
    void SetIsExtraCard(bool value) noexcept { isExtraCard = value; }

    // The localized text of `text`, or of `text` + PluralSuffix when `text`
    // is "coin" or "gem" (ignoring case) and `amount` is not 1.
    [[nodiscard]] static std::string GetLocalizedEntry(const std::string& text, std::int32_t amount);

    void OnShowTags(const RewardCard::RewardCardData& rewardData);
    void UpdateCardName(const RewardCard::RewardCardData& rewardData);
    void UpdateCardVisuals(const RewardCard::RewardCardData& rewardData);
    void UpdateBackground(const RewardCard::RewardCardData& rewardData);
    // AmountPrefix then Amount ("x3", "+250").
    void UpdateCardAmount(const RewardCard::RewardCardData& rewardData);

    // Activates the animator's object and fires "Play".
    void PlayIntro();
    // Activates the animator's object and fires "Play_FreeCard".
    void PlayExtraCardIntro();
    // Fires "Duplicate".
    void PlayDuplicateAnimation();
    // PlayDuplicateAnimation; at the animation's refresh moment the duplicate
    // tag hides and the card becomes `refundData` (RefreshDuplicateCard).
    void PlayDuplicate(const RewardCard::RewardCardData& refundData);
    // The same as PlayDuplicate with `rewardData`.
    void PlayRefreshReward(const RewardCard::RewardCardData& rewardData);
    // Name, background, icon picture and amount of `refundData`, then the
    // refund's coins fly; when they land "currency_updater" is published
    // with no arguments on the string-keyed bus and the coins sound plays.
    // Without a flying-coins component that happens at once.
    void RefreshDuplicateCard(const RewardCard::RewardCardData& refundData);
    // Activate / deactivate the animator's object.
    void Show();
    void Hide();
    // The icon's tint: white with alpha 1 / alpha 0.
    void ShowIcon();
    void HideIcon();

protected:
    RewardCardDisplayBase() = default;
    // What Display does for every record type: keeps the record for the
    // seam's Shown(), stores it, updates name, visuals and amount and points
    // the animator's show-tags callback at OnShowTags with the record.
    void DisplayRecord(const RewardCard::RewardCardData& rewardData);

private:
    RewardCard::RewardCardData rewardCardData;
    bool isExtraCard = false;
};

// The generic card view over the record type T (RewardCardData or a
// subclass). For a subclass, the seam's Display(const RewardCardData&)
// shows a plain record through Display(const T&) with T's own fields at
// their defaults.
template <class T>
class RewardCardDisplay : public RewardCardDisplayBase {
    static_assert(std::is_base_of_v<RewardCard::RewardCardData, T>, "T must be a RewardCardData");

public:
    virtual void Display(const T& rewardData) { DisplayRecord(rewardData); }
    void Display(const RewardCard::RewardCardData& card) override {
        T record;
        static_cast<RewardCard::RewardCardData&>(record) = card;
        Display(record);
    }

protected:
    RewardCardDisplay() = default;
};

template <>
class RewardCardDisplay<RewardCard::RewardCardData> : public RewardCardDisplayBase {
public:
    void Display(const RewardCard::RewardCardData& rewardData) override { DisplayRecord(rewardData); }

protected:
    RewardCardDisplay() = default;
};

// The plain card view: the rewards window's card and the profile's reward card.
class RewardCardSpriteDisplay final : public RewardCardDisplay<RewardCard::RewardCardData> {
public:
    RewardCardSpriteDisplay() = default;
};

}  // namespace Orvex::Corvalis::RewardCard
