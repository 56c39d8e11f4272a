/*
 * Builds the node trees of the match-side windows in code. Each Build function takes a root node,
 * puts the window component on it, creates named child nodes and stores their components in the
 * window's fields. The Add helpers return a component whose own parts are already connected, so a
 * builder just assigns the result. Register hands the builders to the registry under their
 * template ids. The one piece of shared state is the tick-part hook, which the tutorial builder
 * reads when it runs, so it has to be set before that window is built.
 */
#include "windows/match/MatchWindowTemplates.h"

#include "characters/ui/StatsCompareSlider.h"
#include "match/hud/AbilityPresenters.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/ScoreText.h"
#include "match/hud/SetPresenter.h"
#include "match/hud/ShotButtons.h"
#include "match/hud/SpeechBubble.h"
#include "match/hud/StaminaPresenters.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windows/match/CurrencyAnimator.h"
#include "windows/match/MatchMakingWindow.h"
#include "windows/match/MatchWindows.h"
#include "windows/match/SetBreakCard.h"
#include "windows/match/SetBreakWindow.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Templates = MatchWindowTemplates;

// Read afresh each time BuildTutorialMatchWindow runs, so a change leaves windows that are already
// built as they are. While it is null the tick's picture serves as the mark.
Templates::StepCompletedTickPart stepCompletedTickPart = nullptr;

GameObject* Child(GameObject& parent, const char* name) { return Prefab::CreateChild(parent, name); }

using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;

// The animator is added first, so it is already on the node when the bubble component is created.
Match::SpeechBubble* AddBubble(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Animator>();
    return node->AddComponent<Match::SpeechBubble>();
}

// Builds the snack and the drink card alike, so the same child names occur under both card nodes.
// A search by name such as "UseButton" has to start at the card, not at the window's root, to hit
// the right one.
SetBreakCard* AddCard(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* card = node->AddComponent<SetBreakCard>();
    auto* animator = node->AddComponent<Platform::Animator>();
    // Both states have to be known to the animator before one is played. No transition joins them
    // here, so nothing in this setup leads from idle to the active state by itself.
    animator->AddState(Templates::CardIdleState);
    animator->AddState(SetBreakCard::AnimatorActiveState);
    animator->Play(Templates::CardIdleState);
    card->cardAnimator = animator;
    card->effectAmountText = AddText(*node, "EffectAmount");
    card->quantityText = AddText(*node, "Quantity");
    card->purchaseCostValueText = AddText(*node, "CostValue");
    card->purchaseCostIcon = Child(*node, "CostIcon")->AddComponent<Platform::Image>();
    // BuildSetBreakWindow dereferences this field as soon as the card is returned in order to tag
    // its node, so it must be filled here.
    card->useButton = AddButton(*node, "UseButton");
    card->buyButton = AddButton(*node, "BuyButton");
    card->speechBubbleFull = AddBubble(*node, "FullBubble");
    card->speechBubbleBuy = AddBubble(*node, "BuyBubble");
    return card;
}

// The intro is playing by the time the window is handed back.
void BuildSetBreakWindow(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<SetBreakWindow>(root);
    auto* animator = root.AddComponent<Platform::Animator>();
    animator->AddState(Templates::SetBreakIntroState);
    animator->AddState(Templates::SetBreakOutroState);
    // The trigger is the one link from intro to outro set up here. Without it the animator would
    // know the outro state but have no transition into it.
    animator->AddTransition(Templates::SetBreakIntroState, Templates::SetBreakOutroState,
                            SetBreakWindow::OutroTrigger);
    animator->Play(Templates::SetBreakIntroState);
    window->animator = animator;
    auto* timer = AddText(root, "Timer");
    // The tag sits on the text's own node rather than on the root, so a lookup by tag yields the
    // timer itself.
    timer->GetGameObject()->SetTag(Templates::SetBreakTimerTag);
    window->timer = timer;
    window->readyButton = AddButton(root, "ReadyButton");
    SetBreakCard* snack = AddCard(root, "SnackCard");
    // The tag is set here because AddCard serves both cards; a tag set inside it would be the same
    // for the snack and the drink button.
    snack->useButton.Get()->GetGameObject()->SetTag(Templates::SnackUseButtonTag);
    window->SnackCard = snack;
    SetBreakCard* drink = AddCard(root, "DrinkCard");
    drink->useButton.Get()->GetGameObject()->SetTag(Templates::DrinkUseButtonTag);
    window->DrinkCard = drink;
}

// Shared by the matchmaking window and the match background window. The parts are created without
// player data; the background window, for one, fills them through SetProfile in its Construct.
ProfileDisplay* AddProfileDisplay(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* display = node->AddComponent<ProfileDisplay>();
    display->levelText = AddText(*node, "Level");
    display->username = AddText(*node, "Username");
    display->countryFlag = Child(*node, "CountryFlag")->AddComponent<Platform::Image>();
    display->profilePicture = Child(*node, "Picture")->AddComponent<Platform::Image>();
    return display;
}

Match::MatchmakingSkillInfo* AddSkillInfo(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* skill = node->AddComponent<Match::MatchmakingSkillInfo>();
    skill->skillName = AddText(*node, "SkillName");
    skill->skillCharges = AddText(*node, "SkillCharges");
    skill->skillIcon = Child(*node, "SkillIcon")->AddComponent<Platform::Image>();
    return skill;
}

// The bars are passed on as plain RectTransforms and get no picture here, so the slider works on
// their geometry.
Characters::UI::StatsCompareSlider* AddStatsSlider(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* slider = node->AddComponent<Characters::UI::StatsCompareSlider>();
    slider->playerStatsValueText = AddText(*node, "PlayerValue");
    slider->opponentStatsValueText = AddText(*node, "OpponentValue");
    slider->playerBar = Child(*node, "PlayerBar")->AddComponent<Platform::RectTransform>();
    slider->opponentBar = Child(*node, "OpponentBar")->AddComponent<Platform::RectTransform>();
    return slider;
}

// The local player's parts hang directly under the root, while the opponent's hang under one node
// of their own. That split is what lets the opponent's side appear later in a single step.
void BuildMatchMakingWindow(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MatchMakingWindow>(root);
    auto* animator = root.AddComponent<Platform::Animator>();
    animator->AddState(Templates::MatchMakingSearchState);
    animator->AddState(Templates::MatchMakingPlayerMatchState);
    animator->AddState(Templates::MatchMakingOutroState);
    // The states form a chain: search, player match, outro. There is no transition from search
    // straight to outro, so an OutroTrigger that arrives during the search finds none leading out
    // of that state.
    animator->AddTransition(Templates::MatchMakingSearchState, Templates::MatchMakingPlayerMatchState,
                            MatchMakingWindow::PlayerMatchTrigger);
    animator->AddTransition(Templates::MatchMakingPlayerMatchState, Templates::MatchMakingOutroState,
                            MatchMakingWindow::OutroTrigger);
    animator->Play(Templates::MatchMakingSearchState);
    window->animator = animator;
    window->tournamentTitle = AddText(root, "TournamentTitle");
    window->prizeText = AddText(root, "Prize");
    window->matchStartCountdownText = AddText(root, "Countdown");
    window->localPlayerProfileDisplay = AddProfileDisplay(root, "LocalProfile");
    window->localPlayerSkillInfo = AddSkillInfo(root, "LocalSkill");
    window->playerPower = AddText(root, "PlayerPower");
    window->playerPowerIcon = Child(root, "PlayerPowerIcon")->AddComponent<Platform::Image>();
    GameObject* opponent = Child(root, "OpponentAvatar");
    // Profile, skill, power text and power icon become children of this inactive node, so one
    // SetActive call on it reveals them together. A part attached to the root instead would show
    // during the search.
    opponent->SetActive(false);
    window->opponentPlayerAvatar = opponent;
    window->opponentProfileDisplay = AddProfileDisplay(*opponent, "OpponentProfile");
    window->opponentSkillInfo = AddSkillInfo(*opponent, "OpponentSkill");
    window->opponentPower = AddText(*opponent, "OpponentPower");
    window->opponentPowerIcon = Child(*opponent, "OpponentPowerIcon")->AddComponent<Platform::Image>();
    // The two sprites are handed to the window without being put on an image here; the power icon
    // nodes above start without a picture from this function.
    window->morePowerIcon = std::make_shared<Platform::Sprite>("MorePowerIcon");
    window->lessPowerIcon = std::make_shared<Platform::Sprite>("LessPowerIcon");
    GameObject* stats = Child(root, "StatsComparePanel");
    // Starts hidden like the opponent's side, and the sliders added below are hidden along with
    // it.
    stats->SetActive(false);
    window->statsComparePanel = stats;
    // The order of the names fixes the order of the sliders: in a list that starts empty, Speed
    // lands at index 0, Stamina at 2 and Force at 4. Inserting a name in the middle shifts the
    // sliders after it, which matters to code that goes by index.
    for (const char* name : {"Speed", "Jump", "Stamina", "Skill", "Force"})
        window->statsCompareSliders.emplace_back(AddStatsSlider(*stats, name));
    window->backButton = Match::AttachMatchMakingCancel(root, window);
    GameObject* coins = Child(root, "CurrencyAnimator");
    auto* currency = coins->AddComponent<CurrencyAnimator>();
    currency->targetPoint = Child(*coins, "TargetPoint");
    // The points are appended in the order StartPoint, StartPointLeft, StartPointRight. They are
    // children of the animator's node, as the target is, so moving that node moves the whole
    // flight path.
    currency->startPoints.emplace_back(Child(*coins, "StartPoint"));
    currency->startPoints.emplace_back(Child(*coins, "StartPointLeft"));
    currency->startPoints.emplace_back(Child(*coins, "StartPointRight"));
    window->currencyAnimator = currency;
}

// The exit button: a plain button-binding button until the game's exit
// confirmation button is put in its place.
class ExitMatchButton final : public Orvex::UI::OnClickButton {};

// Takes the base component type so that one helper fits the different control classes. A control
// that is null is passed over and its tag is then found on no node from here.
void Tag(Platform::Component* button, const char* tag) {
    if (button != nullptr) button->GetGameObject()->SetTag(tag);
}

// The touch controls under `root`, tagged for the tutorial's steps.
void AttachTaggedControls(GameObject& root) {
    // The struct is needed just long enough to set the tags. The controls themselves live on under
    // the root, and neither caller keeps these pointers.
    const Match::MatchControls controls = Match::MatchControls::Attach(root);
    Tag(controls.Right, Templates::MoveRightButtonTag);
    Tag(controls.Left, Templates::MoveLeftButtonTag);
    Tag(controls.Clear, Templates::ClearShotButtonTag);
    Tag(controls.Drop, Templates::DropShotButtonTag);
    Tag(controls.Jump, Templates::JumpShotButtonTag);
    Tag(controls.Ability, Templates::AbilityButtonTag);
    // The entry at index 0 is the local player's bar according to the tag descriptions in the
    // header. Further entries get no tag here, so a lookup by tag cannot land on the opponent's
    // bar.
    controls.AbilityBars[0]->GetGameObject()->SetTag(Templates::AbilityBarTag);
    controls.StaminaBars[0]->GetGameObject()->SetTag(Templates::StaminaBarTag);
}

// The ClearShotButton and SkillButton nodes made here carry no tag. The clear-shot and ability
// controls that the tutorial finds by tag come from AttachTaggedControls.
void BuildMatchWindow(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MatchWindow>(root);
    // MatchWindow clicks this button on the back key and makes it non-interactable when the game
    // ends, so the field has to be set for either to work.
    window->exitButton = Child(root, "ExitButton")->AddComponent<ExitMatchButton>();
    window->ClearShotButton = Child(root, "ClearShotButton")->AddComponent<ExitMatchButton>();
    window->SkillButton = Child(root, "SkillButton")->AddComponent<ExitMatchButton>();
    // The touch controls, the players' ability bars and the stamina backdrop.
    AttachTaggedControls(root);
}

void BuildMatchBackgroundWindow(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MatchBackgroundWindow>(root);
    window->localPlayerProfileDisplay = AddProfileDisplay(root, "LocalProfile");
    window->opponentPlayerProfileDisplay = AddProfileDisplay(root, "OpponentProfile");
    // The score texts only: the window itself follows the match's score.
    GameObject* board = Child(root, "Scoreboard");
    board->SetTag(Templates::ScoreboardTag);
    // The animator and the ScoreText share this node, with the two numbers as its children. No
    // window field is set for the ScoreText, because MatchBackgroundWindow looks it up among its
    // children in Awake; it must therefore stay somewhere below the window's root.
    GameObject* score = Child(*board, "Score");
    Match::MatchHudScene::AddScoreAnimations(*score->AddComponent<Platform::Animator>());
    auto* text = score->AddComponent<Match::ScoreText>();
    text->localScore = AddText(*score, "Local Score");
    text->opponentScore = AddText(*score, "Opponent Score");
    // The handle points at the outer node, so hiding it takes both numbers away together.
    window->Scoreboard = board;
}

void BuildTutorialMatchWindow(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<TutorialMatchWindow>(root);
    AttachTaggedControls(root);
    GameObject* tick = Child(root, Templates::StepCompletedTickNodeName);
    // Held as a base Component so that it and the hook's result have one type and either can
    // become the mark.
    Platform::Component* picture = tick->AddComponent<Platform::Image>();
    auto* animator = tick->AddComponent<Platform::Animator>();
    animator->AddState(Templates::TickSpawnState);
    // Both times lie on the same state: the sound at 0.3 and the end at 0.8, so 0.5 seconds pass
    // between the two messages. Unlike the set-break and matchmaking builders, this one plays no
    // state; that is left to whoever shows the mark.
    animator->AddEvent(Templates::TickSpawnState, Templates::TickSoundSeconds, "PlayTickSound");
    animator->AddEvent(Templates::TickSpawnState, Templates::TickSpawnSeconds, "OnEnterAnimationEnd");
    // The hook runs after the picture and the animator have been added, so it can find both on the
    // node. An unset hook and a hook that returns null end the same way, with the picture as the
    // mark, so the window's field is filled in either case.
    Platform::Component* mark = stepCompletedTickPart != nullptr ? stepCompletedTickPart(*tick) : nullptr;
    window->stepCompletedTick = mark != nullptr ? mark : picture;
    // Done last, so the hook has worked on a node that this function had not yet switched off.
    tick->SetActive(false);
}

}  // namespace

// Passing null brings back the plain picture for windows built later. The write is not
// synchronised, so it belongs on the same thread that builds the windows.
void MatchWindowTemplates::SetStepCompletedTickPart(StepCompletedTickPart part) noexcept {
    stepCompletedTickPart = part;
}

// The results of UIType::Of are dropped because the calls are made for their effect, introducing
// each window class. They come first, so a class is introduced before its template is registered.
void MatchWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<SetBreakWindow>();
    (void)Orvex::UI::UIType::Of<MatchMakingWindow>();
    (void)Orvex::UI::UIType::Of<MatchWindow>();
    (void)Orvex::UI::UIType::Of<MatchBackgroundWindow>();
    (void)Orvex::UI::UIType::Of<TutorialMatchWindow>();
    // Just the builder's address is handed over; no node is created at this point.
    GameWindowTemplates::RegisterTemplate(SetBreakId, &BuildSetBreakWindow);
    GameWindowTemplates::RegisterTemplate(MatchMakingId, &BuildMatchMakingWindow);
    GameWindowTemplates::RegisterTemplate(MatchId, &BuildMatchWindow);
    GameWindowTemplates::RegisterTemplate(MatchBackgroundId, &BuildMatchBackgroundWindow);
    GameWindowTemplates::RegisterTemplate(TutorialMatchId, &BuildTutorialMatchWindow);
}

}  // namespace Corvalis::UI
