#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/stats/IStatsEnvironment.h"

class GameState;
class InputKey;

namespace Corvalis::Simulation {
class BotProfileData;
class StatesManager;
}  // namespace Corvalis::Simulation
namespace Orvex::Corvalis::CorvaStats {
class ICorvaAvatar;
}

namespace Corvalis::Tools {

// What to play: the seed of the engine's random numbers (every draw of the
// bot), the tier whose rules apply, the bot's difficulty (empty: the tier's
// difficulty at a win streak of 0), the game mode (empty: the GameMode tuning
// value) and the longest match in frames.
struct MatchOptions {
    std::int32_t Seed = 1;
    std::string Tier = "tier1";
    std::string BotDifficulty;
    std::string Mode;
    std::int32_t FrameLimit = 50 * 60 * 20;
    std::filesystem::path ContentRoot;
    // The road only: the seconds the engine's clocks (game, unscaled and real
    // time) read when the road starts, as in a client that has been running
    // that long; 0 is a fresh start.
    double UptimeSeconds = 0;
};

// One point: the frame it was scored in, the scorer, how it was won ("point"
// or "foul"), and both players' points in the set afterwards.
struct PointRecord {
    std::int32_t Frame = 0;
    std::int32_t Scorer = 0;
    std::string How;
    std::int32_t Score0 = 0;
    std::int32_t Score1 = 0;
};

// The points of both players in one finished set.
struct SetRecord {
    std::int32_t Score0 = 0;
    std::int32_t Score1 = 0;
};

struct MatchResult {
    std::string Tier;
    std::string Mode;
    std::string BotDifficulty;
    std::int32_t BotRowId = 0;
    std::vector<PointRecord> Points;
    std::vector<SetRecord> Sets;
    std::int32_t SetScore0 = 0;
    std::int32_t SetScore1 = 0;
    // -1 when tied or not ended.
    std::int32_t Winner = -1;
    bool Ended = false;
    std::int32_t Frames = 0;
};

// A match as it was played elsewhere (the road), for the host to play again
// frame for frame: the state its first step started from (a deep copy), its
// bot (difficulty, profile and bots-settings row) and both players' keys that
// each of its steps took, by the frame they were stored under (the step that
// made frame n + 1 took the keys of frame n; null: none).
struct MatchRecording {
    std::shared_ptr<const GameState> FirstState;
    std::string BotDifficulty;
    std::shared_ptr<const Corvalis::Simulation::BotProfileData> BotProfile;
    std::int32_t BotRowId = 0;
    std::vector<std::array<std::shared_ptr<const InputKey>, 2>> Inputs;
};

// Player 0 played by a simple script: it serves when it holds the shuttle,
// walks under the shuttle while it is on its half and swings when it is close.
// Called once per fixed step, before the step, with the match's history.
class ScriptedPlayer {
public:
    // The keys player 0 holds or presses in the next step.
    struct Keys {
        bool Left = false;
        bool Right = false;
        bool ClearShot = false;
        [[nodiscard]] bool Any() const noexcept { return Left || Right || ClearShot; }
    };

    // Decides the next step's keys from the newest state (and counts the
    // wait before a serve).
    [[nodiscard]] Keys Decide(const Simulation::StatesManager& states);
    // Decides, then hands the keys to the input mixer when there are any.
    void AddInput(Simulation::StatesManager& states);

private:
    int serveWait = 0;
};

// What every match of a run shares: the engine on the manual clock, the
// content's configuration tables, the process-wide match sources and the
// storage of the frame history (each match's history starts blank). One host
// at a time, on the calling thread; it resets the process-wide match state
// when it goes.
class HeadlessMatchHost {
public:
    explicit HeadlessMatchHost(const std::filesystem::path& contentRoot = {});
    ~HeadlessMatchHost();
    HeadlessMatchHost(const HeadlessMatchHost&) = delete;
    HeadlessMatchHost& operator=(const HeadlessMatchHost&) = delete;

    // Plays one whole match: the bot planner plays player 1 through the
    // input mixer, a scripted player (walks under the shuttle and swings)
    // plays player 0. The match constants and tuning values start afresh,
    // the engine's random numbers from options.Seed and its game clock from
    // 0, so the same options give the same result as on a fresh host.
    // options.ContentRoot is not read here.
    [[nodiscard]] MatchResult Play(const MatchOptions& options);
    // Plays `recording`'s match again, frame for frame, with the host's own
    // driver: its first state and its bot, whose planner runs as in any match
    // but whose keys give way to the recorded keys of both players (the tier,
    // mode and frame limit from options).
    [[nodiscard]] MatchResult Play(const MatchOptions& options, const MatchRecording& recording);

private:
    struct Environment;
    [[nodiscard]] MatchResult PlayMatch(const MatchOptions& options, const MatchRecording* recording);

    std::unique_ptr<Environment> environment;
};

// The stat records' display data (none headless) and the backwards-speed
// modifier of the match tuning.
class HeadlessStatsEnvironment final : public Orvex::Corvalis::CorvaStats::IStatsEnvironment {
public:
    [[nodiscard]] std::string DisplayNameKey(Orvex::Corvalis::CorvaStats::StatKind kind) const override;
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon(
        Orvex::Corvalis::CorvaStats::StatKind kind) const override;
    [[nodiscard]] std::optional<Orvex::Corvalis::CorvaStats::CharacterStatsDisplayValue>
    LastCharacterStatsDisplayValue() const override;
    [[nodiscard]] std::optional<Orvex::Corvalis::CorvaStats::EquipmentVisualStatsValue>
    LastEquipmentVisualStatsValue() const override;
    [[nodiscard]] float BackwardsMoveSpeedModifier() const override;
};

// The avatar both headless players play: the first character's bundled base
// stats at level 1 (the configuration service's CharacterStatsBaseValues;
// std::runtime_error "No character base stats." without rows).
[[nodiscard]] std::shared_ptr<const Orvex::Corvalis::CorvaStats::ICorvaAvatar> MakeContentAvatar();

// One match on a host of its own over options.ContentRoot.
[[nodiscard]] MatchResult PlayHeadlessMatch(const MatchOptions& options);

// The tier's bot difficulty at a win streak of 0: the difficulty of its row
// with the lowest upper limit of 0 or more (std::runtime_error "The tier
// '<tier>' has no bot difficulty." without one). Reads the configuration.
[[nodiscard]] std::string DifficultyOfTier(const std::string& tier);

// The result as text lines, or as one JSON document; `extraMembers` (JSON
// members without the braces) is appended after the result's own members.
[[nodiscard]] std::string FormatText(const MatchResult& result);
[[nodiscard]] std::string FormatJson(const MatchResult& result, const std::string& extraMembers = {});
// A JSON string literal of `text` (quotes and backslashes escaped).
[[nodiscard]] std::string JsonQuoted(const std::string& text);

}  // namespace Corvalis::Tools
