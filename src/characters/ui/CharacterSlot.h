#pragma once

#include <optional>
#include <string>

#include "characters/CollectionTypes.h"
#include "characters/ui/CardsBar.h"
#include "characters/ui/UiCommon.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Characters {
class CharacterSlotNotificationController;
}

namespace Corvalis::Characters::UI {

class CharacterSlot;

// One collection slot of the grid, also the tab cards of the characters
// window's overview: picture, name, rarity colours, level bar, lock state,
// selection frame, equipped mark and new-item badge. Main thread only.
class CharacterSlot final : public Platform::Component {
public:
    static constexpr int UnlockAnimationHash = Platform::Animator::StringToHash("CharacterCard_Unlock_Entry");
    static constexpr int UnlockedAnimationHash =
        Platform::Animator::StringToHash("CharacterCard_Unlock_Unlocked");
    static constexpr int LockedAnimationHash = Platform::Animator::StringToHash("Locked");

    // Set in the scene.
    ImageHandle background;
    ImageHandle nameTagBackground;
    ImageHandle bottomInfoContainer;
    Platform::Handle<Platform::Button> button;
    ImageHandle icon;
    NodeHandle outerFrameNode;
    Platform::Handle<Platform::Animator> unlockAnimator;
    Platform::Handle<Platform::AnimationSequence> clickAnimationSequencer;
    Platform::Handle<LevelBar> levelBar;
    NodeHandle equippedNotificationIcon;
    NodeHandle gachaLockedOverlay;
    TextHandle itemName;

    // Raised by a tap with the slot's item id and the slot.
    Platform::EventSource<const std::string&, CharacterSlot&> OnCharacterSlotClickedEvent;

    // Name, picture, icon rotation, lock state, level bar, rarity colours, badge.
    void SetupForTabCard(const SlotInfo& slotInfo);
    // The tab card's set-up, then the frame hidden and the equipped mark as
    // the slot info's selection.
    void SetupForDefaultCard(const SlotInfo& slotInfo);
    // The frame follows isSelected; selecting plays the click sequence, and
    // with isInstant completes it at once.
    void SetSelected(bool isSelected, bool isInstant);
    void SetEquipped(bool equipped);
    void SetIcon(Platform::SpritePtr picture);
    // The item's first-time unlock counts as seen; lock state and level bar again.
    void KillUnlockAnimation();
    void TransitionToLocked();
    void TransitionToUnlocked();
    // Plays the unlock entry unless the slot's item is the selected one.
    void StartUnlockingTransitionIfNotSelected();
    // A tap: raises the click event, then selects itself with the animated
    // click and marks its item's badge seen.
    void HandleSlotClicked();

    // The item id of the slot; empty before any set-up.
    [[nodiscard]] const std::string& ProductID() const noexcept;
    [[nodiscard]] const std::optional<SlotInfo>& GetSlotInfo() const noexcept { return slotInfo; }
    [[nodiscard]] CharacterSlotNotificationController* NotificationController() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateLockState();

    std::optional<SlotInfo> slotInfo;
    Platform::Handle<CharacterSlotNotificationController> notificationController;
    Platform::Subscription buttonClick;
};

}  // namespace Corvalis::Characters::UI
