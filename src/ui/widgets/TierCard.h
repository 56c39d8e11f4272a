#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/util/EventSource.h"
#include "ui/UIEvent.h"

namespace Orvex::ZQTierSelector {

// One card's data (a tier of the game).
class ITierCardData {
public:
    virtual ~ITierCardData() = default;
    // The player level from which the tier is unlocked.
    [[nodiscard]] virtual std::int32_t LevelUnlock() const = 0;
};

// The data asset that gives the carousel its cards. The carousel's
// container injects it (when it is Platform::IInjectable) before it loads.
class TierCardDataLoader : public Platform::Asset {
public:
    // The cards in carousel order, the first at index 0.
    [[nodiscard]] virtual std::vector<std::shared_ptr<const ITierCardData>> LoadTierCardData() = 0;
};

// The view of one card, on the root of the card's object template. A tap of
// its front button raises OnCardClickedEvent. The game's card view derives
// from TierCardWithFlipAnimation.
class TierCard : public Platform::Component {
public:
    // Set in the object template.
    Platform::Handle<Platform::Button> frontSideButton;
    // The carousel's world position, given when the card's holder is made.
    Platform::Vector2 ScrollViewCenter{};

    [[nodiscard]] Orvex::UI::UIEvent<TierCard>& OnCardClickedEvent() noexcept { return onCardClickedEvent_; }
    [[nodiscard]] const std::shared_ptr<const ITierCardData>& TierCardData() const noexcept {
        return tierCardData_;
    }
    // The card's last reported position in the viewport (0 at its start, 1 at its end).
    [[nodiscard]] float LastItemCenterDistFromStart() const noexcept { return lastItemCenterDistFromStart_; }

    // Shows `tierCardData` (stores it in the base).
    virtual void FillCard(const std::shared_ptr<const ITierCardData>& tierCardData);
    // The card's new position (stored in the base).
    virtual void UpdateBasedOnPosition(float itemCenterDistFromStart);

protected:
    TierCard() = default;
    // Binds the front button. Overrides call the base first.
    void Awake() override;
    void OnDestroy() override;

private:
    Orvex::UI::UIEvent<TierCard> onCardClickedEvent_;
    Platform::Subscription frontSideClick_;
    std::shared_ptr<const ITierCardData> tierCardData_;
    float lastItemCenterDistFromStart_ = 0;
};

// A card that flips to show its back (the tier's rules) when its info button
// is tapped and turns to its front when its back button is tapped or when it
// moves away from the middle. The flip is the card animator's: a flip to
// the back sets "triggerFlip" and calls OnFlipToBackFinished (an animation
// event, by name) when the back shows; a turn to the front sets
// "triggerIdle". Every request starts from reset triggers, so IsFlipped is
// true only between the end of a flip to the back and the next request.
class TierCardWithFlipAnimation : public TierCard {
public:
    static constexpr int TriggerFlipHash = Platform::Animator::StringToHash("triggerFlip");
    static constexpr int TriggerIdleHash = Platform::Animator::StringToHash("triggerIdle");
    static constexpr int IdleStateHash = Platform::Animator::StringToHash("TierCard_Idle");

    // Set in the object template.
    Platform::Handle<Platform::Animator> animator;
    Platform::Handle<Platform::Button> infoButton;
    Platform::Handle<Platform::Button> backSideButton;
    float flipToFrontDistanceThreshold = 0;  // world units

    [[nodiscard]] bool IsFlipped() const noexcept { return isFlipped_; }

    // Stores the data, resets the triggers and shows the idle state at once.
    void FillCard(const std::shared_ptr<const ITierCardData>& tierCardData) override;
    // Resets the triggers and starts the flip to the back.
    virtual void OnFlipButtonClicked();
    // Resets the triggers and starts the turn to the front.
    void FlipToFront();
    // The back shows (called by the flip animation).
    void OnFlipToBackFinished() noexcept { isFlipped_ = true; }

protected:
    // Binds the front, info and back buttons.
    void Awake() override;
    void OnDestroy() override;
    // Turns to the front in every frame in which the card's node stands
    // further than flipToFrontDistanceThreshold from the carousel's
    // position (horizontally, by Platform::WorldPosition).
    void Update() override;
    // The animation event "OnFlipToBackFinished".
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    void ResetTriggers();

    Platform::Subscription infoClick_;
    Platform::Subscription backSideClick_;
    bool isFlipped_ = false;
};

}  // namespace Orvex::ZQTierSelector
