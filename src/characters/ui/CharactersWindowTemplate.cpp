/*
 * Builds the collection window's object tree in code and wires each part into the handles that the
 * window, its tab panel and its info cards read at run time. BuildWindow is the entry point: it
 * adds the shared parts, then both cards, then the tab panel with one button and one card per tab,
 * and last the grid. Small helpers create a named child with its component, and the card and slot
 * builders are composed from them. The parts hold no item data yet; the window fills them when it
 * refreshes.
 */
#include "characters/ui/CharactersWindowTemplate.h"

#include <string>

#include "characters/CorvaAvatar.h"
#include "characters/ui/CardsBar.h"
#include "characters/ui/CharacterSlot.h"
#include "characters/ui/CharactersScrollAdapter.h"
#include "characters/ui/CharactersWindow.h"
#include "characters/ui/EquipmentStatsPanel.h"
#include "characters/ui/InfoCards.h"
#include "characters/view/CharacterNotifications.h"
#include "characters/view/CharacterView.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Corvalis::Characters::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Template = CharactersWindowTemplate;

GameObject* Child(GameObject& parent, const std::string& name) { return Prefab::CreateChild(parent, name); }

Platform::RichText* AddText(GameObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<Platform::RichText>();
}

Platform::Image* AddImage(GameObject& parent, const std::string& name) {
    return Child(parent, name)->AddComponent<Platform::Image>();
}

// The image sits on the button's own node, so tagging or hiding that node covers both.
Platform::Button* AddButton(GameObject& parent, const std::string& name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Image>();
    return node->AddComponent<Platform::Button>();
}

// A level bar: the level, the cards held against the cards needed, the fill
// and the tier padlock.
LevelBar* AddLevelBar(GameObject& parent) {
    GameObject* node = Child(parent, "LevelBar");
    auto* bar = node->AddComponent<LevelBar>();
    bar->tierPadlock = Child(*node, Template::SlotTierPadlockName);
    bar->levelText = AddText(*node, "Level");
    bar->unlockText = AddText(*node, "Cards");
    GameObject* fillNode = Child(*node, "Fill");
    auto* fillImage = fillNode->AddComponent<Platform::Image>();
    auto* slider = fillNode->AddComponent<Platform::Slider>();
    // One image serves two fields: the slider uses it as its fill, and the bar also holds it
    // directly.
    slider->fill = fillImage;
    bar->fill = slider;
    bar->fillImage = fillImage;
    return bar;
}

// A provider of the local player's avatar with the character view that
// shows it, and the node the view places the model under.
LocalPlayerAvatarProvider* AddLocalAvatar(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* provider = node->AddComponent<LocalPlayerAvatarProvider>();
    // Must be on the provider's node, because CharactersWindow::Awake finds the view by asking the
    // provider's object for it.
    auto* view = node->AddComponent<CharacterView>();
    view->avatarProvider = provider;
    view->modelParent = Child(*node, "ModelParent");
    return provider;
}

// The window tags this card's upgrade holder, select holder and close button for the tutorials, so
// those three must be set here.
CharacterInfoCardController* BuildCharacterCard(GameObject& root, const Template::Panels& panels) {
    GameObject* node = Child(root, Template::CharacterCardName);
    auto* card = node->AddComponent<CharacterInfoCardController>();
    card->background = node->AddComponent<Platform::Image>();
    card->bottomPanel = AddImage(*node, "BottomPanel");
    card->lockedBottomPanel = AddImage(*node, "LockedBottomPanel");
    card->nameTagBackground = AddImage(*node, "NameTag");
    card->levelBar = AddLevelBar(*node);
    CharactersWindowTemplate::BuildCardButtons(*node, card->buttons);
    card->reachTierXText = AddText(*node, "ReachTier");
    card->closeButton = AddButton(*node, Template::CloseButtonName);
    card->abilityName = AddText(*node, "AbilityName");
    card->abilityCharges = AddText(*node, "AbilityCharges");
    card->abilityIcon = AddImage(*node, "AbilityIcon");
    // Without a factory neither the panel nor its "Info" node is made.
    if (panels.ItemInfo) card->InfoPanel = panels.ItemInfo(*Child(*node, "Info"));
    // The card gets a provider and view of its own, so the model on the card is separate from the
    // one in the overview.
    card->cardAvatarProvider = AddLocalAvatar(*node, "CardAvatar");
    card->upgradeAnimator = node->AddComponent<Platform::Animator>();
    // A second animator, on the avatar's node and not the card's, so the model can be animated
    // apart from the card. It needs the provider created above.
    card->upgradeModelAnimator =
        card->cardAvatarProvider->GetGameObject()->AddComponent<Platform::Animator>();
    return card;
}

EquipmentStatsBar* AddStatsBar(GameObject& panel, const char* name) {
    GameObject* node = Child(panel, name);
    auto* bar = node->AddComponent<EquipmentStatsBar>();
    // Placed on the bar's root, above the value, modifier and arrow, so it acts on the bar as a
    // whole.
    bar->canvasGroup = node->AddComponent<Platform::CanvasGroup>();
    bar->statsBackgroundImage = node->AddComponent<Platform::Image>();
    bar->statValue = AddText(*node, "Value");
    bar->modifierValue = AddText(*node, "Modifier");
    bar->incrementArrow = Child(*node, "Arrow");
    return bar;
}

// Takes no panel factories: unlike the character card, it builds its stats panel directly.
EquipmentInfoCardController* BuildEquipmentCard(GameObject& root) {
    GameObject* node = Child(root, Template::EquipmentCardName);
    auto* card = node->AddComponent<EquipmentInfoCardController>();
    card->background = node->AddComponent<Platform::Image>();
    card->itemName = AddText(*node, "Name");
    card->itemRarity = AddText(*node, "Rarity");
    // Both a 3D container and a flat icon are made, leaving the controller free to use either.
    card->icon3DContainer = Child(*node, "Icon3D");
    card->equipmentIcon = AddImage(*node, "Icon");
    card->bottomPanel = AddImage(*node, "BottomPanel");
    card->lockedBottomPanel = AddImage(*node, "LockedBottomPanel");
    card->nameTagBackground = AddImage(*node, "NameTag");
    CharactersWindowTemplate::BuildCardButtons(*node, card->buttons);
    card->reachTierXText = AddText(*node, "ReachTier");
    GameObject* statsNode = Child(*node, "Stats");
    // The panel component sits on the parent of its five bars, and each bar goes into the field
    // that matches its node's name.
    auto* stats = statsNode->AddComponent<EquipmentStatsPanel>();
    stats->speedBar = AddStatsBar(*statsNode, "Speed");
    stats->jumpBar = AddStatsBar(*statsNode, "Jump");
    stats->staminaBar = AddStatsBar(*statsNode, "Stamina");
    stats->skillBar = AddStatsBar(*statsNode, "Skill");
    stats->powerBar = AddStatsBar(*statsNode, "Power");
    card->equipmentStatsPanel = stats;
    card->levelBar = AddLevelBar(*node);
    card->upgradeAnimator = node->AddComponent<Platform::Animator>();
    card->closeButton = AddButton(*node, Template::CloseButtonName);
    return card;
}

// The badge kind of a tab's card.
Orvex::UI::InGameNotificationType TabBadge(TabID tab) {
    using Orvex::UI::InGameNotificationType;
    // The characters tab leaves the switch and takes the return below it. So would a tab added
    // without a case of its own, which would then carry the characters badge kind.
    switch (tab) {
        case TabID::Jersey:
            return InGameNotificationType::JerseyTabNotification;
        case TabID::Wrists:
            return InGameNotificationType::WristsTabNotification;
        case TabID::Shoes:
            return InGameNotificationType::ShoesTabNotification;
        case TabID::Shorts:
            return InGameNotificationType::ShortsTabNotification;
        case TabID::RacketFrame:
            return InGameNotificationType::RacketFrameTabNotification;
        case TabID::Characters:
            break;
    }
    return InGameNotificationType::CharactersTabNotification;
}

// A tab card's badge: the tab's unseen new items, its upgrades to be had and
// its tier-unlock mark, each on an icon of its own with its count.
void AddTabBadge(GameObject& card, TabID tab) {
    auto* badge = card.AddComponent<CharacterInGameNotificationComponent>();
    badge->notificationType = TabBadge(tab);
    GameObject* icon = Child(card, Template::TabBadgeName);
    // The count is a child of the icon, so hiding the icon hides it too. No field receives the
    // text; it is reachable only through the icon's node.
    AddText(*icon, "Count");
    badge->notificationIcon = icon;
    GameObject* upgrades = Child(card, Template::UpgradesBadgeName);
    AddText(*upgrades, "Count");
    badge->upgradesNotificationIcon = upgrades;
    // Unlike the two icons above, this mark gets no count text.
    badge->tierUnlockNotificationIcon = Child(card, Template::TierUnlockBadgeName);
}

}  // namespace

// Shared by both info cards, so a button added here appears on each of them.
void CharactersWindowTemplate::BuildCardButtons(GameObject& card, InfoCardButtons& buttons) {
    // Each button is wrapped in a holder, and the holder is what gets stored: "Select" makes a
    // node of that name with a "SelectButton" child. Code that needs the button itself has to look
    // beneath the holder.
    auto holder = [&card](const char* name) {
        GameObject* node = Child(card, name);
        AddButton(*node, std::string(name) + "Button");
        return node;
    };
    buttons.selectButtonHolder = holder("Select");
    buttons.selectedButtonHolder = holder("Selected");
    buttons.getMoreButtonHolder = holder("GetMore");
    buttons.getMoreLargeButtonHolder = holder("GetMoreLarge");
    buttons.upgradeButtonHolder = holder("Upgrade");
    buttons.maxLevelButtonHolder = holder("MaxLevel");
    // The cost text hangs on the card and not in the upgrade holder, so hiding that holder doesn't
    // hide the cost.
    buttons.upgradeCost = AddText(card, "Cost");
}

// Adds the slot to a node the caller has already made, which lets a tab card be a full slot with
// its badge on the same node.
CharacterSlot* CharactersWindowTemplate::BuildSlot(GameObject& root) {
    // The new-item badge, which the slot finds on its node when it wakes.
    root.AddComponent<CharacterSlotNotificationController>()->newItemNotificationIcon =
        Child(root, SlotNewItemBadgeName);
    // Added after the notification controller, so that the controller is already on the node when
    // the slot wakes and looks for it.
    auto* slot = root.AddComponent<CharacterSlot>();
    slot->background = root.AddComponent<Platform::Image>();
    slot->button = root.AddComponent<Platform::Button>();
    slot->outerFrameNode = Child(root, SlotFrameName);
    slot->equippedNotificationIcon = Child(root, SlotEquippedName);
    slot->gachaLockedOverlay = Child(root, SlotOverlayName);
    // The unlock animator is on a child, so it is separate from the click sequence on the slot's
    // root.
    slot->unlockAnimator = Child(root, SlotUnlockName)->AddComponent<Platform::Animator>();
    auto* sequence = root.AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1F, 0.1F};
    slot->clickAnimationSequencer = sequence;
    slot->nameTagBackground = AddImage(root, "NameTag");
    slot->bottomInfoContainer = AddImage(root, "BottomInfo");
    slot->itemName = AddText(root, "Name");
    slot->icon = AddImage(root, "Icon");
    slot->levelBar = AddLevelBar(root);
    return slot;
}

// Must run before the window wakes: Awake reads these handles to find the character view and to
// tag the tutorial targets, and skips those still empty.
void CharactersWindowTemplate::BuildWindow(GameObject& root, CharactersWindow& window, const Panels& panels,
                                           const char* slotTemplateId) {
    window.backButton = AddButton(root, BackButtonName);
    window.localAvatarProvider = AddLocalAvatar(root, AvatarName);
    // The node is made even without a factory. In that case the handle stays empty and RefreshUI
    // passes over the panel; the ability panel below works the same way.
    GameObject* itemInfo = Child(root, ItemInfoName);
    if (panels.ItemInfo) window.selectedItemInfoPanel = panels.ItemInfo(*itemInfo);
    GameObject* abilityInfo = Child(root, AbilityInfoName);
    if (panels.AbilityInfo) window.abilityInfoPanel = panels.AbilityInfo(*abilityInfo);
    auto* blocker = Child(root, InputBlockerName)->AddComponent<Platform::RaycastTarget>();
    // Starts off, since the window treats a blocker that is on as a reason to ignore back presses.
    // It is switched on when an upgrade starts.
    blocker->SetRaycastTarget(false);
    window.inputBlocker = blocker;
    window.selectionPanelGroup = Child(root, "SelectionPanelGroup");

    window.characterInfoCardController = BuildCharacterCard(root, panels);
    window.equipmentInfoCardController = BuildEquipmentCard(root);

    GameObject* panelNode = Child(root, TabPanelName);
    auto* panel = panelNode->AddComponent<CharactersWindowTabSelectionPanel>();
    panel->animator = panelNode->AddComponent<Platform::Animator>();
    // Characters must stay first, because ShowAndGetCharacterSlot opens the characters tab as
    // index 0.
    for (TabID tab :
         {TabID::Characters, TabID::Jersey, TabID::Wrists, TabID::Shoes, TabID::Shorts, TabID::RacketFrame}) {
        Platform::Button* button = AddButton(*panelNode, TabButtonPrefix + ToName(tab));
        // The tab entry and its slot are appended in the same pass, which keeps both lists in
        // step: index 3 is Shoes in each. RefreshUI pairs them by that index, so neither may be
        // added alone.
        panel->tabTransitionInfo.push_back({button, tab});
        GameObject* card = Child(root, TabCardPrefix + ToName(tab));
        window.avatarSlots.emplace_back(BuildSlot(*card));
        AddTabBadge(*card, tab);
    }
    GameObject* gridNode = Child(*panelNode, GridName);
    gridNode->AddComponent<Platform::RectTransform>()->sizeDelta = {400, 800};
    auto* grid = gridNode->AddComponent<CharactersScrollAdapter>();
    // Grid slots come from this template, while the tab cards above are built directly, so a
    // change to one isn't sure to reach the other.
    grid->parameters.itemPrefab = Prefab::LoadTemplate(slotTemplateId);
    grid->parameters.snapToItems = false;
    panel->charactersScrollAdapter = grid;
    // Handed over once the tabs, animator and grid are in place. The panel's Start subscribes the
    // buttons it finds in the tab list, so the list must be complete by then.
    window.selectionPanel = panel;
}

}  // namespace Corvalis::Characters::UI
