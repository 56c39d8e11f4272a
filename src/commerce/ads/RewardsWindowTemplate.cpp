/*
 * Builds the rewards window's node tree and animator graph in code and registers the builder as a
 * window template. Register stores a call to Build under the id from the window registry; Build
 * then calls BuildAnimator, points the controller's handles at the new nodes and gives the
 * controller to the window. The graph uses the controller's trigger constants, while the event
 * names are plain strings that must match its ReceiveMessage.
 */
#include "commerce/ads/RewardsWindowTemplate.h"

#include <memory>
#include <string>

#include "commerce/ads/RewardCardEarnedAnimationController.h"
#include "match/results/FlyingReward.h"
#include "match/results/RewardsWindow.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/UIType.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

namespace Corvalis::Ads {

namespace {

using Platform::GameObject;
using Controller = RewardCardEarnedAnimationController;
using Template = RewardsWindowTemplate;

GameObject* RewardsChild(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* child = GameObject::Create(name);
    child->SetParent(&parent);
    child->SetActive(active);
    return child;
}

Platform::UiText* AddText(GameObject& parent, const std::string& name) {
    return RewardsChild(parent, name)->AddComponent<Platform::UiText>();
}

}  // namespace

// An empty trigger with a time makes a timed transition. Without taps, three cards that are not
// duplicates take 0.5 s to open and 3 x 0.5 s to reveal, so the line-up starts about 2 s after
// "Open"; each duplicate adds 0.8 s in the idle state.
void RewardsWindowTemplate::BuildAnimator(Platform::Animator& animator) {
    animator.SetRuntimeAnimatorController("RewardsWindow");
    animator.AddState(Template::WaitingState);
    animator.AddState(Template::OpenState);
    animator.AddState(Template::CardRevealState, {std::make_shared<RewardCardRevealAnimationBehaviour>()});
    animator.AddState(Template::CardIdleState, {std::make_shared<RewardCardIdleAnimationBehaviour>()});
    animator.AddState(Template::LineupState);
    animator.AddState(Template::LineupIdleState);
    animator.AddState(Template::ExitState, {std::make_shared<RewardCardExitOpenAnimationBehaviour>()});
    animator.AddState(Template::ClosedState);
    animator.AddTransition(Template::WaitingState, Template::OpenState, Controller::TriggerOpen);
    animator.AddTransition(Template::OpenState, Template::CardRevealState, "", Template::OpenSeconds);
    // A tap's skip or the end of the reveal time leads to the same idle state, so its hook
    // advances the sequence either way.
    animator.AddTransition(Template::CardRevealState, Template::CardIdleState, Controller::TriggerSkip);
    animator.AddTransition(Template::CardRevealState, Template::CardIdleState, "",
                           Template::CardRevealSeconds);
    // The refund event falls within the reveal, while currentCardDisplayedIndex still names the
    // card on show; the idle routine advances it later.
    animator.AddEvent(Template::CardRevealState, Template::RefundEventSeconds, "OnShowCoinsRefund");
    animator.AddTransition(Template::CardIdleState, Template::CardRevealState, Controller::TriggerCardReveal);
    animator.AddTransition(Template::CardIdleState, Template::LineupState, Controller::TriggerLineup);
    animator.AddEvent(Template::LineupState, 0, "ShowAllCards");
    animator.AddTransition(Template::LineupState, Template::LineupIdleState, "", Template::LineupSeconds);
    // A single card gets CanExit in its idle state, several cards only after the intros, so the
    // exit is open from all three. CanExit is no condition in the graph: ScreenTap checks it
    // before setting the trigger.
    for (const char* idle : {Template::CardIdleState, Template::LineupState, Template::LineupIdleState})
        animator.AddTransition(idle, Template::ExitState, Controller::TriggerExit);
    animator.AddTransition(Template::ExitState, Template::ClosedState, "", Template::ExitSeconds);
    // The waiting state has no timed way out, so the graph rests here until Initialize sets
    // "Open".
    animator.Play(Template::WaitingState);
}

void RewardsWindowTemplate::Build(GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    GameObject* animated = RewardsChild(root, "Animation");
    BuildAnimator(*animated->AddComponent<Platform::Animator>());
    // The controller must share the animator's node, because Initialize and the reveal and idle
    // hooks find their counterpart there with GetComponent.
    auto* controller = animated->AddComponent<Controller>();
    // The backgrounds start inactive, so none shows before the first reveal chooses one.
    controller->commonBackground = RewardsChild(*animated, "CommonBackground", false);
    controller->rareBackground = RewardsChild(*animated, "RareBackground", false);
    controller->epicBackground = RewardsChild(*animated, "EpicBackground", false);
    controller->legendaryBackground = RewardsChild(*animated, "LegendaryBackground", false);
    controller->itemCategoryText = AddText(*animated, "ItemCategory");
    // Both number labels hang under this node, so hiding itemNumberHolder hides them together.
    GameObject* counter = RewardsChild(*animated, "ItemNumber");
    controller->itemNumberHolder = counter;
    controller->numberSwapText = AddText(*counter, "NumberSwap");
    controller->numberActiveText = AddText(*counter, "NumberActive");
    controller->cardLineupLayoutGroup =
        RewardsChild(*animated, "Lineup")->AddComponent<Platform::GridLayoutGroup>();
    GameObject* refund = RewardsChild(*animated, "Refund");
    controller->refundCoinsAmount = AddText(*refund, "RefundAmount");
    controller->refundCoinsAnimator = refund->AddComponent<Platform::Animator>();
    controller->flyingCoinsRefund =
        RewardsChild(*refund, "FlyingCoins")->AddComponent<Match::FlyingRewardBehaviour>();
    auto* window = root.AddComponent<Match::RewardsWindow>();
    window->animationController = controller;
    window->button = RewardsChild(root, "Button")->AddComponent<Platform::Button>();
    window->cardsHolder = RewardsChild(root, "Cards");
}

void RewardsWindowTemplate::Register() {
    // The window class, known by name to the registry.
    (void)Orvex::UI::UIType::Of<Match::RewardsWindow>();
    const UI::Window* entry = UI::Window::RewardsWindow();
    if (entry == nullptr) {
        Platform::Log::Warning("The window registry has no rewards window: its template is not registered.");
        return;
    }
    // The lambda captures nothing, so it does not depend on `entry` once registered.
    UI::GameWindowTemplates::RegisterTemplate(entry->templateGuid, [](GameObject& root) { Build(root); });
}

}  // namespace Corvalis::Ads
