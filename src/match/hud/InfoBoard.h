#pragma once

#include "match/hud/GameplayMessageHandler.h"
#include "match/hud/HudSupport.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Image;
}

namespace Corvalis::Match {

class InGameMessageColorGroup;

// The three pictures of the info board that take a message's colour group.
// Held weakly. Main thread.
class InGameMessagePanel final : public Platform::Component {
public:
    Platform::Handle<Platform::Image> edgeImage;
    Platform::Handle<Platform::Image> backgroundImage;
    Platform::Handle<Platform::Image> glowImage;

    // Edge ← edgeColor, background ← messageColor, glow ← glowColor.
    void SetMessageColors(const InGameMessageColorGroup& colorGroup);
};

// The banner that turns the match's events into catalogue messages:
// - a point: scorewin when player 0 scored, else scorelose; a foul shows
//   Foul (priority 0), then whistle;
// - into a set break: SetBreak (2); out of a set end straight into a new
//   rally: SetN with the set number (2), and nothing else after a set end;
// - a new rally: SetPoint or MatchPoint (1) when one more point for the
//   leader (player two on a tie), tried on a copy of the state, ends the set
//   (and the match);
// - the match's end hides the message.
// The panel takes the message's colours even when the message on screen
// stays. It subscribes on the match driver's event queue when it starts (or
// at the first frame a driver exists) through owned tokens, dropped with it.
// Main thread.
class InfoBoard final : public GameplayMessageHandler {
public:
    Platform::Handle<InGameMessagePanel> inGameMessagePanel;

    void ShowInGameMessage(const InGameMessage* message, std::int32_t priority,
                           const std::optional<std::string>& argument = std::nullopt) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();

    MatchEventTokens tokens;
};

// Shows the match's rule (MatchRule with GameSettings::maxScore, priority 0)
// at every Match.GameViewReady on the global bus, from its start to its
// destruction. Main thread.
class MatchRuleBanner final : public GameplayMessageHandler {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription viewReadySubscription;
};

// Shows the result at the match's end for GameSettings::GameEndDuration
// seconds with priority 3 and no priority test: "match_infoboard_you_win"
// with matchendwin when the winner is the match driver's PlayerId, else
// "match_infoboard_opponent_wins" with matchendlose; the animator's bool
// "YouWin" tells which. Subscribed on the match's event queue like the info
// board. Main thread.
class EndMatchBanner final : public GameplayMessageHandler {
public:
    static constexpr std::int32_t Priority = 3;
    static constexpr const char* YouWinKey = "match_infoboard_you_win";
    static constexpr const char* OpponentWinsKey = "match_infoboard_opponent_wins";
    static constexpr const char* YouWinParameter = "YouWin";

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();

    MatchEventTokens tokens;
};

}  // namespace Corvalis::Match
