#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Button;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::DevTools {

// Read-outs of the debug panels. Main thread; every subscription is removed
// when the component is disabled or destroyed.

// Two frame labels, hidden when a match starts. UpdateFrames shows the match
// driver's last key frame in the local label; nothing in the game calls it
// (a developer does), and the opponent label shows nothing of its own.
class FramePrinter final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> localFrame;
    Platform::Handle<Platform::TextComponentBase> opponentFrame;

    // The local label shows the match driver's last key frame ("{0}");
    // nothing without a match driver or before its history exists.
    void UpdateFrames();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription matchStarted;
};

// The relay connection's average latency, every 0.5 s from its start (the
// first at once), in whole milliseconds (seconds × 1000, truncated), in
// DebugColours red above 99 ms, yellow above 49 ms, green otherwise.
class LatencyPrinter final : public Platform::Component {
public:
    static constexpr float RefreshSeconds = 0.5f;

    Platform::Handle<Platform::TextComponentBase> text;

    // The average latency in seconds; nothing when there is no relay
    // connection (the label is then left as it is). The default reads the
    // match scene's NetworkManager.
    std::function<std::optional<float>()> averageLatencySource;

    // The colour of a latency in whole milliseconds.
    [[nodiscard]] static Platform::Graphics::Color ColourOf(int milliseconds) noexcept;

protected:
    void Start() override;

private:
    static Platform::Enumerator Refresh(Platform::Handle<LatencyPrinter> self);
    void Show();
};

// "env : " + the selected build environment's display name + " ", shown when
// started and again whenever another environment is selected.
class DevelopmentEnvironmentDebugText final : public Platform::Component {
public:
    static constexpr const char* Prefix = "env : ";

    Platform::Handle<Platform::TextComponentBase> text;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    Platform::Subscription environmentChanged;
};

// "user : " + the local player's user id; a click copies the id to the
// clipboard. The profile manager comes from the container (or Construct)
// and outlives the component.
class UserIdDebugText final : public Platform::Component, public Platform::IInjectable {
public:
    static constexpr const char* Prefix = "user : ";

    Platform::Handle<Platform::TextComponentBase> text;
    Platform::Handle<Platform::Button> button;

    void Inject(Platform::DiContainer& container) override;
    void Construct(Match::IPlayerProfileManager* profileManager) noexcept {
        playerProfileManager = profileManager;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] std::string UserId() const;

    Match::IPlayerProfileManager* playerProfileManager = nullptr;
    Platform::Subscription click;
};

}  // namespace Corvalis::DevTools
