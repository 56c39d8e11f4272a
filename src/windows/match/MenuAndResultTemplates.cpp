/*
 * Builds the main menu and the match result window in code, from shared helpers for character
 * views, currency counters and the small profile button. A builder adds the window component to
 * the root, hangs named nodes below it and stores their components in the window's fields. On the
 * result window a HUD is added last, because its flights start and end at nodes built before it;
 * its panel animation then drives the sequence through timed messages. Register hands the builders
 * to the registry, and a hook lets other code extend the main menu.
 */
#include "windows/match/MenuAndResultTemplates.h"

#include <vector>

#include "characters/CorvaAvatar.h"
#include "characters/view/CharacterNotifications.h"
#include "characters/view/CharacterView.h"
#include "match/hud/HUDAnimationController.h"
#include "match/hud/HudSeams.h"
#include "match/hud/SpeechBubble.h"
#include "match/results/FlyingReward.h"
#include "match/results/MatchResultsGachaPanel.h"
#include "match/results/ResultWindowAvatarController.h"
#include "match/results/ResultsScreenBackOnClick.h"
#include "match/view/BlurController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Effects.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "rewards/screens/GachaSlotView.h"
#include "ui/UIType.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "windows/match/CorvaCurrencyUpdater.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/menus/ShopWindow.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windows/profile/ProfileDisplay.h"
#include "windows/profile/XPBar.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Templates = MenuAndResultTemplates;
using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;

GameObject* Child(GameObject& parent, const char* name) { return Prefab::CreateChild(parent, name); }

// A character view named "Avatar" under `parent` with its avatar provider P
// and the node its model goes under.
template <class P>
Characters::CharacterView* AddCharacterView(GameObject& parent) {
    // The provider type is the one thing that differs between the views built here: it decides
    // whose avatar is shown. The view and its provider share this node, while the model gets a
    // child node of its own.
    GameObject* node = Child(parent, "Avatar");
    auto* provider = node->AddComponent<P>();
    auto* view = node->AddComponent<Characters::CharacterView>();
    view->avatarProvider = provider;
    view->modelParent = Child(*node, "ModelParent");
    return view;
}

// The part the layers above add to the main menu (none when unset).
Templates::MainMenuPart mainMenuPart = nullptr;

// A button node `name` under `parent`: a picture and the button B.
template <class B>
B* AddButtonOf(GameObject& parent, const char* name) {
    // The picture goes on first, so it is already there when the button component is created.
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Image>();
    return node->AddComponent<B>();
}

// A coin or gem counter under `parent`: its amount text and its button,
// which opens the shop at the product's section; `fetchWinner` on result
// screens.
CorvaCurrencyUpdater* AddCounter(GameObject& parent, const char* name, const char* product,
                                 bool fetchWinner) {
    // Counter and button sit on the same node and the button points at the counter. The product is
    // stored on the counter alone, so the button has to get it from there.
    auto* button = AddButtonOf<CurrencyCounterButton>(parent, name);
    GameObject* node = button->GetGameObject();
    auto* counter = node->AddComponent<CorvaCurrencyUpdater>();
    counter->product = product;
    counter->fetchWinner = fetchWinner;
    // The field is typed by the text interface, so the concrete RichText is wrapped in a handle of
    // that interface.
    counter->currencyText = Platform::Handle<Platform::ITextComponent>(
        Child(*node, "Amount")->AddComponent<Platform::RichText>());
    button->counter = counter;
    return counter;
}

// The small profile button's parts on `node`: its XP bar, short name and picture.
CharacterProfileButton* AddProfileButtonParts(GameObject& node, bool refreshOnEnable) {
    auto* profile = node.AddComponent<CharacterProfileButton>();
    // The main menu passes true. The results HUD passes false, because there the old level has to
    // stay on display until the experience flight moves it on; a refresh on enabling would give
    // the new value away early.
    profile->refreshOnEnable = refreshOnEnable;
    GameObject* barNode = Child(node, "XPBar");
    // The level and XP texts belong to the bar's own node, whereas the username and picture hang
    // directly under the button.
    auto* bar = barNode->AddComponent<XPBar>();
    bar->currentLevelText = AddText(*barNode, "CurrentLevel");
    bar->currentXPProgression = AddText(*barNode, "CurrentXP");
    bar->levelingXPProgression = AddText(*barNode, "NextLevelXP");
    bar->xpSlider = Child(*barNode, "Slider")->AddComponent<Platform::Slider>();
    profile->xpBar = bar;
    profile->usernameText = AddText(node, "Username");
    profile->profileImage = Child(node, "Picture")->AddComponent<Platform::Image>();
    return profile;
}

// The characters button's badge: the unseen new characters, the upgrades
// to be had and the tier-unlock mark, each on an icon of its own.
void AddCharactersBadge(GameObject& button) {
    auto* badge = button.AddComponent<Characters::CharacterInGameNotificationComponent>();
    badge->notificationType = Orvex::UI::InGameNotificationType::CharactersNotification;
    GameObject* icon = Child(button, Templates::BadgeName);
    // The text is not stored in a field, so it has to be looked up under the icon by whoever
    // writes the number. The same goes for the upgrades count below.
    AddText(*icon, "Count");
    badge->notificationIcon = icon;
    GameObject* upgrades = Child(button, Templates::UpgradesBadgeName);
    AddText(*upgrades, "Count");
    badge->upgradesNotificationIcon = upgrades;
    // This icon is a mere mark and gets no "Count" child, unlike the two above, so code that fills
    // in counts cannot treat the three alike.
    badge->tierUnlockNotificationIcon = Child(button, Templates::TierUnlockBadgeName);
}

// Serves both the registered template and the public BuildMainMenu, so a change here reaches both
// ways of building the menu.
void BuildMainMenuTemplate(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MainMenuWindow>(root);
    root.AddComponent<Match::CanvasBlurController>();
    window->characterView = AddCharacterView<Characters::LocalPlayerAvatarProvider>(root);
    window->popupPromotionComponent = Child(root, "PopupPromotions");
    GameObject* play = Child(root, "PlayButton");
    play->AddComponent<Platform::Image>();
    auto* playButton = play->AddComponent<TransitionToStateButtonOnClick>();
    // The target is given by name, so the text must match the state's name exactly; the compiler
    // cannot check it.
    playButton->toStateString = Templates::TierSelectorStateName;
    // ShinyButton joins the click button and the shine effect on this node. The window keeps the
    // ShinyButton, from which the inner button can be reached through its field.
    auto* shiny = play->AddComponent<ShinyButton>();
    shiny->button = playButton;
    shiny->uiShiny = play->AddComponent<Platform::ShineEffect>();
    window->playButton = shiny;
    GameObject* characters = Child(root, "CharactersButton");
    characters->SetTag(Templates::CharactersButtonTag);
    characters->AddComponent<Platform::Image>();
    characters->AddComponent<OpenCharactersWindowOnClick>()->window = Window::Characters();
    AddCharactersBadge(*characters);
    AddButtonOf<OpenWindowOnClick>(root, Templates::SettingsButtonName)->window = Window::Settings();
    auto* profile = AddButtonOf<OpenWindowOnClick>(root, Templates::ProfileButtonName);
    profile->window = Window::Profile();
    // The parts go straight onto the button's node, so the whole profile display is the click
    // area's own content and not a sibling of it.
    AddProfileButtonParts(*profile->GetGameObject(), true);
    AddButtonOf<OpenShopOnClick>(root, Templates::ShopButtonName);
    AddCounter(root, Templates::CoinsCounterName, "coin", false);
    AddCounter(root, Templates::GemsCounterName, "gem", false);
    // The row comes complete from the card-pack templates; only its view is picked up here for the
    // window, and its first slot is tagged below.
    GameObject* row = CardPackScreenTemplates::BuildSlotRow(root);
    window->gachaSlots = row->GetComponent<GachaSlotsView>();
    const std::vector<GameObject*> slots = row->Children();
    // The tag marks the first child of the row. The check is needed because front() on an empty
    // vector is undefined; a row without slots simply leaves the tag unused.
    if (!slots.empty()) slots.front()->SetTag(Templates::FirstPackSlotTag);
    // Runs last, so the hook finds the finished menu and can attach to its nodes by name or tag.
    if (mainMenuPart != nullptr) mainMenuPart(root);
}

Platform::Graphics::ParticleSystem* AddParticles(GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<Platform::Graphics::ParticleSystem>();
}

template <class P>
Match::ResultWindowAvatarController* AddAvatar(GameObject& parent, const char* name) {
    // The local and the opponent avatar are both built here, so names such as "Header" and
    // "Profile" occur once under each. Look them up from the avatar's node, not from the window's
    // root.
    GameObject* node = Child(parent, name);
    auto* avatar = node->AddComponent<Match::ResultWindowAvatarController>();
    avatar->characterView = AddCharacterView<P>(*node);
    GameObject* headerRoot = Child(*node, "HeaderRoot");
    // The container is stored next to the text, which allows the header to be shown or hidden as a
    // whole.
    avatar->headerRoot = headerRoot;
    avatar->header = Platform::Handle<Platform::ITextComponent>(AddText(*headerRoot, "Header"));
    GameObject* profileNode = Child(*node, "Profile");
    // Only the level and the username are connected on this display; its country flag and profile
    // picture fields are not assigned here.
    auto* profile = profileNode->AddComponent<ProfileDisplay>();
    profile->levelText = AddText(*profileNode, "Level");
    profile->username = AddText(*profileNode, "Username");
    avatar->profile = Platform::Handle<Match::IProfileDisplay>(profile);
    avatar->winParticleSystem = AddParticles(*node, "WinParticles");
    return avatar;
}

// The results window as the results HUD reads it (the window's node holds
// both, so the window outlives the HUD's use of it). A winner's experience
// flight waits for the coins' (the HUD starts only a loser's at the panel's
// end): the panel's animation sends WinnerXpMessage once the coins have
// landed, and for a winner this starts it.
class ResultWindowHudView final : public Platform::Component, public Match::IMatchResultWindow {
public:
    // AddResultsHud uses this constant for the animation event too, so the sent and the expected
    // name stay the same when it is changed.
    static constexpr std::string_view WinnerXpMessage = "StartWinnerXpAnimation";

    Platform::Handle<MatchResultWindow> window;
    Platform::Handle<Match::HUDAnimationController> hud;

    // Reads as false once the window is gone, as do the two queries below, so the HUD needs no
    // check of its own.
    [[nodiscard]] bool HasPlayedXPAnimations() const override {
        const MatchResultWindow* w = window.Get();
        return w != nullptr && w->HasPlayedXPAnimations;
    }
    [[nodiscard]] bool HasPlayedCurrencyAnimations() const override {
        const MatchResultWindow* w = window.Get();
        return w != nullptr && w->HasPlayedCurrencyAnimations;
    }
    [[nodiscard]] bool IsLocalPlayerWinner() const override {
        const MatchResultWindow* w = window.Get();
        return w != nullptr && w->IsLocalPlayerWinner();
    }

protected:
    // The returned value tells whether the message was meant for this component, not whether a
    // flight began. For a loser the message is still answered with true, but no experience flight
    // is started here.
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument&) override {
        if (method != WinnerXpMessage) return false;
        Match::HUDAnimationController* controller = hud.Get();
        // The winner is asked for when the message arrives and not while the HUD is being built,
        // so the match result may be set on the window in between.
        if (controller != nullptr && IsLocalPlayerWinner()) controller->StartXpAnimation();
        return true;
    }
};

// A flight of the results HUD from `start` to `end`.
Match::FlyingRewardBehaviour* AddFlight(GameObject& hud, const char* name, GameObject* start,
                                        GameObject* end) {
    // The end points are existing nodes elsewhere in the window; the flight gets a node of its own
    // under the HUD and merely refers to them.
    auto* flight = Child(hud, name)->AddComponent<Match::FlyingRewardBehaviour>();
    flight->StartTransform = Platform::Handle<GameObject>(start);
    flight->EndTransform = Platform::Handle<GameObject>(end);
    return flight;
}

// The results HUD: the coin flight from the coins won to the coin counter,
// the experience flight from the XP gained to the small profile (which
// shows the last displayed level and animates to the new one), the plus
// buttons of both counters, and the panel's entry animation whose events
// start the widgets' sounds, the coin flight and the experience flight (a
// loser's at the panel's end, a winner's after the coins').
void AddResultsHud(GameObject& root, MatchResultWindow& window, CorvaCurrencyUpdater& coins,
                   CorvaCurrencyUpdater& gems) {
    // The window's coin and XP texts must be set before this runs, because both are dereferenced
    // below to find the start points of the flights.
    GameObject* node = Child(root, Templates::ResultsHudName);
    auto* hud = node->AddComponent<Match::HUDAnimationController>();
    // The view has to be on the same node as the animator, as that is where the animation's
    // messages arrive.
    auto* view = node->AddComponent<ResultWindowHudView>();
    view->window = &window;
    view->hud = hud;
    hud->matchResultWindow = view;
    auto* profile = AddProfileButtonParts(*Child(*node, "Profile"), false);
    hud->characterProfile = profile;
    hud->currencyAnimation =
        AddFlight(*node, "CoinsFlight", window.coinText.Get()->GetGameObject(), coins.GetGameObject());
    hud->xpAnimation =
        AddFlight(*node, "XpFlight", window.xpText.Get()->GetGameObject(), profile->GetGameObject());
    // Adds a second button as a child of the counter and points it at the same counter, so
    // pressing the plus or the counter itself concerns the same product. The counter's address
    // stays usable as long as the node, since the plus button lives below it.
    const auto plus = [](CorvaCurrencyUpdater& counter) {
        auto* button = AddButtonOf<CurrencyCounterButton>(*counter.GetGameObject(), "Plus");
        button->counter = &counter;
        return button;
    };
    hud->plusCoinsButton = plus(coins);
    hud->plusGemsButton = plus(gems);
    auto* animator = node->AddComponent<Platform::Animator>();
    animator->AddState(Templates::ResultsPanelEnterState);
    // The events form a timeline in seconds: coin widget at 0.2, coin flight at 0.3, XP widget at
    // 0.6, panel end at 0.8, winner's experience at 1.4. A winner's flight thus starts 0.6 after
    // the panel's end and 1.1 after the coins take off. If the coin flight is made longer, the
    // last time has to move with it, or the two flights overlap.
    animator->AddEvent(Templates::ResultsPanelEnterState, 0.2f, "OnPanelCoinsWidgetStartAnimation");
    animator->AddEvent(Templates::ResultsPanelEnterState, 0.3f, "StartCurrencyAnimation");
    animator->AddEvent(Templates::ResultsPanelEnterState, 0.6f, "OnPanelXPWidgetStartAnimation");
    animator->AddEvent(Templates::ResultsPanelEnterState, 0.8f, "OnPanelEnterAnimationFinished");
    animator->AddEvent(Templates::ResultsPanelEnterState, 1.4f,
                       std::string(ResultWindowHudView::WinnerXpMessage));
    // Called once the state and its five events are in place, so the early ones at 0.2 and 0.3 are
    // not missed.
    animator->Play(Templates::ResultsPanelEnterState);
}

// The order matters towards the end: the texts and counters have to exist before the HUD is added.
void BuildMatchResult(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MatchResultWindow>(root);
    root.AddComponent<Match::CanvasBlurController>();
    window->localAvatar = AddAvatar<Characters::LocalPlayerAvatarProvider>(root, "LocalAvatar");
    window->opponentAvatar = AddAvatar<Characters::OpponentPlayerAvatarProvider>(root, "OpponentAvatar");
    window->scoreText = AddText(root, "Score");
    window->xpText = AddText(root, "XP");
    window->tierName = AddText(root, "TierName");
    window->coinText = AddText(root, "Coins");
    GameObject* prizeRoad = Child(root, "PrizeRoadPoints");
    // Panel and text are stored separately, so the points can be hidden together with their frame
    // and not just emptied.
    window->prizeRoadPointsPanel = prizeRoad;
    window->prizeRoadPointsText = AddText(*prizeRoad, "Points");
    window->localPlayerConfetti = AddParticles(root, "LocalConfetti");
    window->opponentPlayerConfetti = AddParticles(root, "OpponentConfetti");
    window->rematchButton = AddButton(root, "RematchButton");
    GameObject* home = Child(root, "HomeButton");
    home->SetTag(Templates::ResultHomeButtonTag);
    window->homeButton = home->AddComponent<Match::ResultsScreenBackOnClick>();
    // The flag is true for both counters here and false on the main menu, which is the one
    // difference in how AddCounter is used on the two screens.
    CorvaCurrencyUpdater* coins = AddCounter(root, "CoinsButton", "coin", true);
    CorvaCurrencyUpdater* gems = AddCounter(root, "GemsButton", "gem", true);
    // AddCounter returns the counter, so its button is fetched back from the shared node. It is
    // found under the base type Platform::Button. The plus button added later sits on a child
    // node.
    window->coinsButton = coins->GetGameObject()->GetComponent<Platform::Button>();
    window->gemsButton = gems->GetGameObject()->GetComponent<Platform::Button>();
    GameObject* packs = Child(root, "GachaPanel");
    packs->SetTag(Templates::ResultPackPanelTag);
    // The animator and picture are added ahead of the panel component, so both are on the node
    // when it is created.
    packs->AddComponent<Platform::Animator>();
    packs->AddComponent<Platform::Image>();
    window->matchResultsGachaPanel = packs->AddComponent<Match::MatchResultsGachaPanel>();
    GameObject* bubble = Child(root, "RematchDeclinedBubble");
    bubble->AddComponent<Platform::Animator>();
    window->rematchDeclinedBubble = bubble->AddComponent<Match::SpeechBubble>();
    // Kept at the end because the HUD reads coinText and xpText from the window and takes both
    // counters by reference.
    AddResultsHud(root, *window, *coins, *gems);
}

}  // namespace

// Menus that are already built keep what they have; the new part is used from the next build on.
// Null turns the extension off.
void MenuAndResultTemplates::SetMainMenuPart(MainMenuPart part) noexcept { mainMenuPart = part; }

// Builds directly on the given root, including the added part, and does not depend on Register for
// this builder's own lookup.
void MenuAndResultTemplates::BuildMainMenu(GameObject& root) { BuildMainMenuTemplate(root); }

void MenuAndResultTemplates::Register() {
    (void)Orvex::UI::UIType::Of<MainMenuWindow>();
    (void)Orvex::UI::UIType::Of<MatchResultWindow>();
    // Registers the card-pack templates along with these, so a caller needs no separate call for
    // the screens that go with the main menu's slot row.
    CardPackScreenTemplates::Register();
    GameWindowTemplates::RegisterTemplate(MainMenuId, &BuildMainMenuTemplate);
    GameWindowTemplates::RegisterTemplate(MatchResultId, &BuildMatchResult);
}

}  // namespace Corvalis::UI
