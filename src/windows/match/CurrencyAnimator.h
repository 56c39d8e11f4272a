#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::UI {

// The matchmaking window's coin flight: coins of the flying reward "coin"
// take off from each distinct start point (the first is the main one) and
// land on the target point, with the coin sounds. Main thread.
class CurrencyAnimator final : public Platform::Component {
public:
    // The flying velocity of every coin flight after the first one of a
    // run; the reward's settings are shared, so it stays for later flights.
    static constexpr float flySpeed = 14.5f;
    static constexpr const char* CoinRewardId = "coin";

    Platform::Handle<Platform::GameObject> targetPoint;
    std::vector<Platform::Handle<Platform::GameObject>> startPoints;

    // Flies the coins; completedCallback runs when the main flight lands.
    // Without the coin reward, a start point or the target point nothing
    // flies and completedCallback runs at once, so what waits on the
    // landing still happens.
    void TriggerCurrencyAnimation(std::function<void()> completedCallback);
};

}  // namespace Corvalis::UI
