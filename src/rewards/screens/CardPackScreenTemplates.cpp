/*
 * Builds in code the node trees, components and animator graphs of the card-pack screens, and
 * registers the builders under the ids and keys by which they are loaded. A builder makes its
 * nodes first and then stores their components in the fields of the view, popup or controller,
 * which works through those fields later. Register covers the slot view and the windows, and has
 * to run before BuildSlotRow loads the slot template. Cards and pack models take another path:
 * Catalog maps their asset keys to node templates, and InstallCatalog hands that catalogue to the
 * asset system.
 */
#include "rewards/screens/CardPackScreenTemplates.h"

#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "match/results/FlyingReward.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "rewards/screens/GachaExtraCardController.h"
#include "rewards/screens/GachaOpenPackWindow.h"
#include "rewards/screens/GachaPackPopup.h"
#include "rewards/screens/GachaSlotView.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "ui/UIType.h"
#include "ui/widgets/StandardTimer.h"
#include "windowscore/GameWindowTemplates.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Handle;
using Platform::Prefab;
using Templates = CardPackScreenTemplates;

// These names identify node templates and are distinct from the asset keys. Catalog joins the two,
// so many pack keys can lead to the one pack model template.
constexpr const char* CardDisplayTemplateName = "CardPackScreens.RewardCardSpriteDisplay";
constexpr const char* PackModelTemplateName = "CardPackScreens.PackModel";

// Relays the card clips' events to the card's animator hooks.
class CardAnimationEvents final : public Platform::Component {
protected:
    // Answers true only for a message it has passed on. The hooks are looked up on this
    // component's own node, so it must sit beside the RewardCardAnimator, as BuildCardDisplay
    // arranges. The two names must match the events added to the card's animator there.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument&) override {
        auto* hooks = GetComponent<Orvex::Corvalis::RewardCard::RewardCardAnimator>();
        if (hooks == nullptr) return false;
        if (method == "RefreshDuplicateCard") {
            hooks->RefreshDuplicateCard();
            return true;
        }
        if (method == "OnShowDuplicate") {
            hooks->OnShowDuplicate();
            return true;
        }
        return false;
    }
};

// Parts that start hidden are switched off here, right after their creation and before the caller
// adds components to them.
GameObject* Child(GameObject& parent, const char* name, bool active = true) {
    GameObject* node = Prefab::CreateChild(parent, name);
    if (!active) node->SetActive(false);
    return node;
}

Platform::TextComponentBase* AddText(GameObject& parent, const char* name, std::string text = {}) {
    auto* field = Child(parent, name)->AddComponent<Platform::UiText>();
    field->SetText(std::move(text));
    return field;
}

// Image and button share one node, so a caller that hides, tags or moves the button's node affects
// both together.
Platform::Button* AddButton(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Image>();
    return node->AddComponent<Platform::Button>();
}

Orvex::UI::StandardTimer* AddTimer(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* timer = node->AddComponent<Orvex::UI::StandardTimer>();
    // The text is a child of the timer's node, so switching that node off hides the digits as
    // well.
    timer->timerText = Handle<Platform::ITextComponent>(AddText(*node, "Text"));
    return timer;
}

// A state reached from any other state by its trigger of the same role.
void AddTriggeredState(Platform::Animator& animator, const std::string& state, const std::string& trigger,
                       std::vector<std::shared_ptr<Platform::StateMachineBehaviour>> behaviours = {}) {
    animator.AddState(state, std::move(behaviours));
    // The empty source name stands for any state. A slot can therefore go to "Locked" from "Free"
    // or from "Open" without a transition for each pair.
    animator.AddTransition("", state, trigger);
}

GachaOpenButton* AddOpenButton(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Image>();
    auto* open = node->AddComponent<GachaOpenButton>();
    open->button = node->AddComponent<Platform::Button>();
    // The gem price has a container of its own inside the button, so it can be hidden while the
    // button stays usable.
    GameObject* gems = Child(*node, "GemsContainer");
    open->gemsContainer = gems;
    open->gemsText = AddText(*gems, "GemsText");
    return open;
}

// ---- slot view --------------------------------------------------------------------------

void BuildSlotView(GameObject& root) {
    auto* animator = root.AddComponent<Platform::Animator>();
    animator->SetRuntimeAnimatorController("GachaSlot");
    // "Free" has no trigger. It is entered by the Play call below and by the timed way out of
    // "Remove".
    animator->AddState("Free");
    AddTriggeredState(*animator, "SeeFirstTime", GachaSlotView::SeeFirstTimeAnimationTrigger);
    AddTriggeredState(*animator, "Locked", GachaSlotView::LockedAnimationTrigger);
    AddTriggeredState(*animator, "StartUnlock", GachaSlotView::StartUnlockAnimationTrigger);
    AddTriggeredState(*animator, "Unlocking", GachaSlotView::UnlockingAnimationTrigger);
    AddTriggeredState(*animator, "Open", GachaSlotView::OpenAnimationTrigger);
    AddTriggeredState(*animator, "Remove", GachaSlotView::RemoveAnimationTrigger,
                      {std::make_shared<RemoveSlotAnimationBehaviour>()});
    // An empty trigger makes a transition timed, with the last argument as the seconds to wait.
    // "SeeFirstTime" thus becomes "Locked" after 1 second, "StartUnlock" becomes "Unlocking" after
    // half a second, and "Remove" falls back to "Free" after half a second, none of them needing a
    // further trigger.
    animator->AddTransition("SeeFirstTime", "Locked", "", 1.0f);
    animator->AddTransition("StartUnlock", "Unlocking", "", 0.5f);
    animator->AddTransition("Remove", "Free", "", 0.5f);
    animator->Play("Free");
    root.AddComponent<Platform::Image>();
    root.AddComponent<Platform::Button>();
    root.AddComponent<Platform::AnimationSequence>()->stepDurations = {0.5f};
    // The view is added after the animator, image, button and sequence, which are already on its
    // node by then. Only the text, the holders and the timer are stored in its fields here.
    auto* view = root.AddComponent<GachaSlotView>();
    view->timerLockedText = AddText(root, "TimerLocked");
    view->packHolder = Child(root, "PackHolder");
    view->tapToUnlockContainer = Child(root, "TapToUnlock");
    view->gachaTimer = AddTimer(root, "Timer");
}

// ---- popups -----------------------------------------------------------------------------

template <class T>
T* AddWindow(GameObject& root) {
    // The window component goes on last, on the same node as the canvas and its group. The
    // returned pointer lets the caller fill in the fields of the concrete window type.
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    return root.AddComponent<T>();
}

// The parts every pack popup shows, under `panel`.
void BuildPackPopupBase(GachaPackPopup& popup, GameObject& panel) {
    // Each amount sits in a container with its text, so a row can be hidden as a whole when a pack
    // has nothing of that kind to show.
    GameObject* contentsNode = Child(panel, "Contents");
    auto* contents = contentsNode->AddComponent<GachaPackPopupContents>();
    contents->cardsText = AddText(*contentsNode, "Cards", "Cards: ");
    GameObject* coins = Child(*contentsNode, "Coins");
    contents->coinsContainer = coins;
    contents->coinsText = AddText(*coins, "Text", "Coins");
    GameObject* gems = Child(*contentsNode, "Gems");
    contents->gemsContainer = gems;
    contents->gemsText = AddText(*gems, "Text", "Gems");
    // The rarity rows are nested twice: hiding "Rarities" removes all four at once, while the
    // inner containers let a single rarity be left out.
    GameObject* rarities = Child(*contentsNode, "Rarities");
    contents->rarityCardsContainer = rarities;
    GameObject* common = Child(*rarities, "Common");
    contents->commonContainer = common;
    contents->commonText = AddText(*common, "Text");
    GameObject* rares = Child(*rarities, "Rares");
    contents->raresContainer = rares;
    contents->raresText = AddText(*rares, "Text");
    GameObject* epics = Child(*rarities, "Epics");
    contents->epicsContainer = epics;
    contents->epicsText = AddText(*epics, "Text");
    popup.gachaPackPopupContents = contents;
    popup.tierNameText = AddText(panel, "TierName");
    popup.packNameText = AddText(panel, "PackName");
    popup.packGlow = Child(panel, "PackGlow")->AddComponent<Platform::Image>();
    popup.packHolder = Child(panel, "PackHolder");
    // The open button is made for each popup that uses this base. BuildVictoryPackPopup later
    // moves and tags it, and BuildPopupNoButtons switches it off, so both must call this function
    // before they touch popup.openButton.
    popup.openButton = AddOpenButton(panel, "OpenButton");
}

void BuildVictoryPackPopup(GameObject& root) {
    auto* popup = AddWindow<GachaVictoryPackPopup>(root);
    GameObject* panel = Child(root, "PopupWindow");
    // The panel, not the root, is the animated part: the sequence sits on it, and the contents are
    // built beneath it so that they move along with it.
    popup->popupWindow = panel;
    auto* animation = panel->AddComponent<Platform::AnimationSequence>();
    animation->stepDurations = {0.3f};
    popup->popupAnimation = animation;
    BuildPackPopupBase(*popup, *panel);
    GameObject* timerNode = Child(*panel, "Timer");
    auto* timer = timerNode->AddComponent<GachaPackPopupTimer>();
    timer->unlockText = AddText(*timerNode, "UnlockText");
    GameObject* countdown = Child(*timerNode, "TimerContainer");
    timer->timerContainer = countdown;
    timer->gachaTimer = AddTimer(*countdown, "Countdown");
    // Starts hidden, and lies outside the countdown's container, so the notice and the countdown
    // can be switched separately.
    timer->anotherUnlockText = Child(*timerNode, "AnotherUnlock", false);
    popup->gachaPackPopupTimer = timer;
    GameObject* positions = Child(*panel, "ArrowPositions");
    // Makes one arrow position per slot view, kept in slot order. The names count from 1 while the
    // list counts from 0: "Position1" is entry 0 at x = -200, "Position2" is entry 1 at x = 0,
    // each 200 to the right of the one before. A change of SlotViewCount changes the number of
    // positions, but the first one stays at -200.
    for (int i = 0; i < Templates::SlotViewCount; ++i) {
        GameObject* position = Child(*positions, ("Position" + std::to_string(i + 1)).c_str());
        position->SetLocalPosition({-200.0f + 200.0f * static_cast<float>(i), -300.0f, 0.0f});
        popup->arrowPositions.emplace_back(position);
    }
    popup->arrow = Child(*panel, "Arrow");
    Platform::Button* startUnlock = AddButton(*panel, "StartUnlockButton");
    startUnlock->GetGameObject()->SetTag(Templates::StartUnlockButtonTag);
    popup->startUnlockButton = startUnlock;
    Platform::Button* speedUp = AddButton(*panel, "SpeedUpButton");
    popup->speedUpButton = speedUp;
    // The group is on the button's own node, so fading it also fades the text added below it.
    popup->speedUpCanvasGroup = speedUp->GetGameObject()->AddComponent<Platform::CanvasGroup>();
    popup->speedUpButtonText = AddText(*speedUp->GetGameObject(), "Text");
    // The speed-up layout has its own open and start buttons beside the normal ones. These two and
    // the speed-up button itself start hidden, which leaves the normal open and start buttons as
    // the popup's initial state.
    GachaOpenButton* openOnSpeedUp = AddOpenButton(*panel, "OpenButtonOnSpeedUp");
    openOnSpeedUp->GetGameObject()->SetActive(false);
    popup->openButtonOnSpeedUp = openOnSpeedUp;
    Platform::Button* startOnSpeedUp = AddButton(*panel, "StartUnlockButtonOnSpeedUp");
    startOnSpeedUp->GetGameObject()->SetActive(false);
    popup->startUnlockButtonOnSpeedUp = startOnSpeedUp;
    speedUp->GetGameObject()->SetActive(false);
    popup->openButton->GetGameObject()->SetLocalPosition({120.0f, -80.0f, 0.0f});
    popup->openButton->GetGameObject()->SetTag(Templates::OpenButtonTag);
}

void BuildPremiumPackPopup(GameObject& root) {
    auto* popup = AddWindow<GachaPremiumPackPopup>(root);
    BuildPackPopupBase(*popup, *Child(root, "PopupWindow"));
}

void BuildPopupNoButtons(GameObject& root) {
    auto* popup = AddWindow<GachaPopupNoButtons>(root);
    GameObject* panel = Child(root, "PopupWindow");
    BuildPackPopupBase(*popup, *panel);
    // The shared base has already made an open button, so it is switched off here. The field stays
    // set, and code that reads popup.openButton still finds an object.
    popup->openButton->GetGameObject()->SetActive(false);
    popup->closeButton = AddButton(*panel, "CloseButton");
}

// ---- the opening window -------------------------------------------------------------------

void BuildOpenAnimator(Platform::Animator& animator) {
    using Controller = GachaOpenAnimationController;
    // The graph runs from waiting through one of two openings to the reveal, alternates between
    // reveal and idle for the cards, then shows the lineup. From there it either reaches the
    // collect button and the exit, or prepares for another pack and returns to waiting.
    animator.SetRuntimeAnimatorController("GachaOpenPack");
    animator.AddState("Gacha_PackWaiting");
    animator.AddState("Gacha_PackOpening");
    animator.AddState("Gacha_PackOpeningGold");
    animator.AddState("Gacha_CardReveal", {std::make_shared<CardRevealAnimationBehaviour>()});
    animator.AddState("Gacha_CardIdle", {std::make_shared<CardIdleAnimationBehaviour>()});
    animator.AddState("Gacha_RewardsLineup");
    animator.AddState(Controller::LineupIdleState);
    animator.AddState(Controller::CollectButtonState);
    animator.AddState("Gacha_Exit", {std::make_shared<ExitOpenAnimationBehaviour>()});
    animator.AddState("Gacha_Closed");
    animator.AddState("Gacha_PrepareForReopen", {std::make_shared<GachaPrepareForReopenBehaviour>()});
    // Unlike in AddTriggeredState, the transitions here name their source state, so TriggerOpen
    // has a way out of "Gacha_PackWaiting" only. The normal and gold openings differ in their
    // state but take equally long and meet again at the first card reveal.
    animator.AddTransition("Gacha_PackWaiting", "Gacha_PackOpening", Controller::TriggerOpen);
    animator.AddTransition("Gacha_PackWaiting", "Gacha_PackOpeningGold", Controller::TriggerOpenGold);
    animator.AddTransition("Gacha_PackOpening", "Gacha_CardReveal", "", Templates::PackOpeningSeconds);
    animator.AddTransition("Gacha_PackOpeningGold", "Gacha_CardReveal", "", Templates::PackOpeningSeconds);
    // Idle is reached by a skip or by the reveal's time running out, whichever comes first, so the
    // code after it need not tell the two apart.
    animator.AddTransition("Gacha_CardReveal", "Gacha_CardIdle", Controller::TriggerSkip);
    animator.AddTransition("Gacha_CardReveal", "Gacha_CardIdle", "", Templates::CardRevealSeconds);
    // This pair forms the card loop. Three cards pass through reveal and idle three times: the
    // first reveal follows the opening by itself, the next two need TriggerCardReveal, and
    // TriggerLineup then leaves the loop.
    animator.AddTransition("Gacha_CardIdle", "Gacha_CardReveal", Controller::TriggerCardReveal);
    animator.AddTransition("Gacha_CardIdle", "Gacha_RewardsLineup", Controller::TriggerLineup);
    // Sent at time 0, at the very start of the lineup state and not at its end.
    animator.AddEvent("Gacha_RewardsLineup", 0.0f, "ShowAllCards");
    animator.AddTransition("Gacha_RewardsLineup", Controller::LineupIdleState, "", Templates::LineupSeconds);
    // The lineup idle state has no timed way out. It waits for one of two triggers: one brings up
    // the collect button, the other prepares for the next pack.
    animator.AddTransition(Controller::LineupIdleState, Controller::CollectButtonState,
                           Controller::TriggerCollectButtonAppear);
    animator.AddTransition(Controller::LineupIdleState, "Gacha_PrepareForReopen",
                           Controller::TriggerPrepareForReopen);
    // A second fork: the behaviour on this state has one trigger to start over with the next pack
    // and one to leave, so a reopening can still end in the normal exit.
    animator.AddTransition("Gacha_PrepareForReopen", "Gacha_PackWaiting",
                           GachaPrepareForReopenBehaviour::TriggerStartReopen);
    animator.AddTransition("Gacha_PrepareForReopen", "Gacha_Exit",
                           GachaPrepareForReopenBehaviour::TriggerExit);
    animator.AddTransition(Controller::CollectButtonState, "Gacha_Exit", Controller::TriggerExit);
    // "Gacha_Closed" is the end of the graph, since no transition leads out of it.
    animator.AddTransition("Gacha_Exit", "Gacha_Closed", "", Templates::ExitSeconds);
    animator.Play("Gacha_PackWaiting");
}

void BuildOpenPackWindow(GameObject& root) {
    auto* window = AddWindow<GachaOpenPackWindow>(root);
    window->packHolder = Child(root, "PackHolder");
    window->cardsHolder = Child(root, "CardsHolder");
    window->button = AddButton(root, "Button");
    GameObject* animated = Child(root, "Animation");
    // The animator is complete and playing its first state before the controller joins it on the
    // same node.
    BuildOpenAnimator(*animated->AddComponent<Platform::Animator>());
    auto* controller = animated->AddComponent<GachaOpenAnimationController>();
    window->animationController = controller;
    // The four rarity backgrounds start hidden, so nothing is shown behind the pack until one is
    // switched on.
    controller->commonBackground = Child(*animated, "CommonBackground", false);
    controller->rareBackground = Child(*animated, "RareBackground", false);
    controller->epicBackground = Child(*animated, "EpicBackground", false);
    controller->legendaryBackground = Child(*animated, "LegendaryBackground", false);
    controller->itemCategoryText = AddText(*animated, "ItemCategory");
    // Both number texts hang under one holder, so the whole counter can be shown or hidden in one
    // step.
    GameObject* counter = Child(*animated, "ItemNumber");
    controller->itemNumberHolder = counter;
    controller->numberSwapText = AddText(*counter, "NumberSwap");
    controller->numberActiveText = AddText(*counter, "NumberActive");
    // The layout group lines up the cards placed under this node, which starts hidden because the
    // lineup comes after the single reveals.
    GameObject* lineup = Child(*animated, "Lineup", false);
    controller->cardLineupLayoutGroup = lineup->AddComponent<Platform::HorizontalLayoutGroup>();
    // These two nodes carry no component. They only mark where the flying coins and gems are to
    // end.
    controller->flyingCoinsFinalTransform = Child(*animated, "CoinsCounter");
    controller->flyingGemsFinalTransform = Child(*animated, "GemsCounter");
    controller->collectRewardButton = AddButton(*animated, "CollectButton");
}

// ---- asset-addressing templates -----------------------------------------------------------

GameObject* BuildCardDisplay(GameObject* parent) {
    using namespace Orvex::Corvalis::RewardCard;
    GameObject* root = GameObject::Create(Templates::CardDisplayKey);
    root->SetParent(parent);
    auto* display = root->AddComponent<RewardCardSpriteDisplay>();
    // The display sits on the active root while the card below it starts inactive, so the display
    // can be found and set up before anything is visible.
    GameObject* card = Child(*root, "Card", false);
    auto* animator = card->AddComponent<Platform::Animator>();
    animator->SetRuntimeAnimatorController("RewardCard");
    animator->AddState("Hidden");
    AddTriggeredState(*animator, "Play", RewardCardDisplayBase::PlayTrigger);
    AddTriggeredState(*animator, "Play_FreeCard", RewardCardDisplayBase::PlayFreeCardTrigger);
    AddTriggeredState(*animator, "Duplicate", RewardCardDisplayBase::DuplicateTrigger);
    // Clip events take three steps: the animator sends the name, CardAnimationEvents on the same
    // node receives it, and RewardCardAnimator invokes the callback set for it. The tags' moment
    // thus comes 0.1 seconds into "Play", and the refund's moment CardRefreshSeconds into
    // "Duplicate". Renaming an event here without changing the relay would silently drop it.
    animator->AddEvent("Play", 0.1f, "OnShowDuplicate");
    animator->AddEvent("Duplicate", Templates::CardRefreshSeconds, "RefreshDuplicateCard");
    animator->Play("Hidden");
    auto* hooks = card->AddComponent<RewardCardAnimator>();
    hooks->animator = animator;
    card->AddComponent<CardAnimationEvents>();
    display->rewardCardAnimator = hooks;
    display->cardBackgroundImage = Child(*card, "Background")->AddComponent<Platform::Image>();
    display->cardFooterImage = Child(*card, "Footer")->AddComponent<Platform::Image>();
    display->iconImage = Child(*card, "Icon")->AddComponent<Platform::Image>();
    display->packNameText = AddText(*card, "Name");
    display->amountText = AddText(*card, "Amount");
    GameObject* tagsNode = Child(*card, "Tags");
    auto* tags = tagsNode->AddComponent<RewardCardTags>();
    // The tags start hidden, so a card shows none of them until ShowTagsForRewardCard has run.
    tags->duplicateTag = Child(*tagsNode, "Duplicate", false);
    tags->isNewTag = Child(*tagsNode, "New", false);
    tags->isReadyTag = Child(*tagsNode, "Ready", false);
    display->rewardCardTags = tags;
    Platform::Button* button = AddButton(*card, "Button");
    button->GetGameObject()->SetActive(false);
    display->cardButton = button;
    display->flyingCoinsRefund = Child(*card, "CoinsRefund")->AddComponent<Match::FlyingRewardBehaviour>();
    card->AddComponent<GachaRefundSoundPlayer>();
    return root;
}

GameObject* BuildPackModel(GameObject* parent) {
    // The root has a fixed name because this one builder serves all the pack keys. The triggers
    // are GachaSlotView's own constants, which keeps the model's states in step with the view that
    // names them.
    GameObject* root = GameObject::Create("PackModel");
    root->SetParent(parent);
    auto* animator = root->AddComponent<Platform::Animator>();
    animator->SetRuntimeAnimatorController("GachaPack");
    AddTriggeredState(*animator, "Idle", GachaSlotView::VictoryPackIdleAnimationTrigger);
    AddTriggeredState(*animator, "Open", GachaSlotView::VictoryPackOpenAnimationTrigger);
    root->AddComponent<Orvex::Gacha::GachaPackSounds>();
    return root;
}

}  // namespace

// Hands each builder over as a function pointer under its template id. The slot view goes directly
// to Prefab because it is no window.
void CardPackScreenTemplates::Register() {
    (void)Orvex::UI::UIType::Of<GachaVictoryPackPopup>();
    (void)Orvex::UI::UIType::Of<GachaPremiumPackPopup>();
    (void)Orvex::UI::UIType::Of<GachaPopupNoButtons>();
    (void)Orvex::UI::UIType::Of<GachaOpenPackWindow>();
    Prefab::Register(SlotViewId, &BuildSlotView);
    // The windows also go to the addressed templates the game's window
    // manager loads from (GameWindowTemplates::Catalog).
    GameWindowTemplates::RegisterTemplate(VictoryPackPopupId, &BuildVictoryPackPopup);
    GameWindowTemplates::RegisterTemplate(PremiumPackPopupId, &BuildPremiumPackPopup);
    GameWindowTemplates::RegisterTemplate(PopupNoButtonsId, &BuildPopupNoButtons);
    GameWindowTemplates::RegisterTemplate(OpenPackId, &BuildOpenPackWindow);
}

GameObject* CardPackScreenTemplates::BuildSlotRow(GameObject& parent) {
    GameObject* row = GameObject::Create("GachaSlots");
    row->SetParent(&parent);
    // The template is loaded once, copied for each slot and then destroyed. Without that last step
    // the loaded original would remain as a slot view outside the row.
    GameObject* slotTemplate = Prefab::LoadTemplate(SlotViewId);
    for (int i = 0; i < SlotViewCount; ++i) Prefab::Instantiate(slotTemplate, row);
    Platform::Object::DestroyImmediate(slotTemplate);
    // Added last, when the row already holds all its slot views, so the component never meets a
    // half-filled row.
    row->AddComponent<GachaSlotsView>();
    return row;
}

std::shared_ptr<Platform::Assets::ContentCatalogData> CardPackScreenTemplates::Catalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    // The node templates are registered once per process, even if several threads get here
    // together, while the catalogue itself is built anew on each call.
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Assets::NodeTemplates::Register(CardDisplayTemplateName, &BuildCardDisplay);
        Platform::Assets::NodeTemplates::Register(PackModelTemplateName, &BuildPackModel);
    });
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    // Adds one entry that can be looked up by `key` and is built by the named template. The key is
    // also passed to the location, so entries that share a template still have locations of their
    // own.
    const auto address = [&catalog](const std::string& key, const char* templateName) {
        catalog->AddEntry({key}, std::make_shared<ResourceLocation>(
                                     key, templateName, NodeTemplateProvider::Id, NodeTemplate::TypeName));
    };
    address(CardDisplayKey, CardDisplayTemplateName);
    // A set, because visuals may share a model. If a visual names "a" for both the slot and the
    // open menu, "a" gets one entry and not two. Empty names are skipped, as they give no key to
    // load by.
    std::set<std::string> models;
    for (Orvex::Gacha::GachaPackVisual* visual :
         Orvex::Gacha::GachaPackVisual::GetValues<Orvex::Gacha::GachaPackVisual>()) {
        if (!visual->SlotTemplate().empty()) models.insert(visual->SlotTemplate());
        if (!visual->OpenMenuTemplate().empty()) models.insert(visual->OpenMenuTemplate());
    }
    for (const std::string& key : models) address(key, PackModelTemplateName);
    return catalog;
}

void CardPackScreenTemplates::InstallCatalog() {
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    // Initialisation is started before the catalogue is added, and only if the system is not yet
    // initialised. Neither operation is awaited here: each is passed straight to Release, so a
    // caller must not take the catalogue as ready merely because this method has returned.
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(Catalog()));
}

}  // namespace Corvalis::UI
