/*
 * Launches one coin flight per distinct start point through the shared rewards animator, and ties
 * completion to the main flight alone. The main flight starts first, then the shared speed is set,
 * then the other flights start.
 */
#include "windows/match/CurrencyAnimator.h"

#include <algorithm>

#include "match/hud/HudSupport.h"
#include "match/results/FlyingReward.h"
#include "match/results/FlyingRewardsAnimator.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

void CurrencyAnimator::TriggerCurrencyAnimation(std::function<void()> completedCallback) {
    Match::PlaySound(Match::AudioEvents::matchmakingcoinsinEvent());
    const Match::FlyingRewardCollectionItem* reward =
        Match::FlyingRewardsCollection::GetRewardById(CoinRewardId);
    Platform::GameObject* target = targetPoint.Get();
    // Only the first entry can be the main start: if it is null, nothing flies, even when later
    // entries are set.
    Platform::GameObject* mainStart = startPoints.empty() ? nullptr : startPoints.front().Get();
    Match::FlyingRewardsAnimator* flights = Match::FlyingRewardsAnimator::Instance();
    if (reward == nullptr || target == nullptr || mainStart == nullptr || flights == nullptr) {
        if (completedCallback) completedCallback();
        return;
    }
    const auto startSound = [] { Match::PlaySound(Match::AudioEvents::matchmakingcoinsprizeEvent()); };
    // The callback is moved into this flight and the later ones get nullptr, so it isn't handed
    // out once per start point.
    flights->Animate(*reward, GetGameObject(), mainStart, target, startSound, std::move(completedCallback));
    // The collection's items are shared records held by the collection: the
    // later flights of the coin reward, these and any after them, fly at
    // this speed.
    const_cast<Match::FlyingRewardCollectionItem*>(reward)->FlyingRewardAnimationSettings.FlyingVelocity =
        flySpeed;
    std::vector<Platform::GameObject*> started{mainStart};
    for (std::size_t i = 1; i < startPoints.size(); ++i) {
        Platform::GameObject* start = startPoints[i].Get();
        // The main start is already in the list, so points A, B, null, A give flights from A and B
        // only.
        if (start == nullptr || std::find(started.begin(), started.end(), start) != started.end()) continue;
        started.push_back(start);
        flights->Animate(*reward, GetGameObject(), start, target, startSound, nullptr);
    }
}

}  // namespace Corvalis::UI
