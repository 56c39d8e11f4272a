#pragma once

#include <memory>

#include "match/results/RewardsSeams.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"

namespace Platform {
class Animator;
class Image;
}  // namespace Platform

namespace Corvalis::Match {

class SpeechBubble;

// The card-pack panel of the match result window: whether the match gave a
// pack (and which), or found every pack slot full. When the card-pack
// feature switch is off at the panel's creation the panel deactivates its
// node for good and its entry does nothing. Main thread; its objects are
// held weakly.
class MatchResultsGachaPanel final : public Platform::Component {
public:
    static constexpr const char* TriggerEnter = "TriggerEnter";
    static constexpr const char* HasPack = "HasPack";
    static constexpr const char* SlotsFull = "SlotsFull";
    static constexpr float SlotsFullBubbleSeconds = 10;

    // Set in the panel's template.
    Platform::Handle<Platform::Image> gachaPackImage;
    Platform::Handle<SpeechBubble> slotsFullSpeechBubble;

    // Stores the match's pack reward (may be null: no pack, as None).
    void Setup(std::shared_ptr<const Orvex::Gacha::GachaMatchReward> gachaMatchReward);
    // Shows the stored reward: "TriggerEnter", then by its type
    // - Awarded: the pack's image (the picture of the pack's visual set),
    //   opaque white; "HasPack" on, "SlotsFull" off;
    // - NoSlotsAvailable: "HasPack" off, "SlotsFull" on;
    // - NotEntitled, None: "HasPack" off.
    // An awarded pack the catalogue does not know, or without a visual set,
    // keeps the image as it is and logs a warning.
    void OnUIEnter();
    // Shows the slots-full bubble for SlotsFullBubbleSeconds; bound by the template.
    void ShowBubble();

    [[nodiscard]] bool IsFeatureActive() const noexcept { return isFeatureActive; }
    [[nodiscard]] Platform::Animator* animator() const noexcept { return animator_.Get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<const Orvex::Gacha::GachaMatchReward> gachaMatchReward;
    Platform::Handle<Platform::Animator> animator_;
    bool isFeatureActive = false;
};

}  // namespace Corvalis::Match
