#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CollectionTypes.h"
#include "characters/ui/CharacterSlot.h"
#include "characters/ui/CharactersScrollAdapter.h"
#include "characters/ui/InfoCards.h"
#include "characters/ui/InfoPanels.h"
#include "platform/animation/Animator.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Corvalis::Characters {
class CharacterView;
class CorvaAvatar;
class Equipment;
class LocalPlayerAvatarProvider;
}  // namespace Corvalis::Characters

namespace Corvalis::Characters::UI {

// One tab of the characters window: its tab card's button and its tab.
struct TabTransitionInfo {
    Platform::Handle<Platform::Button> TabButton;
    TabID TabId = TabID::Characters;
};

// The tab buttons, the grid and the overview/tab animation of the
// characters window. Main thread only.
class CharactersWindowTabSelectionPanel final : public Platform::Component {
public:
    static constexpr int AnimationParameter = Platform::Animator::StringToHash("isEquipmentTabActive");
    using TabChangedCallback = std::function<void(TabID)>;

    // Set in the scene; entry 0 of tabTransitionInfo is the characters tab.
    Platform::Handle<CharactersScrollAdapter> charactersScrollAdapter;
    Platform::Handle<Platform::Animator> animator;
    std::vector<TabTransitionInfo> tabTransitionInfo;

    // Back to the overview; keeps the window's two callbacks (`owner` keys
    // the slot-click listener on the grid).
    void Initialize(const void* owner, CharactersScrollAdapter::SlotClickedCallback onCharacterSlotClicked,
                    TabChangedCallback onTabChanged);
    void SelectTab(int tabIndex);
    void FillSelectedScrollView(std::optional<std::string> focusItemId = std::nullopt);
    // False in the overview; in a tab view back to the overview and true.
    bool GoBack();
    // Selects the characters tab, scrolls to the item and gives its slot when bound.
    [[nodiscard]] CharacterSlot* ShowAndGetCharacterSlot(const std::string& itemID);
    void SetDragEnable(bool enabled);
    void KillSelectedTabUnlockAnimations();
    void SetAllSlotsUnequipped();
    void SetCurrentSlotEquipped();
    void ResetPreviewSelection();
    void RefreshLastClickedSlot();
    void RemoveListener(const void* owner);

    [[nodiscard]] CharactersScrollAdapter* GetCharactersScrollAdapter() const {
        return charactersScrollAdapter.Get();
    }
    [[nodiscard]] const std::vector<TabTransitionInfo>& TabTransitionInfos() const noexcept {
        return tabTransitionInfo;
    }
    // The tab shown; none in the overview.
    [[nodiscard]] const std::optional<TabTransitionInfo>& SelectedTabInfo() const noexcept {
        return selectedTabInfo;
    }

protected:
    void Start() override;

private:
    std::optional<TabTransitionInfo> selectedTabInfo;
    const void* slotClickOwner = nullptr;
    CharactersScrollAdapter::SlotClickedCallback onCharacterSlotClicked;
    TabChangedCallback onTabChanged;
    std::vector<Platform::Subscription> tabButtons;
};

// The collection screen: the overview (the selected character in 3D, one
// tab card per tab, the info and ability panels) and the tab views (the
// grid and the info card of the tab's kind), with preview, select, upgrade
// and back. A window of the window layer. Main thread only.
class CharactersWindow final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    // The tags the window gives its parts when it wakes, for the character
    // tutorials to point at: the characters tab's button, the character
    // info card's upgrade, select and close buttons, and the item and
    // ability info panels.
    static constexpr const char* CharactersTabButtonTag = "CharactersTabButton";
    static constexpr const char* UpgradeButtonTag = "CharacterUpgradeButton";
    static constexpr const char* SelectButtonTag = "CharacterSelectButton";
    static constexpr const char* CardCloseButtonTag = "CharacterCardClose";
    static constexpr const char* ItemInfoTag = "CharacterItemInfo";
    static constexpr const char* AbilityInfoTag = "CharacterAbilityInfo";

    // Set in the scene.
    Platform::Handle<Platform::Button> backButton;
    Platform::Handle<LocalPlayerAvatarProvider> localAvatarProvider;
    Platform::Handle<CharactersWindowTabSelectionPanel> selectionPanel;
    Platform::Handle<IItemInfoPanel> selectedItemInfoPanel;
    Platform::Handle<CharacterInfoCardController> characterInfoCardController;
    Platform::Handle<EquipmentInfoCardController> equipmentInfoCardController;
    Platform::Handle<IAbilityInfoPanel> abilityInfoPanel;
    Platform::Handle<Platform::RaycastTarget> inputBlocker;
    Platform::Handle<Platform::GameObject> selectionPanelGroup;
    // One per tab, in the order of the panel's tabTransitionInfo.
    std::vector<Platform::Handle<CharacterSlot>> avatarSlots;

    [[nodiscard]] CharactersWindowTabSelectionPanel* SelectionPanel() const { return selectionPanel.Get(); }
    [[nodiscard]] IItemInfoPanel* SelectedItemInfoPanel() const { return selectedItemInfoPanel.Get(); }
    [[nodiscard]] CharacterInfoCardController* CharacterInfoCard() const {
        return characterInfoCardController.Get();
    }

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // Runs back only while the input blocker is off; always handled.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

    void RefreshUI();
    void OnTabChanged(TabID tab);
    void OnItemSlotClicked(TabID tab, const std::string& itemId);
    void ResetCharacterToSelected();
    void OnEquipmentSelected(Equipment& item);
    void OnUpgradeStartedClicked();
    void OnUpgradeSuccess(bool success);
    void OnBackButtonPressed();
    // The character card's character wearing the window's pieces, with the
    // equipment card's item in place of the first piece of its tab; null
    // when the character card has no avatar.
    [[nodiscard]] std::shared_ptr<CorvaAvatar> GetAvatarBasedOnCards() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void InitializeScreen();
    void TagTutorialTargets();
    void UpdateNotification();
    void SetBlocker(bool on);

    Platform::Handle<CharacterView> characterView;
    std::shared_ptr<CorvaAvatar> selectedAvatar;
    std::shared_ptr<CorvaAvatar> comparisonAvatar;
    std::optional<Platform::Task<void>> loadingShown;
    Platform::Subscription backClick;
    std::vector<Platform::Subscription> cardEvents;
};

}  // namespace Corvalis::Characters::UI
