/*
 * Fills a tier card from its data and adjusts its look as it moves and as it is locked or
 * unlocked. FillCard sets colours, texts and rules at once, while pictures and the logo arrive
 * later through load callbacks. UpdateBasedOnPosition turns the position into one emphasis value
 * that drives outline, selected panel and scale. The lock flag is shared by the position, lock and
 * logo animation code. PlayUnlockAnimation stores a completion that runs when ReceiveMessage gets
 * the animation's finish message.
 */
#include "windows/match/CorvaTierCard.h"

#include <array>
#include <charconv>
#include <string>

#include "characters/ui/UiCommon.h"
#include "characters/view/TierCardVisual.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizedKey.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "windows/match/CorvaTierCardData.h"
#include "windows/match/CorvaTierCardRulesPanel.h"
#include "windows/match/SelectedPanel.h"
#include "windows/match/TierSelectorSeams.h"
#include "windowscore/LocalizationKeys.h"

namespace Corvalis::UI {

namespace {

using Orvex::Localization::FormatArgument;

using Characters::UI::SetText;

void SetColor(const Platform::Handle<Platform::Image>& handle, const Platform::Graphics::Color& color) {
    if (Platform::Image* image = handle.Get()) image->SetColor(color);
}

// Changes only the alpha and keeps the image's present colour.
void SetAlpha(const Platform::Handle<Platform::Image>& handle, float alpha) {
    if (Platform::Image* image = handle.Get()) {
        Platform::Graphics::Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
}

void SetSize(const Platform::Handle<Platform::Image>& handle, float width, float height) {
    if (Platform::Image* image = handle.Get()) {
        if (auto* rect = image->GetGameObject()->GetComponent<Platform::RectTransform>())
            rect->sizeDelta = {width, height};
    }
}

// The shortest decimal text that reads back as `value`, without exponent.
std::string FloatText(float value) {
    // Even the largest float has only 39 digits before the point, so the text fits and the result
    // needs no error check. 2.5 gives "2.5" and 100 gives "100".
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

// Loads the picture `key` (nothing for an empty key) into every target once it has loaded.
void LoadPicture(const std::string& key, std::vector<Platform::Handle<Platform::Image>> targets) {
    if (key.empty()) return;
    auto handle =
        Orvex::AddressedAssets::ZQAddressedAssets::LoadAssetAsync<Platform::Assets::SpriteAsset>(key);
    // The callback holds its own copies of the handle and the targets, because it may run after
    // this function has returned. Images that are gone by then are skipped.
    handle.Completed([handle, targets](Platform::Assets::AsyncOperationBase& operation) {
        if (operation.Status() == Platform::Assets::AsyncOperationStatus::Succeeded && handle.Result()) {
            for (const auto& target : targets) {
                if (Platform::Image* image = target.Get()) image->SetSprite(handle.Result()->Sprite());
            }
        }
        // Runs after success and failure alike, so each load is matched by one release.
        Orvex::AddressedAssets::ZQAddressedAssets::Release(handle);
    });
}

}  // namespace

void CorvaTierCard::FillCard(
    const std::shared_ptr<const Orvex::ZQTierSelector::ITierCardData>& tierCardData) {
    // The cast gives null for null data and for data of another type; the card, base part
    // included, then stays as it was.
    const auto* data = dynamic_cast<const CorvaTierCardData*>(tierCardData.get());
    if (data == nullptr) return;
    TierCardWithFlipAnimation::FillCard(tierCardData);
    UpdateColors(*data);
    UpdateImages(*data);
    UpdateTexts(*data);
    if (CorvaTierCardRulesPanel* rules = rulesPanel.Get()) rules->FillRulesList(*data);
    // Triggers left from the tier shown before must not fire on the new one. A SetLocked call made
    // just before FillCard can lose its trigger here, so set the lock state afterwards.
    ResetLockTriggers();
    // A completion still waiting from an earlier unlock is dropped without being called.
    onUnlockAnimationFinished_ = nullptr;
}

void CorvaTierCard::UpdateColors(const CorvaTierCardData& data) {
    const Characters::TierCardVisual* visual = data.CorvaTierCardVisual();
    if (visual == nullptr) return;
    if (CorvaTierCardRulesPanel* rules = rulesPanel.Get()) {
        if (Platform::Image* panel = rules->Background()) panel->SetColor(visual->PanelColor());
    }
    SetColor(bottomPattern, visual->BottomPatternColor());
    SetColor(raysGlow, visual->RaysGlow());
    SetColor(raysColored1, visual->Rays());
    // The second ray image gets the same colour at alpha 0, so it has the right tint but starts
    // invisible.
    Platform::Graphics::Color clear = visual->Rays();
    clear.a = 0;
    SetColor(raysColored2, clear);
    SetSize(raysColored1, visual->Width(), visual->Height());
    SetSize(raysColored2, visual->Width(), visual->Height());
    SetColor(lockAdditiveOverlay, visual->LockAdditiveOverlay());
}

void CorvaTierCard::UpdateImages(const CorvaTierCardData& data) {
    const Characters::TierCardVisual* visual = data.CorvaTierCardVisual();
    if (visual == nullptr) return;
    LoadPicture(visual->Background(), {background});
    LoadPicture(visual->BackgroundTop(), {backgroundTop});
    // One load serves both panels, which share the picture.
    LoadPicture(visual->InfoContainer(), {feePanel, rewardPanel});
    if (visual->Icon().empty()) return;
    auto made = Orvex::AddressedAssets::ZQAddressedAssets::InstantiateAsync(visual->Icon(), iconParent.Get(),
                                                                            false, true);
    // A handle instead of a plain pointer, since the card may be destroyed before the logo is
    // made.
    const Platform::Handle<CorvaTierCard> self(this);
    made.Completed([made, self](Platform::Assets::AsyncOperationBase& operation) {
        CorvaTierCard* card = self.Get();
        const bool loaded = operation.Status() == Platform::Assets::AsyncOperationStatus::Succeeded;
        // With the card gone nobody would own the new logo, so it is released here.
        if (card == nullptr) {
            if (loaded && made.Result())
                Orvex::AddressedAssets::ZQAddressedAssets::ReleaseInstance(made.Result().Get());
            return;
        }
        // The old logo goes only when the new request completes, so it stays visible while
        // loading. It goes after a failed load too, which leaves the card without a logo.
        if (Platform::GameObject* previous = card->logo_.Get()) {
            Orvex::AddressedAssets::ZQAddressedAssets::ReleaseInstance(previous);
        }
        card->logo_ = nullptr;
        if (!loaded || !made.Result()) return;
        card->logo_ = made.Result();
        card->iconAnimator = made.Result()->GetComponentInChildren<Platform::Animator>(true);
        // The new logo starts in its off-centre state; the next UpdateBasedOnPosition call sets it
        // to idle if the card is unlocked and in the centre.
        card->UpdateIconAnimation(false);
    });
}

void CorvaTierCard::UpdateTexts(const CorvaTierCardData& data) {
    // A missing tier is allowed: id and fee name become empty and the prize 0.
    const auto& tier = data.TierInfoEntity();
    const std::string id = tier != nullptr ? tier->Id().value_or(std::string()) : std::string();
    SetText(tierName, Orvex::Localization::LocalizationService::GetLocalizedText(id));
    // The entry fee is the name of a wallet transaction, not an amount; the number shown is that
    // transaction's cost in coins.
    const std::string entryFee = tier != nullptr ? tier->EntryFee().value_or(std::string()) : std::string();
    SetText(entryFeeValueText,
            std::to_string(
                TierSelectorServices::Current().Wallet->GetTransactionCostProductAmount("coin", entryFee)));
    SetText(rewardPrizeValueText, FloatText(tier != nullptr ? tier->PrizeDisplayAmount() : 0.0f));
    const std::array<FormatArgument, 1> level{FormatArgument(std::to_string(data.LevelUnlock()))};
    SetText(lockInfoText, LocalizationKeys::TIER_CARD_LEVEL().FormatLocalized(level));
    // A tier without its gameplay row shows no mode text.
    if (const auto& setting = data.GameplayTierSetting()) {
        const std::array<FormatArgument, 2> rules{FormatArgument(std::to_string(setting->SetsToWin())),
                                                  FormatArgument(std::to_string(setting->PointsToWinSet()))};
        SetText(modeDescriptionText, LocalizationKeys::TIER_CARD_FRONT_RULE().FormatLocalized(rules));
    } else {
        SetText(modeDescriptionText, std::string());
    }
}

// Both ends are included: a threshold of 0.4 would accept positions from 0.4 to 0.6, with 0.5 as
// the centre.
bool CorvaTierCard::IsWithinSelectedThreshold(float position) const noexcept {
    return fullySelectedThreshold <= position && position <= 1 - fullySelectedThreshold;
}

void CorvaTierCard::UpdateBasedOnPosition(float position) {
    TierCardWithFlipAnimation::UpdateBasedOnPosition(position);
    const bool inCenter = IsWithinSelectedThreshold(position);
    float emphasis = 0;
    if (inCenter) {
        emphasis = 1;
    } else if (notSelectedThreshold < position && position < 1 - notSelectedThreshold) {
        // This branch is reached only when the selected threshold is the larger one, so the span
        // is above 0. With thresholds 0.2 and 0.4, position 0.3 gives 0.1 / 0.2 = 0.5, and 0.7
        // gives the same from the other side.
        const float span = fullySelectedThreshold - notSelectedThreshold;
        emphasis = position < fullySelectedThreshold ? (position - notSelectedThreshold) / span
                                                     : (1 - position - notSelectedThreshold) / span;
    }
    if (Platform::Button* info = infoButton.Get()) {
        // The info button works only on an unlocked card in the centre, and is written only when
        // its state changes.
        const bool enabled = inCenter && !isLocked_;
        if (info->IsEnabled() != enabled) info->SetEnabled(enabled);
    }
    SetAlpha(whiteOutlineImage, emphasis);
    // A locked card still gets the outline and the scaling; only the selected panel stays hidden.
    if (SelectedPanel* panel = selectedPanel.Get()) panel->SetAlpha(isLocked_ ? 0 : emphasis);
    // Blends from minCardScale at emphasis 0 to full size at 1: with a minimum of 0.8, emphasis
    // 0.5 gives 0.5 + 0.5 * 0.8 = 0.9.
    const float scale = emphasis + (1 - emphasis) * minCardScale;
    GetGameObject()->SetLocalScale({scale, scale, scale});
    UpdateIconAnimation(inCenter);
}

void CorvaTierCard::OnFlipButtonClicked() {
    TierCardWithFlipAnimation::OnFlipButtonClicked();
    Match::PlaySound(Match::AudioEvents::ButtonInEvent());
}

void CorvaTierCard::SetLocked(bool locked) {
    // Set before the logo is updated, because UpdateIconAnimation reads the flag.
    isLocked_ = locked;
    if (Platform::Animator* card = animator.Get())
        card->SetTrigger(locked ? TriggerLockedHash : TriggerUnlockedHash);
    UpdateIconAnimation(false);
}

void CorvaTierCard::PlayUnlockAnimation(std::function<void()> onComplete) {
    // The card counts as unlocked from the start of the animation, so position updates during it
    // may already enable the info button and show the selected panel.
    isLocked_ = false;
    if (Platform::Animator* card = animator.Get()) card->SetTrigger(TriggerUnlockHash);
    // Replaces a completion that is still waiting, without calling it.
    onUnlockAnimationFinished_ = std::move(onComplete);
    Match::PlaySound(Match::AudioEvents::UnlockTierEvent());
}

void CorvaTierCard::OnUnlockAnimationFinished() {
    UpdateIconAnimation(true);
    // Moved out and cleared before the call, so a completion that starts another unlock or refills
    // the card does not have its new state overwritten.
    std::function<void()> completion = std::move(onUnlockAnimationFinished_);
    onUnlockAnimationFinished_ = nullptr;
    if (completion) completion();
}

void CorvaTierCard::UpdateIconAnimation(bool isInCenter) {
    Platform::Animator* logo = iconAnimator.Get();
    if (logo == nullptr) return;
    // The lock outranks the position: a locked logo stays stopped even in the centre, and only an
    // unlocked one there idles.
    logo->Play(isLocked_ ? LogoStopLockedHash : (isInCenter ? LogoIdleUnlockedHash : LogoStopUnlockedHash));
}

void CorvaTierCard::ResetLockTriggers() {
    if (Platform::Animator* card = animator.Get()) {
        card->ResetTrigger(TriggerLockedHash);
        card->ResetTrigger(TriggerUnlockedHash);
        card->ResetTrigger(TriggerUnlockHash);
    }
}

bool CorvaTierCard::ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) {
    // The method is matched by its text, so renaming the function alone does not change which
    // message triggers it. Other messages go to the base class.
    if (method == "OnUnlockAnimationFinished") {
        OnUnlockAnimationFinished();
        return true;
    }
    return TierCardWithFlipAnimation::ReceiveMessage(method, argument);
}

}  // namespace Corvalis::UI
