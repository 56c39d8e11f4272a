/*
 * Sends a reward's icons to the matching HUD counter, with sounds. AnimateReward picks the sounds
 * by reward id, finds the registered item and the counter's node, and passes them to a controller
 * that is created when first needed. The controller gives each animation its own node with a
 * FlyingRewardBehaviour and destroys that node at the first end event. Items, nodes and callbacks
 * pass through in one call; only the controller handle and the running subscriptions are kept
 * between calls.
 */
#include "match/results/FlyingRewardsAnimator.h"

#include <memory>

#include "core/events/EventDispatcher.h"
#include "match/hud/HUDPanel.h"
#include "match/hud/HudSupport.h"
#include "match/results/FlyingReward.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"

namespace Corvalis::Match {

using Platform::GameObject;

// The end callback is handed to StartAnimation, so it runs when the first icon arrives and not
// when the animation is over. The start callback runs after StartAnimation returns; when nothing
// can fly, the end callback therefore comes first.
void FlyingRewardsController::Animate(const FlyingRewardCollectionItem& flyingReward,
                                      GameObject* parentTransform, GameObject* startTransform,
                                      GameObject* endTransform, std::function<void()> animationStartCallback,
                                      std::function<void()> animationEndCallback) {
    GameObject* node = nullptr;
    if (const GameObject* behaviourTemplate = flyingRewardBehaviourTemplate.Get()) {
        node = Platform::Prefab::Instantiate(behaviourTemplate, parentTransform);
    } else {
        node = GameObject::Create("FlyingRewardBehaviour");
        node->SetParent(parentTransform, false);
    }
    // The template may already carry the behaviour; a second one is not added.
    auto* behaviour = node->GetComponent<FlyingRewardBehaviour>();
    if (behaviour == nullptr) behaviour = node->AddComponent<FlyingRewardBehaviour>();
    // Listening before the start: an animation with nothing to fly ends within StartAnimation.
    std::erase_if(running, [](const Running& r) { return r.node.Get() == nullptr; });
    Platform::Handle<GameObject> handle(node);
    // The end event can be raised twice for one run; the flag, shared with the listener, lets only
    // the first destroy the node.
    auto ended = std::make_shared<bool>(false);
    running.push_back({handle, behaviour->SubscribeAnimationEnd([handle, ended] {
                           if (*ended) return;
                           *ended = true;
                           if (GameObject* n = handle.Get()) Platform::Object::Destroy(n);
                       })});
    // Setup has to come first: StartAnimation reads the nodes, templates and icon count it stores.
    behaviour->Setup(flyingReward, startTransform, endTransform);
    behaviour->StartAnimation(std::move(animationEndCallback));
    if (animationStartCallback) animationStartCallback();
}

// Makes the controller ahead of the first reward. A reward that comes earlier still works, as
// Animate asks for the controller itself.
void FlyingRewardsAnimator::Start() { (void)Controller(); }

FlyingRewardsController* FlyingRewardsAnimator::Controller() {
    // The handle is weak, so a controller that has been destroyed is replaced at the next call.
    if (FlyingRewardsController* controller = flyingRewardsController.Get()) return controller;
    GameObject* node = nullptr;
    if (const GameObject* controllerTemplate = flyingRewardsControllerTemplate.Get()) {
        node = Platform::Prefab::Instantiate(controllerTemplate, GetGameObject());
    } else {
        node = GameObject::Create("FlyingRewardsController");
        node->SetParent(GetGameObject(), false);
    }
    auto* controller = node->GetComponent<FlyingRewardsController>();
    if (controller == nullptr) controller = node->AddComponent<FlyingRewardsController>();
    flyingRewardsController = Platform::Handle<FlyingRewardsController>(controller);
    return controller;
}

void FlyingRewardsAnimator::AnimateReward(const std::string& rewardId, GameObject* parentTransform,
                                          GameObject* startTransform) {
    if (rewardId == "xp") {
        AnimateReward(
            rewardId, parentTransform, startTransform, [] { PlaySound(AudioEvents::xpflyingEvent()); },
            [] { PlaySound(AudioEvents::xpcollectEvent()); });
        return;
    }
    // Every id but "xp" comes here, so gems share the coin sounds. The HUD update waits for the
    // first arrival, so that the counter is refreshed as an icon reaches it.
    AnimateReward(
        rewardId, parentTransform, startTransform,
        [] {
            PlaySound(AudioEvents::coinspopupEvent());
            PlaySound(AudioEvents::coinsflyingEvent());
        },
        [] {
            PlaySound(AudioEvents::coinscollectEvent());
            UpdateCurrencyHud();
        });
}

// When the item, the panel or the counter is missing, nothing flies and neither callback runs. An
// unknown id returns silently; the other two cases log a warning.
void FlyingRewardsAnimator::AnimateReward(const std::string& rewardId, GameObject* parentTransform,
                                          GameObject* startTransform,
                                          std::function<void()> animationStartCallback,
                                          std::function<void()> animationEndCallback) {
    const FlyingRewardCollectionItem* item = FlyingRewardsCollection::GetRewardById(rewardId);
    if (item == nullptr) return;
    HUDPanel* panel = Platform::Engine::Current().FindObjectOfType<HUDPanel>();
    if (panel == nullptr) {
        Platform::Log::Warning("[FlyingRewardsAnimator] No HUD panel is loaded: \"" + rewardId +
                               "\" does not fly.");
        return;
    }
    GameObject* end = nullptr;
    // Ids are compared exactly here, although the registry ignores case: "COIN" finds its item but
    // no counter. The bundled snack and drink have no counter here either; for them the caller
    // passes an end node to Animate.
    if (rewardId == "coin") {
        end = panel->TargetCoins.Get();
    } else if (rewardId == "gem") {
        end = panel->TargetGems.Get();
    } else if (rewardId == "xp") {
        end = panel->TargetXp.Get();
    }
    if (end == nullptr) {
        Platform::Log::Warning("[FlyingRewardsAnimator] The HUD panel has no counter for \"" + rewardId +
                               "\".");
        return;
    }
    Animate(*item, parentTransform, startTransform, end, std::move(animationStartCallback),
            std::move(animationEndCallback));
}

// Takes any end node, so it needs neither a reward id nor a HUD panel.
void FlyingRewardsAnimator::Animate(const FlyingRewardCollectionItem& flyingReward,
                                    GameObject* parentTransform, GameObject* startTransform,
                                    GameObject* endTransform, std::function<void()> animationStartCallback,
                                    std::function<void()> animationEndCallback) {
    Controller()->Animate(flyingReward, parentTransform, startTransform, endTransform,
                          std::move(animationStartCallback), std::move(animationEndCallback));
}

void FlyingRewardsAnimator::UpdateCurrencyHud() {
    // The event carries no amounts; it only tells listeners that the currency display is due for
    // an update.
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(CurrencyUpdateEventId,
                                                             Orvex::Core::ObjectArray{});
}

}  // namespace Corvalis::Match
