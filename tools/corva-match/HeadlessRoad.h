#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessMatch.h"

namespace Corvalis::Match {
class MatchManager;
}

namespace Corvalis::Tools {

// The match's lines as the headless match writes them, read from the match
// driver's game events: every point, every set, the end. Attach once the
// driver has its state history; Detach (or the destructor) before the
// driver goes. `result` outlives the recorder. Main thread.
class MatchRecorder {
public:
    explicit MatchRecorder(MatchResult& result) : result(result) {}
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;
    ~MatchRecorder();

    void Attach(Match::MatchManager& matchDriver);
    void Detach();

private:
    MatchResult& result;
    Match::MatchManager* driver = nullptr;
};

// A bot match played through the application's road: the application states
// from the main menu through matchmaking, the match and its results, the
// match flow, the real match driver with its views and camera, the game's
// window manager with the headless windows, and the headless stand-ins of
// the services not built yet.
struct RoadResult {
    // The match as the headless match reports it.
    MatchResult Match;
    // The application states entered, in order, by their type names.
    std::vector<std::string> States;
    // The outcome the results state recorded for the match's reward token
    // ("Win", "Loss", "PlayerLeft" or "Draw"); empty when none was recorded.
    std::string Outcome;
    // The match window's score display, read at the start of every fixed
    // step and noted each time it changed.
    struct ShownScore {
        std::string Local;
        std::string Opponent;
        // The score its next animation writes.
        std::int32_t Pending = 0;
        // The score animations started on each side so far.
        int LocalAnimations = 0;
        int OpponentAnimations = 0;
        bool operator==(const ShownScore&) const = default;
    };
    std::vector<ShownScore> ShownScores;
};

// Plays one match through the road on a fresh engine of its own: the
// bundled content (options.ContentRoot, or the default root), the records in
// a temporary data folder removed afterwards, the engine's random numbers
// from options.Seed, and no network (matchmaking grants a bot match offline
// and the reward claim is never sent). The manual clock runs at a fixed frame
// time as fast as it can and the run stops once the results state has
// recorded the outcome, or when the match passes options.FrameLimit frames,
// or when the road stalls. Player 0 is the scripted player, its keys handed
// to the match driver; the bot plays player 1. options.BotDifficulty names
// one of the tier's difficulties (empty: the tier's difficulty at a win
// streak of 0, as the headless match picks it); std::runtime_error for a
// difficulty the tier does not have, an unknown tier or a game mode other
// than "set", "score", "timer" and "score_timer" (before anything is played).
// options.Mode is the GameMode tuning value before the match starts, so the
// match driver chooses that mode's rules. The engine's clocks start at
// options.UptimeSeconds; the match's action timing counts from the match's
// own start, so the uptime changes nothing the match plays. The same options
// give the same result. One road at a time, on the calling thread. With
// `recording`, the match is also recorded there, for the headless host to
// play again frame for frame (HeadlessMatchHost::Play); the road plays as
// without it.
[[nodiscard]] RoadResult PlayThroughRoad(const MatchOptions& options, MatchRecording* recording = nullptr);

// The match's lines, then "state <Name>" for each state entered and
// "outcome <Outcome>"; or the match's JSON document with "states" and
// "outcome" added.
[[nodiscard]] std::string FormatText(const RoadResult& result);
[[nodiscard]] std::string FormatJson(const RoadResult& result);

}  // namespace Corvalis::Tools
