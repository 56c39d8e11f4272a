/*
 * Runs the collection screen through a tab panel, which remembers the open tab and drives the
 * grid, and a window, which reacts to it. On entry the window hands the panel two callbacks; a
 * picked tab or a clicked slot comes back through them, puts an item on an info card and ends in
 * RefreshUI. RefreshUI rebuilds the display from the saved selection and from what the cards hold,
 * so handlers change the cards first and refresh last. An empty selectedTabInfo means the
 * overview, and that decides what back does. Scene handles are tested before use, so a part that
 * isn't wired is skipped.
 */
#include "characters/ui/CharactersWindow.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/CorvaAvatar.h"
#include "characters/PresentationServices.h"
#include "characters/view/CharacterNotifications.h"
#include "characters/view/CharacterView.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"

namespace Corvalis::Characters::UI {

// ---- tab panel -------------------------------------------------------------------

void CharactersWindowTabSelectionPanel::Initialize(const void* owner,
                                                   CharactersScrollAdapter::SlotClickedCallback slotClicked,
                                                   TabChangedCallback tabChanged) {
    // The window calls this on each entry, so a tab left open at the last exit isn't carried over.
    selectedTabInfo.reset();
    // The owner is only a key and isn't dereferenced here. It must be the same pointer that later
    // goes to RemoveListener.
    slotClickOwner = owner;
    onCharacterSlotClicked = std::move(slotClicked);
    onTabChanged = std::move(tabChanged);
}

void CharactersWindowTabSelectionPanel::Start() {
    // Drops the old subscriptions first, so a repeated run doesn't leave a button with two
    // handlers.
    tabButtons.clear();
    for (std::size_t i = 0; i < tabTransitionInfo.size(); ++i) {
        // The handler captures the entry's index, not the entry. A missing button is skipped
        // without shifting the rest: if entry 2 has none, entry 3's button still selects 3. The
        // list's order must therefore stay fixed once the buttons are subscribed.
        if (Platform::Button* button = tabTransitionInfo[i].TabButton.Get())
            tabButtons.push_back(button->SubscribeClick([this, i] { SelectTab(static_cast<int>(i)); }));
    }
}

void CharactersWindowTabSelectionPanel::SelectTab(int tabIndex) {
    // With six tabs, -1 and 6 both return here and leave the current tab, animator and grid as
    // they were.
    if (tabIndex < 0 || tabIndex >= static_cast<int>(tabTransitionInfo.size())) return;
    // Stored before anything else, because both the fill below and the window's callback read the
    // selected tab back from this member.
    selectedTabInfo = tabTransitionInfo[static_cast<std::size_t>(tabIndex)];
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get())
        adapter->GetGameObject()->SetActive(true);
    if (Platform::Animator* controller = animator.Get()) controller->SetBool(AnimationParameter, true);
    // The grid is filled before the callback runs, since OnTabChanged asks it to reset its preview
    // selection and that must act on the new tab's items.
    FillSelectedScrollView();
    if (onTabChanged) onTabChanged(selectedTabInfo->TabId);
}

// Does nothing in the overview, where there is no tab to fill from. The click callback is passed
// without being moved, so the member stays usable for the next tab.
void CharactersWindowTabSelectionPanel::FillSelectedScrollView(std::optional<std::string> focusItemId) {
    CharactersScrollAdapter* adapter = charactersScrollAdapter.Get();
    if (adapter == nullptr || !selectedTabInfo) return;
    adapter->FillScrollView(selectedTabInfo->TabId, slotClickOwner, onCharacterSlotClicked,
                            std::move(focusItemId));
}

// The result tells the window whether this press closed a tab or still has to be handled. The
// grid's object stays active; only the animator parameter and the remembered tab change.
bool CharactersWindowTabSelectionPanel::GoBack() {
    if (!selectedTabInfo) return false;
    if (Platform::Animator* controller = animator.Get()) controller->SetBool(AnimationParameter, false);
    selectedTabInfo.reset();
    return true;
}

CharacterSlot* CharactersWindowTabSelectionPanel::ShowAndGetCharacterSlot(const std::string& itemID) {
    // This is a full tab change, so the window's OnTabChanged has already run by the time the grid
    // scrolls.
    SelectTab(0);
    CharactersScrollAdapter* adapter = charactersScrollAdapter.Get();
    if (adapter == nullptr) return nullptr;
    // Scrolling comes before the lookup because an item outside the visible range may have no slot
    // bound to it yet. The result can still be null.
    adapter->ScrollTo(itemID);
    return adapter->GetSlot(itemID);
}

void CharactersWindowTabSelectionPanel::SetDragEnable(bool enabled) {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->SetDragEnabled(enabled);
}

void CharactersWindowTabSelectionPanel::KillSelectedTabUnlockAnimations() {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->KillUnlockAnimation();
}

void CharactersWindowTabSelectionPanel::SetAllSlotsUnequipped() {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->SetAllSlotsUnequipped();
}

void CharactersWindowTabSelectionPanel::SetCurrentSlotEquipped() {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->SetCurrentSlotEquipped();
}

void CharactersWindowTabSelectionPanel::ResetPreviewSelection() {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->ResetToLastEquippedItem();
}

void CharactersWindowTabSelectionPanel::RefreshLastClickedSlot() {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->RefreshLastClickedSlot();
}

// Removes the listener from the grid only. The panel keeps its own copies of the callbacks until
// the next Initialize replaces them.
void CharactersWindowTabSelectionPanel::RemoveListener(const void* owner) {
    if (CharactersScrollAdapter* adapter = charactersScrollAdapter.Get()) adapter->RemoveListener(owner);
}

// ---- window ----------------------------------------------------------------------

void CharactersWindow::Awake() {
    UICanvasBasedUIComponent::Awake();
    // The view isn't set in the scene but looked up on the provider's own object, so the two
    // components must share a node. Without a provider the handle stays empty and later view
    // refreshes are skipped.
    if (LocalPlayerAvatarProvider* provider = localAvatarProvider.Get())
        characterView =
            Platform::Handle<CharacterView>(provider->GetGameObject()->GetComponent<CharacterView>());
    TagTutorialTargets();
}

void CharactersWindow::TagTutorialTargets() {
    auto tag = [](Platform::GameObject* node, const char* name) {
        if (node != nullptr) node->SetTag(name);
    };
    // Generic so that buttons and the panel interfaces can share it. A null component gives a null
    // node, which the tag helper ignores.
    auto nodeOf = [](auto* component) { return component != nullptr ? component->GetGameObject() : nullptr; };
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) {
        for (const TabTransitionInfo& tab : panel->tabTransitionInfo) {
            // Matched by tab id and not by position, so the tag follows the characters tab if the
            // list is reordered.
            if (tab.TabId == TabID::Characters) tag(nodeOf(tab.TabButton.Get()), CharactersTabButtonTag);
        }
    }
    if (CharacterInfoCardController* card = characterInfoCardController.Get()) {
        tag(card->buttons.upgradeButtonHolder.Get(), UpgradeButtonTag);
        tag(card->buttons.selectButtonHolder.Get(), SelectButtonTag);
        tag(nodeOf(card->closeButton.Get()), CardCloseButtonTag);
    }
    tag(nodeOf(selectedItemInfoPanel.Get()), ItemInfoTag);
    tag(nodeOf(abilityInfoPanel.Get()), AbilityInfoTag);
}

void CharactersWindow::OnEnable() {
    UICanvasBasedUIComponent::OnEnable();
    // Card subscriptions last from enable to disable, unlike the back button's click, which lasts
    // from OnUIEnter to OnUIExit. Clearing here keeps a second enable from doubling the handlers.
    cardEvents.clear();
    if (CharacterInfoCardController* card = characterInfoCardController.Get()) {
        // The event carries no character, so the handler reads the saved one from
        // CharacterHandler.
        cardEvents.push_back(card->OnSelectCharacter.Subscribe([this] { ResetCharacterToSelected(); }));
        cardEvents.push_back(card->OnUpgradeStarted.Subscribe([this] { OnUpgradeStartedClicked(); }));
        cardEvents.push_back(
            card->OnUpgradeSuccess.Subscribe([this](bool success) { OnUpgradeSuccess(success); }));
        cardEvents.push_back(card->OnBackButtonClicked.Subscribe([this] { OnBackButtonPressed(); }));
    }
    if (EquipmentInfoCardController* card = equipmentInfoCardController.Get()) {
        cardEvents.push_back(
            card->OnSelectEquipment.Subscribe([this](Equipment& item) { OnEquipmentSelected(item); }));
        // Both cards share the upgrade handlers, so the input blocker and loading window behave
        // the same for characters and equipment.
        cardEvents.push_back(card->OnUpgradeStarted.Subscribe([this] { OnUpgradeStartedClicked(); }));
        cardEvents.push_back(
            card->OnUpgradeSuccess.Subscribe([this](bool success) { OnUpgradeSuccess(success); }));
        cardEvents.push_back(card->OnBackButtonClicked.Subscribe([this] { OnBackButtonPressed(); }));
    }
}

void CharactersWindow::OnDisable() {
    cardEvents.clear();
    UICanvasBasedUIComponent::OnDisable();
}

void CharactersWindow::OnApplicationPause(bool paused) {
    // Stores only on the way into a pause, not on resume. OnUIExit stores too, but an app paused
    // with the window open may not get that far.
    if (paused) CharacterServices::GetUserSettings().StoreSettingsOnServer();
}

Platform::Task<void> CharactersWindow::OnUIEnter() {
    if (Platform::Button* button = backButton.Get())
        backClick = button->SubscribeClick([this] { OnBackButtonPressed(); });
    INotificationValidation& notifications = PresentationServices::GetNotifications();
    // Upgrades are marked seen before validation, so the validation runs against the updated
    // state.
    notifications.SetUpgradesSeen();
    notifications.ValidateNotifications();
    InitializeScreen();
    if (CharacterView* view = characterView.Get()) view->RefreshCharacter(nullptr, nullptr);
    if (CharacterInfoCardController* card = characterInfoCardController.Get()) card->RefreshCharacter();
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> CharactersWindow::OnUIExit(bool fromTopOfStack) {
    backClick.Reset();
    // Uses the key that InitializeScreen gave the panel, so the grid lets go of this window's slot
    // listener.
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) panel->RemoveListener(this);
    CharacterServices::GetUserSettings().StoreSettingsOnServer();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

bool CharactersWindow::TryCustomBackButtonBehaviour() {
    Platform::RaycastTarget* blocker = inputBlocker.Get();
    // A missing blocker counts as off. While it is on, as during an upgrade, the press is
    // swallowed: nothing happens here, yet the caller is told it was handled.
    if (blocker == nullptr || !blocker->IsRaycastTarget()) OnBackButtonPressed();
    return true;
}

void CharactersWindow::InitializeScreen() {
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) {
        panel->Initialize(
            this, [this](TabID tab, const std::string& itemId) { OnItemSlotClicked(tab, itemId); },
            [this](TabID tab) { OnTabChanged(tab); });
    }
    RefreshUI();
}

void CharactersWindow::SetBlocker(bool on) {
    if (Platform::RaycastTarget* blocker = inputBlocker.Get()) blocker->SetRaycastTarget(on);
}

// Can be called at any time and repeatedly, and several handlers do so twice in one action. It
// doesn't touch the grid, whose slots are refreshed through the panel instead.
void CharactersWindow::RefreshUI() {
    selectedAvatar = CharacterManager::Instance().GetSelectedCharacterAvatar();
    CharactersWindowTabSelectionPanel* panel = selectionPanel.Get();
    if (panel != nullptr && selectedAvatar) {
        const auto& tabs = panel->TabTransitionInfos();
        // Slots and tabs are paired by index and the shorter list sets the limit: with six tabs
        // and five slots, entries 0 to 4 are filled. A tab without an item leaves its slot showing
        // what it had.
        for (std::size_t i = 0; i < avatarSlots.size() && i < tabs.size(); ++i) {
            CharacterSlot* slot = avatarSlots[i].Get();
            IAvatarItem* item = selectedAvatar->GetAvatarItemForTabId(tabs[i].TabId);
            if (slot != nullptr && item != nullptr) slot->SetupForTabCard(item->GetSlotInfo());
        }
    }
    // Every refresh lifts the input blocker, so a handler that wants input blocked must switch it
    // on after its last RefreshUI.
    SetBlocker(false);
    UpdateNotification();
    // Built from the cards as they stand now. Both avatars are held in members because the panels
    // below get raw pointers, which stay valid until the next refresh replaces them.
    comparisonAvatar = GetAvatarBasedOnCards();
    if (IItemInfoPanel* info = selectedItemInfoPanel.Get())
        info->Setup(selectedAvatar.get(), comparisonAvatar.get(), true);
    if (CharacterInfoCardController* card = characterInfoCardController.Get()) card->Setup(card->GetAvatar());
    if (EquipmentInfoCardController* card = equipmentInfoCardController.Get()) card->RefreshCard();
    if (IAbilityInfoPanel* ability = abilityInfoPanel.Get()) ability->Refresh(selectedAvatar.get());
}

void CharactersWindow::UpdateNotification() {
    CharactersWindowTabSelectionPanel* panel = selectionPanel.Get();
    IGameNotificationManager* notifications = IGameNotificationManager::Current();
    if (panel == nullptr || !panel->SelectedTabInfo() || notifications == nullptr) return;
    const TabID tab = panel->SelectedTabInfo()->TabId;
    const std::string group = ToName(tab);
    const auto notices = notifications->CustomNotifications();
    // Clears the tab's mark only when no notice of its group is unseen. One seen and one unseen
    // notice keep it, while an empty list counts as all seen and clears it.
    const bool allSeen =
        std::none_of(notices.begin(), notices.end(), [&group](const CustomInGameNotification& notice) {
            return notice.GroupTag == group && !notice.IsAlreadySeen;
        });
    if (allSeen) notifications->SetCharacterTabNotification(tab, false);
}

std::shared_ptr<CorvaAvatar> CharactersWindow::GetAvatarBasedOnCards() const {
    CharacterInfoCardController* card = characterInfoCardController.Get();
    ICorvaAvatar* cardAvatar = card != nullptr ? card->GetAvatar() : nullptr;
    if (cardAvatar == nullptr) return nullptr;
    std::vector<Equipment*> pieces;
    if (LocalPlayerAvatarProvider* provider = localAvatarProvider.Get()) {
        // Copied, so that the swap below doesn't alter the provider's own list.
        if (std::vector<Equipment*>* worn = provider->Equipments()) pieces = *worn;
    }
    EquipmentInfoCardController* equipmentCard = equipmentInfoCardController.Get();
    if (Equipment* shown = equipmentCard != nullptr ? equipmentCard->GetEquipment() : nullptr) {
        // Swaps the card's item in for the worn piece of the same tab. Wearing jersey A and shoes
        // B with shoes C on the card gives A and C; with no shoes worn, C is simply added. Only
        // the first match is removed.
        auto sameTab = std::find_if(pieces.begin(), pieces.end(), [shown](Equipment* piece) {
            return piece != nullptr && piece->GetTabID() == shown->GetTabID();
        });
        if (sameTab != pieces.end()) pieces.erase(sameTab);
        pieces.push_back(shown);
    }
    return std::make_shared<CorvaAvatar>(cardAvatar->CharacterData(), std::move(pieces));
}

void CharactersWindow::OnTabChanged(TabID tab) {
    CharacterInfoCardController* characterCard = characterInfoCardController.Get();
    EquipmentInfoCardController* equipmentCard = equipmentInfoCardController.Get();
    const bool characters = tab == TabID::Characters;
    // The character card shows for the characters tab and the equipment card for the others, so
    // the two aren't active together.
    if (characterCard != nullptr) characterCard->GetGameObject()->SetActive(characters);
    if (equipmentCard != nullptr) equipmentCard->GetGameObject()->SetActive(!characters);
    if (!characters) {
        // Starts the tab from its selected item, which replaces a preview left on the card by
        // another tab.
        if (equipmentCard != nullptr)
            equipmentCard->SetEquipment(CharacterManager::Instance().GetSelectedEquipment(tab));
    } else if (characterCard != nullptr) {
        characterCard->SetCharacter(CharacterHandler::GetSelectedCharacter());
        characterCard->RefreshCharacter();
    }
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) panel->ResetPreviewSelection();
    if (ISoundEvents* sounds = PresentationServices::Current().Sounds)
        sounds->Trigger(CollectionSoundEvent::ButtonInEvent);
    // Must follow the card changes above, because the comparison avatar is built from what the
    // cards hold.
    RefreshUI();
}

// Previews an item: it goes onto the matching card and into the comparison avatar, but this method
// itself saves no selection.
void CharactersWindow::OnItemSlotClicked(TabID tab, const std::string& itemId) {
    CharacterInfoCardController* characterCard = characterInfoCardController.Get();
    if (tab != TabID::Characters) {
        if (EquipmentInfoCardController* card = equipmentInfoCardController.Get())
            card->SetEquipment(Equipments::GetEquipmentFromID(itemId));
    } else if (characterCard != nullptr) {
        characterCard->SetCharacter(Characters::GetCharacterFromID(itemId));
    }
    if (characterCard != nullptr) characterCard->RefreshCharacter();
    RefreshUI();
}

void CharactersWindow::ResetCharacterToSelected() {
    CharacterData* saved = CharacterHandler::GetSelectedCharacter();
    LocalPlayerAvatarProvider* provider = localAvatarProvider.Get();
    // Compares by pointer, so it asks whether the provider holds the very same data object as the
    // saved selection. If not, the card, provider, grid and 3D view are all brought back to the
    // saved character.
    if (provider != nullptr && saved != nullptr && provider->CharacterData() != saved) {
        OnItemSlotClicked(TabID::Characters, saved->ProductId());
        // Set before the view refreshes, since the view draws on this provider.
        provider->SetCharacter(saved);
        if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) panel->SetCurrentSlotEquipped();
        if (CharacterView* view = characterView.Get()) view->RefreshCharacter(nullptr, nullptr);
    } else if (CharacterInfoCardController* card = characterInfoCardController.Get()) {
        // The provider already has the saved character, or one of the two is missing, but the card
        // may still show a preview. The value passed can be null here.
        card->SetCharacter(saved);
    }
    RefreshUI();
}

void CharactersWindow::OnEquipmentSelected(Equipment& item) {
    // Goes through the slot-click path so that the card shows this item even if another was being
    // previewed.
    OnItemSlotClicked(item.GetTabID(), item.ProductId());
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) panel->SetCurrentSlotEquipped();
    if (CharacterView* view = characterView.Get()) {
        // The list is a local passed by address, so that pointer holds only until the end of this
        // block.
        const std::vector<Equipment*> selected = CharacterManager::Instance().GetSelectedEquipments();
        view->RefreshCharacter(nullptr, &selected);
    }
    RefreshUI();
}

void CharactersWindow::OnUpgradeStartedClicked() {
    if (ISoundEvents* sounds = PresentationServices::Current().Sounds)
        sounds->Trigger(CollectionSoundEvent::characterupgradeEvent);
    SetBlocker(true);
    // The task is kept in a member so that it outlives this handler; OnUpgradeSuccess releases it.
    loadingShown = PresentationServices::GetWindows().ShowLoadingWindowAsync();
}

// Runs for failed upgrades too. Only the published event depends on success; the blocker, loading
// window and refreshes are handled either way, so a failure doesn't leave the screen locked.
void CharactersWindow::OnUpgradeSuccess(bool success) {
    if (success)
        Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade{});
    SetBlocker(false);
    auto hidden = PresentationServices::GetWindows().HideLoadingWindowAsync();
    (void)hidden;
    loadingShown.reset();
    // RefreshUI leaves the grid alone, so the slot of the item just upgraded has to be refreshed
    // separately.
    if (CharactersWindowTabSelectionPanel* panel = selectionPanel.Get()) panel->RefreshLastClickedSlot();
    RefreshUI();
}

void CharactersWindow::OnBackButtonPressed() {
    CharactersWindowTabSelectionPanel* panel = selectionPanel.Get();
    // Read before GoBack, which clears the selected tab. In the overview it falls back to the
    // characters tab.
    const TabID shown =
        panel != nullptr && panel->SelectedTabInfo() ? panel->SelectedTabInfo()->TabId : TabID::Characters;
    if (panel != nullptr && panel->GoBack()) {
        ResetCharacterToSelected();
        // Undoes an equipment preview: with shoes C previewed over selected shoes B, the card
        // returns to B. ResetCharacterToSelected refreshed while C was still on the card, hence
        // the second refresh.
        if (shown != TabID::Characters) {
            if (EquipmentInfoCardController* card = equipmentInfoCardController.Get())
                card->SetEquipment(CharacterManager::Instance().GetSelectedEquipment(shown));
            RefreshUI();
        }
        return;
    }
    // Reached only when no tab was open, so from a tab view it takes two presses to leave for the
    // main menu.
    PresentationServices::GetWindows().ReplaceTopWithMainMenu();
}

}  // namespace Corvalis::Characters::UI
