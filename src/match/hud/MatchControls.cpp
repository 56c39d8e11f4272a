/*
 * Builds the controls of the match window and the set-break window in code and hands back structs
 * of plain pointers into them. Each Attach creates nodes and components under the window's node,
 * wires their references as handles, and returns what the matching Find reports, so a fresh build
 * and a later lookup share one search. Find keeps no state: it searches the tree by component type
 * and, for the parts that exist per player, by the playerId that Attach wrote. The matchmaking
 * cancel button comes from the same button builder but has no lookup of its own.
 */
#include "match/hud/MatchControls.h"

#include <string>

#include "match/hud/AbilityPresenters.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/ProgressBar.h"
#include "match/hud/ShotButtons.h"
#include "match/hud/StaminaPresenters.h"
#include "match/results/FlyingReward.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Corvalis::Match {

namespace {

using Platform::GameObject;

GameObject* Child(GameObject& parent, const std::string& name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(&parent);
    return node;
}

// A button node with its picture; the picture is the target graphic.
template <class T>
T* MakeButton(GameObject& parent, const std::string& name) {
    GameObject* node = Child(parent, name);
    // The picture sits one level below the button component, so code that wants a button's image
    // has to search its children, as the movement loop in MatchControls::Attach does.
    GameObject* picture = Child(*node, "Image");
    auto* image = picture->AddComponent<Platform::Image>();
    picture->AddComponent<Platform::CanvasRenderer>();
    node->AddComponent<Platform::RectTransform>();
    auto* button = node->AddComponent<T>();
    button->targetGraphic = Platform::Handle<Platform::Graphic>(image);
    return button;
}

// The caller makes the node and this adds the bar to it, with the two images and the value text
// each on a child node of its own. Ability bars and stamina bars both get their bar here.
ProgressBar* MakeBar(GameObject& node) {
    auto* bar = node.AddComponent<ProgressBar>();
    bar->delayedBar =
        Platform::Handle<Platform::Image>(Child(node, "Delayed")->AddComponent<Platform::Image>());
    bar->foregroundBar =
        Platform::Handle<Platform::Image>(Child(node, "Fill")->AddComponent<Platform::Image>());
    bar->text =
        Platform::Handle<Platform::TextComponentBase>(Child(node, "Value")->AddComponent<Platform::UiText>());
    return bar;
}

// Animator, bar and presenter all share one node, and holderBarTransform is that node's own
// transform, not a parent's. Both windows use this, so a change here shows in the match and in the
// set break.
StaminaPresenter* MakeStamina(GameObject& parent, int playerId) {
    GameObject* node = Child(parent, "StaminaBar" + std::to_string(playerId));
    auto* holder = node->AddComponent<Platform::RectTransform>();
    auto* animator = node->AddComponent<Platform::Animator>();
    ProgressBar* bar = MakeBar(*node);
    auto* presenter = node->AddComponent<StaminaPresenter>();
    presenter->playerId = playerId;
    presenter->animator = Platform::Handle<Platform::Animator>(animator);
    presenter->bar = Platform::Handle<ProgressBar>(bar);
    presenter->holderBarTransform = Platform::Handle<Platform::RectTransform>(holder);
    return presenter;
}

// The component of `root`'s tree of type T whose player is `playerId`.
template <class T>
T* ForPlayer(const GameObject& root, int playerId) {
    // The first match wins, so a second component with the same playerId would go unnoticed. The
    // null below is stored by both Find methods as it is, which makes a missing part a null member
    // and not an error.
    for (T* component : root.GetComponentsInChildren<T>(true)) {
        if (component->playerId == playerId) return component;
    }
    return nullptr;
}

// For the parts a window holds once; with several in the tree it would still give a single one.
template <class T>
T* First(const GameObject& root) {
    return root.GetComponentInChildren<T>(true);
}

}  // namespace

// Nothing here checks for earlier controls. A second call on the same window would add a second
// full set of nodes, while the returned struct still holds one component per slot.
MatchControls MatchControls::Attach(GameObject& windowNode) {
    GameObject* controls = Child(windowNode, "Controls");
    MakeButton<LeftButton>(*controls, "LeftButton");
    MakeButton<RightButton>(*controls, "RightButton");
    // Has to come after the movement buttons are made, because it finds them by searching the
    // tree. MakeButton gives a button one image, so each button found gets that image appended to
    // its list.
    for (AMovementButton* movement : controls->GetComponentsInChildren<AMovementButton>(true)) {
        for (Platform::Image* image :
             movement->GetGameObject()->GetComponentsInChildren<Platform::Image>(true)) {
            movement->imagesToColor.emplace_back(image);
        }
    }
    MakeButton<ClearShotActionButton>(*controls, "ClearShotButton");
    MakeButton<DropShotActionButton>(*controls, "DropShotButton");
    MakeButton<JumpActionButton>(*controls, "JumpButton");
    MakeButton<AbilityActionButton>(*controls, "AbilityButton");

    for (int playerId = 0; playerId < 2; ++playerId) {
        // The two subtrees, Player0 and Player1, are built alike. Lookups go by the playerId
        // written into each presenter, not by these node names, so a presenter added here without
        // its playerId would not be told apart from the other player's.
        GameObject* hud = Child(windowNode, "Player" + std::to_string(playerId));

        GameObject* abilityNode = Child(*hud, "AbilityBar");
        auto* abilityAnimator = abilityNode->AddComponent<Platform::Animator>();
        ProgressBar* abilityBar = MakeBar(*abilityNode);
        // The ability bar ends up with two texts: Value, which MakeBar made for the bar itself,
        // and this one, which belongs to the presenter.
        auto* stateText = Child(*abilityNode, "State")->AddComponent<Platform::UiText>();
        auto* abilityPresenter = abilityNode->AddComponent<AbilityBarPresenter>();
        abilityPresenter->playerId = playerId;
        abilityPresenter->animator = Platform::Handle<Platform::Animator>(abilityAnimator);
        abilityPresenter->bar = Platform::Handle<ProgressBar>(abilityBar);
        abilityPresenter->stateText = Platform::Handle<Platform::TextComponentBase>(stateText);

        GameObject* chargesNode = Child(*hud, "AbilityCharges");
        auto* chargesText = chargesNode->AddComponent<Platform::UiText>();
        auto* charges = chargesNode->AddComponent<AbilityChargesPresenter>();
        charges->playerId = playerId;
        charges->charges = Platform::Handle<Platform::TextComponentBase>(chargesText);

        GameObject* iconNode = Child(*hud, "AbilityIcon");
        iconNode->AddComponent<Platform::Image>();
        iconNode->AddComponent<AbilityIconPresenter>()->playerId = playerId;

        MakeStamina(*hud, playerId);
    }
    return Find(windowNode);
}

// Walks the window's tree again for each member, so a frequent user does better to keep the
// struct. The pointers are not handles and do not turn null when the window's node goes away, so
// the struct must be dropped with the window.
MatchControls MatchControls::Find(const GameObject& windowNode) {
    MatchControls found;
    found.Left = First<LeftButton>(windowNode);
    found.Right = First<RightButton>(windowNode);
    found.Clear = First<ClearShotActionButton>(windowNode);
    found.Drop = First<DropShotActionButton>(windowNode);
    found.Jump = First<JumpActionButton>(windowNode);
    found.Ability = First<AbilityActionButton>(windowNode);
    for (int playerId = 0; playerId < 2; ++playerId) {
        found.AbilityBars[playerId] = ForPlayer<AbilityBarPresenter>(windowNode, playerId);
        found.AbilityCharges[playerId] = ForPlayer<AbilityChargesPresenter>(windowNode, playerId);
        found.AbilityIcons[playerId] = ForPlayer<AbilityIconPresenter>(windowNode, playerId);
        found.StaminaBars[playerId] = ForPlayer<StaminaPresenter>(windowNode, playerId);
    }
    return found;
}

SetBreakControls SetBreakControls::Attach(GameObject& windowNode) {
    GameObject* backdropNode = Child(windowNode, "StaminaBackdrop");
    auto* backdrop = backdropNode->AddComponent<Platform::RectTransform>();
    // Only the width is set and the height is left as it was. The comparison component is given
    // this same transform further down.
    backdrop->sizeDelta.x = BackdropWidth;
    std::array<StaminaPresenter*, 2> bars{};
    for (int playerId = 0; playerId < 2; ++playerId) {
        // The bar must exist before this player's drink, which needs it twice: its node is where
        // the flight ends, and its presenter is handed to the drink animation. The bars go below
        // the backdrop and the drinks directly below the window; the lookup covers both, as it
        // starts at the window.
        bars[playerId] = MakeStamina(*backdropNode, playerId);
        GameObject* drinkNode = Child(windowNode, "Drink" + std::to_string(playerId));
        auto* flight = drinkNode->AddComponent<FlyingRewardBehaviour>();
        flight->EndTransform = Platform::Handle<GameObject>(bars[playerId]->GetGameObject());
        flight->StartTransform = Platform::Handle<GameObject>(drinkNode);
        auto* drink = drinkNode->AddComponent<SetBreakDrinkAnimation>();
        drink->playerId = playerId;
        drink->staminaPresenter = Platform::Handle<StaminaPresenter>(bars[playerId]);
        drink->rewardBehaviour = Platform::Handle<FlyingRewardBehaviour>(flight);
    }
    auto* comparison = windowNode.AddComponent<StaminaBarsComparison>();
    // The field names count from one and the players from zero: staminaPresenter1 is player 0 and
    // staminaPresenter2 is player 1.
    comparison->staminaPresenter1 = Platform::Handle<StaminaPresenter>(bars[0]);
    comparison->staminaPresenter2 = Platform::Handle<StaminaPresenter>(bars[1]);
    comparison->staminaBackdropRectTransform = Platform::Handle<Platform::RectTransform>(backdrop);
    return Find(windowNode);
}

// On a window built by MatchControls::Attach this would still find two stamina bars, as both
// windows use the same presenter type, but the drinks and the comparison would be null. A non-null
// Comparison is therefore the better sign of a set-break window.
SetBreakControls SetBreakControls::Find(const GameObject& windowNode) {
    SetBreakControls found;
    for (int playerId = 0; playerId < 2; ++playerId) {
        found.StaminaBars[playerId] = ForPlayer<StaminaPresenter>(windowNode, playerId);
        found.Drinks[playerId] = ForPlayer<SetBreakDrinkAnimation>(windowNode, playerId);
    }
    found.Comparison = First<StaminaBarsComparison>(windowNode);
    return found;
}

CancelMatchMakingOnClick* AttachMatchMakingCancel(GameObject& windowNode, IMatchMakingWindow* window) {
    auto* button = MakeButton<CancelMatchMakingOnClick>(windowNode, "CancelButton");
    // Stored without a check, null included. The returned pointer is the only one handed out, so a
    // caller that needs the button later has to keep it.
    button->matchMakingWindow = window;
    return button;
}

}  // namespace Corvalis::Match
