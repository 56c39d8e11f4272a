/*
 * Draws one item card from a SlotInfo and reports taps on it. Each set-up stores its own copy of
 * the info, and the later lock, unlock and badge steps read that copy, so a set-up has to come
 * before they can show an item. A tap goes out through the click event first, and only then does
 * the slot change its own look.
 */
#include "characters/ui/CharacterSlot.h"

#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/view/CharacterNotifications.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Characters::UI {

namespace {
// Lives as long as the program, so ProductID can return a reference even when there is no slot
// info.
const std::string NoProduct;
}

void CharacterSlot::Awake() {
    notificationController = Platform::Handle<CharacterSlotNotificationController>(
        GetComponent<CharacterSlotNotificationController>());
}

void CharacterSlot::OnEnable() {
    // Subscribed on enable and released on disable, so a disabled slot does not react to its
    // button.
    if (Platform::Button* target = button.Get())
        buttonClick = target->SubscribeClick([this] { HandleSlotClicked(); });
}

void CharacterSlot::OnDisable() { buttonClick.Reset(); }

CharacterSlotNotificationController* CharacterSlot::NotificationController() const {
    return notificationController.Get();
}

const std::string& CharacterSlot::ProductID() const noexcept {
    return slotInfo ? slotInfo->ItemId : NoProduct;
}

void CharacterSlot::SetupForTabCard(const SlotInfo& info) {
    slotInfo = info;
    SetText(itemName, Localize(info.ItemId));
    SetIcon(info.ItemIcon);
    if (Platform::Image* picture = icon.Get()) {
        Platform::GameObject* node = picture->GetGameObject();
        // Both cases write a rotation, because a slot may be set up again for another item: one
        // that showed a racket frame has to turn back to 0 for a shoe.
        const float rotation = info.TabID == TabID::RacketFrame ? RacketFrame::UISpriteRotationZ : 0.0F;
        node->SetLocalEulerAngles({0, 0, rotation});
    }
    UpdateLockState();
    if (LevelBar* bar = levelBar.Get()) bar->UpdateBar(info, true, true);
    if (CharacterRarity* rarity = info.Rarity()) {
        SetPicture(background, rarity->IconBackground);
        SetColor(nameTagBackground, rarity->NameTagBackgroundColor);
        SetColor(bottomInfoContainer, rarity->BottomInfoContainerColor);
    }
    if (CharacterSlotNotificationController* controller = notificationController.Get())
        controller->UpdateNotification(info.ItemId);
}

void CharacterSlot::UpdateLockState() {
    if (!slotInfo) return;
    const bool locked = slotInfo->SlotLockInfo().IsLocked;
    SetActive(gachaLockedOverlay, locked);
    // An open item that is not selected takes neither branch, which leaves its animator free for
    // StartUnlockingTransitionIfNotSelected.
    if (locked) {
        TransitionToLocked();
    } else if (slotInfo->IsSelected()) {
        TransitionToUnlocked();
    }
}

void CharacterSlot::SetupForDefaultCard(const SlotInfo& info) {
    SetupForTabCard(info);
    SetActive(outerFrameNode, false);
    SetEquipped(info.IsSelected());
}

void CharacterSlot::SetSelected(bool isSelected, bool isInstant) {
    SetActive(outerFrameNode, isSelected);
    // Deselecting ends here: it hides the frame, plays nothing and ignores isInstant.
    if (!isSelected) return;
    if (Platform::AnimationSequence* sequence = clickAnimationSequencer.Get()) {
        sequence->Play();
        if (isInstant) sequence->Complete();
    }
}

void CharacterSlot::SetEquipped(bool equipped) { SetActive(equippedNotificationIcon, equipped); }

void CharacterSlot::SetIcon(Platform::SpritePtr picture) {
    if (Platform::Image* target = icon.Get()) target->SetSprite(std::move(picture));
}

void CharacterSlot::KillUnlockAnimation() {
    if (!slotInfo) return;
    // Changes the slot's own copy only; the next set-up replaces it with the info it is given. The
    // flag is set before the bar is redrawn, because UpdateBar reads it to hide the tier padlock.
    slotInfo->LockState.IsFirstTimeUnlockSeen = true;
    UpdateLockState();
    if (LevelBar* bar = levelBar.Get()) bar->UpdateBar(*slotInfo, true, true);
}

void CharacterSlot::TransitionToLocked() {
    if (Platform::Animator* animator = unlockAnimator.Get()) {
        // The node is activated before Play, so the locked state starts on an active object.
        animator->GetGameObject()->SetActive(true);
        animator->Play(LockedAnimationHash);
    }
}

void CharacterSlot::TransitionToUnlocked() {
    if (Platform::Animator* animator = unlockAnimator.Get()) animator->Play(UnlockedAnimationHash);
}

void CharacterSlot::StartUnlockingTransitionIfNotSelected() {
    if (slotInfo && slotInfo->IsSelected()) return;
    if (Platform::Animator* animator = unlockAnimator.Get()) {
        animator->GetGameObject()->SetActive(true);
        animator->Play(UnlockAnimationHash);
    }
}

void CharacterSlot::HandleSlotClicked() {
    // A copy, not the reference from ProductID: a listener may set this slot up again during the
    // event, which would change the id it is still reading.
    const std::string productId = ProductID();
    OnCharacterSlotClickedEvent.Raise(productId, *this);
    // Must follow the event. The scroll adapter answers the event by deselecting every bound slot,
    // this one included, so selecting earlier would lose the frame.
    SetSelected(true, false);
    if (CharacterSlotNotificationController* controller = notificationController.Get()) {
        if (slotInfo) controller->UpdateNotificationToAlreadySeen(*slotInfo);
    }
}

}  // namespace Corvalis::Characters::UI
