#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/util/EventSource.h"
#include "services/SceneBoundSingletonBehaviour.h"

namespace TornelSettings {
class PlayerSettings;
}

namespace Corvalis::Match {
class BallView;
class PlayerView;
}  // namespace Corvalis::Match

namespace Corvalis::DevTools {

// The debug scene's hooks that push tuning-parameter changes from the debug
// menu into the match settings at once, also during a match. Values pushed
// stay until something else sets them; they are not restored when a hook
// goes. Every hook subscribes when it is created and unsubscribes when it is
// destroyed. Main thread.

// Copies six match rules into GameSettings and WorldBoundaries whenever their
// parameter changes, turns the debug drawing's frustum culling off, and saves
// the debug option sets when the application is paused.
class DebugController final : public Platform::Component {
protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    std::vector<Platform::Subscription> subscriptions;
};

// On the shuttle's node: the feather radius scales this node and the
// shuttle view's node and becomes the shuttle's base radius; the damping
// after collision becomes the net-collision dampening effect.
class DebugBall final : public Platform::Component {
public:
    // The shuttle's view on the same node (found when created); may be none.
    Platform::Handle<Match::BallView> ballView;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFeatherRadiusChanged(float radius);

    std::vector<Platform::Subscription> subscriptions;
};

// On a player's node: finds the player view and keeps its player id. It
// subscribes to nothing.
class DebugPlayer final : public Platform::Component {
public:
    Platform::Handle<Match::PlayerView> playerView;
    std::int32_t playerId = 0;

    // The action settings of that player (GameSettings::GetPlayerSettings),
    // read on each call: GameSettings makes them anew after a reset, so a
    // kept reference could outlive them.
    [[nodiscard]] const TornelSettings::PlayerSettings& PlayerSettings() const;

protected:
    void Awake() override;
};

// The scene's switch of the debug drawing, following the tuning parameter
// ShowPhysicsDebug.
class PhysicsDebugManager final : public Services::SceneBoundSingletonBehaviour<PhysicsDebugManager> {
public:
    // Stores the flag and switches the debug drawing on or off.
    void SetVisibility(bool isVisible);
    void ToggleVisibility() { SetVisibility(!isVisible); }
    [[nodiscard]] bool IsVisible() const noexcept { return isVisible; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isVisible = false;
    Platform::Subscription subscription;
};

// Placeholders of the debug scenes: no behaviour of their own.
class DebugBotSettings final : public Platform::Component {};
class WinStreakDebug final : public Platform::Component {};
class UIDebug final : public Platform::Component {};
class LocalizationDebug final : public Platform::Component {
public:
    // Set in the debug scene; nothing reads it.
    Platform::SystemLanguage debugLanguage{};
};

}  // namespace Corvalis::DevTools
