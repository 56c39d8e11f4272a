#pragma once

#include <functional>

namespace Platform {
class GameObject;
}

namespace Corvalis::Characters::UI {

class CharacterSlot;
class CharactersWindow;
class IAbilityInfoPanel;
class IItemInfoPanel;
struct InfoCardButtons;

// The scene of the characters window and of a collection slot, as the game's
// window template builds them. The info panels are the game windows' own
// components (a layer above this one), so the builder asks its caller for
// them; tests pass recording fakes.
//
// Node names below are stable: tutorials and tests find the parts by them.
// Window root:
//   BackButton, Avatar (the window's provider, its view and ModelParent),
//   ItemInfo, AbilityInfo, InputBlocker, SelectionPanelGroup,
//   CharacterCard, EquipmentCard, TabPanel (Tab<TabName> buttons and Grid),
//   TabCard<TabName> (one slot per tab, with the tab's badge: TabBadge
//   (unseen new items, its Count), UpgradesBadge (its Count) and
//   TierUnlockBadge).
// Each slot (the tab cards and the grid's): NewItemBadge, its new-item badge.
// Each info card:
//   Select/SelectButton, Selected/SelectedButton, GetMore/GetMoreButton,
//   GetMoreLarge/GetMoreLargeButton, Upgrade/UpgradeButton,
//   MaxLevel/MaxLevelButton, Cost, Close, LevelBar, ReachTier; the
//   character card also CardAvatar (its provider and view) and Ability*;
//   the equipment card Name, Rarity, Icon, Icon3D and Stats.
// <TabName> is the tab's name: Characters, Jersey, Wrists, Shoes, Shorts,
// RacketFrame. Main thread, inside a template's builder.
class CharactersWindowTemplate {
public:
    // The window's template id (the registry entry's) and the grid slots'.
    static constexpr const char* WindowTemplateId = "Windows/Characters";
    static constexpr const char* SlotTemplateId = "Windows/CharactersSlot";

    static constexpr const char* BackButtonName = "BackButton";
    static constexpr const char* AvatarName = "Avatar";
    static constexpr const char* ItemInfoName = "ItemInfo";
    static constexpr const char* AbilityInfoName = "AbilityInfo";
    static constexpr const char* InputBlockerName = "InputBlocker";
    static constexpr const char* CharacterCardName = "CharacterCard";
    static constexpr const char* EquipmentCardName = "EquipmentCard";
    static constexpr const char* TabPanelName = "TabPanel";
    static constexpr const char* GridName = "Grid";
    static constexpr const char* CloseButtonName = "Close";
    static constexpr const char* TabButtonPrefix = "Tab";
    static constexpr const char* TabCardPrefix = "TabCard";

    // The slot parts' node names.
    static constexpr const char* SlotFrameName = "Frame";
    static constexpr const char* SlotEquippedName = "Equipped";
    static constexpr const char* SlotOverlayName = "Overlay";
    static constexpr const char* SlotUnlockName = "Unlock";
    static constexpr const char* SlotTierPadlockName = "TierPadlock";
    static constexpr const char* SlotNewItemBadgeName = "NewItemBadge";
    // A tab card's badge icons.
    static constexpr const char* TabBadgeName = "TabBadge";
    static constexpr const char* UpgradesBadgeName = "UpgradesBadge";
    static constexpr const char* TierUnlockBadgeName = "TierUnlockBadge";

    // The info panels' components, built on the node given (ItemInfo,
    // AbilityInfo, and the character card's CharacterCard/Info).
    struct Panels {
        std::function<IItemInfoPanel*(Platform::GameObject& node)> ItemInfo;
        std::function<IAbilityInfoPanel*(Platform::GameObject& node)> AbilityInfo;
    };

    CharactersWindowTemplate() = delete;

    // A collection slot with every scene part under `root`.
    static CharacterSlot* BuildSlot(Platform::GameObject& root);
    // The six button holders of an info card under `card` (each a node with
    // its button under it) and the upgrade cost, bound into `buttons`.
    static void BuildCardButtons(Platform::GameObject& card, InfoCardButtons& buttons);
    // The window's scene on `root`, whose `window` component is already on
    // it; the grid's slots come from the template `slotTemplateId`, which
    // must be registered before the window is built. A panel builder that is
    // empty leaves that panel unset.
    static void BuildWindow(Platform::GameObject& root, CharactersWindow& window, const Panels& panels,
                            const char* slotTemplateId = SlotTemplateId);
};

}  // namespace Corvalis::Characters::UI
