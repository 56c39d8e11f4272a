/*
 * Builds the match HUD's node tree in code, and also the score display, which belongs to the match
 * window and not to the HUD. Register adds Build to the match scene; Build makes one root node and
 * hangs the panel, clock, banners, bubble and counters below it, wiring their references as
 * handles. After that the clock is driven by events: a binding on the root shows it when a match
 * starts and hides it when the match ends. AttachScoreDisplay works on the window it is given and
 * sets up the score animations as animator states, with timed events that change the numbers.
 */
#include "match/hud/MatchHudScene.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchScene.h"
#include "match/hud/HUDPanel.h"
#include "match/hud/HUDSpeechBubble.h"
#include "match/hud/InfoBoard.h"
#include "match/hud/MatchTimer.h"
#include "match/hud/ScoreDisplayDriver.h"
#include "match/hud/ScoreText.h"
#include "match/hud/SetPresenter.h"
#include "match/hud/UITouchCounterController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Corvalis::Match {

namespace {

using Platform::GameObject;

// Serves both as the template's key and as the name of its node.
constexpr const char* TouchCounterTemplateKey = "MatchHud/TouchCounter";

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* node = GameObject::Create(name);
    node->SetParent(parent, false);
    return node;
}

Platform::RichText* Text(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<Platform::RichText>();
}

// Shows the clock for the length of every match.
class MatchClockBinding final : public Platform::Component {
public:
    // The clock comes through the constructor so that it is already set when Awake copies it into
    // the event callbacks.
    explicit MatchClockBinding(MatchTimer* clock) : clock(clock) {}

protected:
    void Awake() override {
        using namespace Orvex::Corvalis::Events::Match;
        // The callbacks capture this handle and not the component, so an event that arrives after
        // the timer is gone finds null and does nothing.
        Platform::Handle<MatchTimer> target = clock;
        started = Orvex::Core::GlobalEventDispatcher::Subscribe<Started>([target](const Started&) {
            if (MatchTimer* timer = target.Get()) timer->Toggle(true);
        });
        ended = Orvex::Core::GlobalEventDispatcher::Subscribe<Ended>([target](const Ended&) {
            if (MatchTimer* timer = target.Get()) {
                // Toggle(false) only hides the clock and leaves its duration subscription in
                // place. Without this call the hidden clock would go on rewriting its text with
                // each update.
                timer->UnregisterFromEvents();
                timer->Toggle(false);
            }
        });
    }
    void OnDestroy() override {
        started.Reset();
        ended.Reset();
    }

private:
    Platform::Handle<MatchTimer> clock;
    Platform::Subscription started;
    Platform::Subscription ended;
};

template <class Banner>
Banner* BuildBanner(GameObject* parent, const char* name) {
    GameObject* node = Child(parent, name);
    // The node's name is also the controller's name, so renaming a banner node here makes the
    // animator ask for a different controller.
    node->AddComponent<Platform::Animator>()->SetRuntimeAnimatorController(name);
    GameObject* floating = Child(node, "Floating Text");
    auto* banner = node->AddComponent<Banner>();
    // Banner can be any component type with header and floatingText fields. The header is a child
    // of the floating node, so it moves along with it.
    banner->header = Platform::Handle<Platform::TextComponentBase>(Text(floating, "Header"));
    banner->floatingText = Platform::Handle<GameObject>(floating);
    return banner;
}

// The marker template, made once per engine.
GameObject* TouchCounterTemplate() {
    // Held as a handle, not a pointer: once the template has been destroyed, Get gives null and
    // the next call builds a new one.
    static Platform::Handle<GameObject> made;
    if (GameObject* kept = made.Get()) return kept;
    GameObject* root = Platform::Prefab::MakeTemplate(TouchCounterTemplateKey, [](GameObject* parent) {
        GameObject* node = GameObject::Create(TouchCounterTemplateKey);
        node->SetParent(parent);
        auto* image = node->AddComponent<Platform::Image>();
        node->AddComponent<UITouchCounterColorChanger>()->image = Platform::Handle<Platform::Image>(image);
        return node;
    });
    made = Platform::Handle<GameObject>(root);
    return root;
}

}  // namespace

void MatchHudScene::Register() {
    // The match scene is registered first, then the HUD is added to it as a part.
    MatchScene::Register();
    MatchScene::AddPart("hud", &MatchHudScene::Build);
}

void MatchHudScene::Build(Platform::Scene&) {
    GameObject* hud = GameObject::Create(HudNodeName);

    auto* panel = hud->AddComponent<HUDPanel>();
    panel->TargetCoins = Platform::Handle<GameObject>(Child(hud, "Coins Counter"));
    panel->TargetGems = Platform::Handle<GameObject>(Child(hud, "Gems Counter"));
    panel->TargetXp = Platform::Handle<GameObject>(Child(hud, "Xp Counter"));

    GameObject* clockNode = Child(hud, "Clock");
    auto* clock = clockNode->AddComponent<MatchTimer>();
    // SetElements also records the current colours as the ones the flash starts from, so any
    // styling of the text or icon has to come before it.
    clock->SetElements(Text(clockNode, "Time"), Child(clockNode, "Icon")->AddComponent<Platform::Image>());
    // The binding sits on the HUD node, since the clock's own node is switched off on the next
    // line and stays off until a match starts. On the clock's node it would share that off state.
    hud->AddComponent<MatchClockBinding>(clock);
    clockNode->SetActive(false);

    auto* infoBoard = BuildBanner<InfoBoard>(hud, "Info Board");
    // Goes below the info board's node, so it belongs to that banner; the rule and end banners
    // have no message panel.
    GameObject* panelNode = Child(infoBoard->GetGameObject(), "Message Panel");
    auto* messagePanel = panelNode->AddComponent<InGameMessagePanel>();
    messagePanel->edgeImage =
        Platform::Handle<Platform::Image>(Child(panelNode, "Edge")->AddComponent<Platform::Image>());
    messagePanel->backgroundImage =
        Platform::Handle<Platform::Image>(Child(panelNode, "Background")->AddComponent<Platform::Image>());
    messagePanel->glowImage =
        Platform::Handle<Platform::Image>(Child(panelNode, "Glow")->AddComponent<Platform::Image>());
    infoBoard->inGameMessagePanel = Platform::Handle<InGameMessagePanel>(messagePanel);
    BuildBanner<MatchRuleBanner>(hud, "Rule Banner");
    BuildBanner<EndMatchBanner>(hud, "End Banner");

    GameObject* bubbleNode = Child(hud, "Info Bubble");
    bubbleNode->AddComponent<Platform::Button>();
    auto* bubble = bubbleNode->AddComponent<HUDSpeechBubble>();
    bubble->bubbleAnimator =
        Platform::Handle<Platform::Animator>(bubbleNode->AddComponent<Platform::Animator>());
    // Must be assigned before the two texts, which are created below it through this same handle.
    bubble->container = Platform::Handle<GameObject>(Child(bubbleNode, "Container"));
    bubble->bodyText = Platform::Handle<Platform::TextComponentBase>(Text(bubble->container.Get(), "Body"));
    bubble->closeText = Platform::Handle<Platform::TextComponentBase>(Text(bubble->container.Get(), "Close"));

    GameObject* countersNode = Child(hud, "Touch Counters");
    auto* counters = countersNode->AddComponent<UITouchCounterController>();
    // The template is shared by the HUDs built while it lives, whereas the Row node is new for
    // each HUD.
    counters->touchCounterTemplate = Platform::Handle<GameObject>(TouchCounterTemplate());
    counters->container = Platform::Handle<GameObject>(Child(countersNode, "Row"));

    GameObject* setsNode = Child(hud, "Set Counters");
    auto* sets = setsNode->AddComponent<SetPresenter>();
    sets->p1SetCounter = Platform::Handle<Platform::TextComponentBase>(Text(setsNode, "Player One Sets"));
    sets->p2SetCounter = Platform::Handle<Platform::TextComponentBase>(Text(setsNode, "Player Two Sets"));
}

// Each call adds another Score node, so it is meant to run once per window. The driver comes last
// because it needs the finished ScoreText.
ScoreText* MatchHudScene::AttachScoreDisplay(GameObject& window) {
    GameObject* node = Child(&window, ScoreNodeName);
    AddScoreAnimations(*node->AddComponent<Platform::Animator>());
    auto* score = node->AddComponent<ScoreText>();
    score->localScore = Platform::Handle<Platform::TextComponentBase>(Text(node, "Local Score"));
    score->opponentScore = Platform::Handle<Platform::TextComponentBase>(Text(node, "Opponent Score"));
    node->AddComponent<ScoreDisplayDriver>()->scoreText = Platform::Handle<ScoreText>(score);
    return score;
}

void MatchHudScene::AddScoreAnimations(Platform::Animator& animator) {
    animator.SetRuntimeAnimatorController("ScoreText");
    // The states are added before the transitions and events that refer to them by name.
    for (const char* state : {ScoreIdleState, LocalScoreState, OpponentScoreState}) animator.AddState(state);
    animator.AddTransition("", LocalScoreState, ScoreText::TriggerPlayer);
    animator.AddTransition("", OpponentScoreState, ScoreText::TriggerOpponent);
    // The number changes 0.2 s into the animation and the state returns to idle at 0.5 s, which
    // leaves 0.3 s with the new score showing. ScoreChangeSeconds has to stay below
    // ScoreAnimationSeconds, or the state would be left before its event is due. The methods are
    // named by string, so a rename elsewhere must be repeated here.
    animator.AddEvent(LocalScoreState, ScoreChangeSeconds, "SetLocalScoreFromAnimation");
    animator.AddEvent(OpponentScoreState, ScoreChangeSeconds, "SetOpponentScoreFromAnimation");
    animator.AddTransition(LocalScoreState, ScoreIdleState, "", ScoreAnimationSeconds);
    animator.AddTransition(OpponentScoreState, ScoreIdleState, "", ScoreAnimationSeconds);
    // Started last, when the states, transitions and events are all in place.
    animator.Play(ScoreIdleState);
}

}  // namespace Corvalis::Match
