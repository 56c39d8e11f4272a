// The match driver's cost: one seeded bot match played through MatchManager
// in its scene with the HUD (argument 1) or without (0), no game view, the bot
// against the headless match's scripted player, both on the headless match's
// avatar and the bot at the headless match's difficulty, beside the headless
// match host on the same seed, in the same run. Both step five fixed steps per
// engine frame. The figure is the time per simulated frame (counter
// ns_per_frame); the goal is at most 1.2 times the headless host's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "HeadlessMatch.h"
#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/view/TierCardVisual.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/CoreRuntime.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/MatchHudScene.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/state/StatesManager.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/IGameplayConfiguration.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "tables/DataAssets.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"

namespace {

namespace C = Corvalis::Characters;
namespace M = Corvalis::Match;
namespace CorvaStats = Orvex::Corvalis::CorvaStats;
namespace MatchEvents = Orvex::Corvalis::Events::Match;

constexpr std::int32_t Seed = 11;
// The length of one engine frame, passed to every RunFrame and RunFrames call below.
constexpr double FrameSeconds = 0.1;  // five fixed steps

// The collection's services for a new player: nothing held, nothing played.
class NewPlayer final : public C::ICollectionWallet, public C::IUserSettings, public C::IPlayerProfile {
public:
    std::int64_t GetProductPropertyValueInWallet(const std::string&, const std::string&) const override {
        return 0;
    }
    std::int64_t GetTransactionProperty(const std::string&, const std::string&) const override { return 0; }
    std::int64_t GetTransactionCostProductAmount(const std::string&, const std::string&) const override {
        return 0;
    }
    bool HasEnoughCurrency(const std::string&) const override { return true; }
    void SendNotEnoughCurrencyEvent(const std::string&, std::int64_t) override {}
    // Indexing the map adds an empty entry for an unknown id, so an unset setting reads as an
    // empty string and no lookup fails.
    std::string GetUserSetting(const std::string& id) override { return settings[id]; }
    // Settings live only in this map; the last argument is ignored and StoreSettingsOnServer does
    // nothing.
    void SetUserSetting(const std::string& id, const std::string& value, bool) override {
        settings[id] = value;
    }
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(C::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
    std::uint32_t Level() override { return 1; }

    // Stored the way the server sends a new player's streak settings.
    std::map<std::string, std::string> settings = {
        {"last_streak_update_time", "empty"}, {"current_streak_daily_decrease", "0"}, {"tier1_streak", "0"}};
};

// Both players on the headless match's avatar, so that the two matches
// differ by their drivers only.
class HeadlessAvatars final : public M::IMatchAvatars {
public:
    std::shared_ptr<const CorvaStats::ICorvaAvatar> LocalPlayerAvatar() override {
        return Corvalis::Tools::MakeContentAvatar();
    }
    std::shared_ptr<const CorvaStats::ICorvaAvatar> BotAvatar() override {
        return Corvalis::Tools::MakeContentAvatar();
    }
};

// Supplies no names, icons or last shown values. Only the backwards speed modifier carries a real
// number, read from the tuning parameter at each call, so it follows whatever the configuration
// loaded.
class BenchStatsEnvironment final : public CorvaStats::IStatsEnvironment {
public:
    std::string DisplayNameKey(CorvaStats::StatKind) const override { return {}; }
    Platform::Handle<Platform::Asset> Icon(CorvaStats::StatKind) const override { return nullptr; }
    std::optional<CorvaStats::CharacterStatsDisplayValue> LastCharacterStatsDisplayValue() const override {
        return std::nullopt;
    }
    std::optional<CorvaStats::EquipmentVisualStatsValue> LastEquipmentVisualStatsValue() const override {
        return std::nullopt;
    }
    float BackwardsMoveSpeedModifier() const override {
        return Orvex::Corvalis::Debug::MovementParameters::BackwardsMoveSpeedModifier().Value();
    }
};

void BM_HeadlessHostMatch(benchmark::State& benchState) {
    // Built once, outside the timed loop, so its construction is not part of the time per frame.
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    Corvalis::Tools::MatchOptions options;
    options.Seed = Seed;
    double frames = 0;
    for (auto _ : benchState) {
        const auto result = host.Play(options);
        if (!result.Ended) benchState.SkipWithError("the match did not end");
        frames += result.Frames;
    }
    benchState.counters["frames"] = frames / static_cast<double>(benchState.iterations());
    // kIsRate divides the value by the measured seconds and kInvert turns the result over, which
    // leaves nanoseconds per frame. For 5000 frames in 0.01 s: 0.000005 / 0.01 = 0.0005, inverted
    // 2000 ns.
    benchState.counters["ns_per_frame"] =
        benchmark::Counter(frames / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessHostMatch)->Unit(benchmark::kMillisecond);

void BM_MatchManagerMatch(benchmark::State& benchState) {
    const std::filesystem::path content = CORVA_CONTENT_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "corva-match-driver-bench";
    std::filesystem::create_directories(data);
    // The library calls this function again for each argument and possibly while it settles the
    // iteration count, so process-wide constants and tuning are cleared before each set-up.
    Corvalis::Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
    {
        // The engine lives in an inner block so that it is destroyed before the configuration
        // sources are removed and the data folder is deleted below.
        Platform::Engine engine;
        engine.App().persistentDataPath = data.string();
        Orvex::Core::CoreRuntime::RegisterLoadHooks();
        engine.Boot();
        // Declared after the engine and therefore destroyed before it, so the engine's pointer to
        // it has to be cleared at the end of the block.
        Platform::XorShiftRandom random;
        engine.SetRandomSource(&random);
        NewPlayer player;
        C::CharacterServices services;
        // One object serves all three interfaces. The services hold plain pointers to it, so they
        // must be reset while it is still alive.
        services.Wallet = &player;
        services.UserSettings = &player;
        services.PlayerProfile = &player;
        C::CharacterServices::Install(services);
        // The registries keep the entries of an earlier run's engine.
        C::Characters::ResetForTests();
        C::Equipments::ResetForTests();
        C::CharacterRarities::ResetForTests();
        C::RegisterCharacterDataAssetTypes();
        C::RegisterTierCardVisualTypes();
        // Types are registered first, then the content is installed and its asset folder added,
        // and the character and equipment loads come last.
        Corvalis::Configuration::RegisterGameTables();
        Corvalis::Configuration::RegisterDataAssetTypes();
        Corvalis::Configuration::GameContent::InstallConfiguration(content);
        Platform::Assets::DataAssetRegistry::AddDataFolder(content / "DataAssets");
        C::Characters::Load();
        C::Equipments::Load();
        BenchStatsEnvironment stats;
        CorvaStats::IStatsEnvironment::Install(&stats);
        // The tuning sources go in before ParseDataFromConfig and after the content is installed.
        Orvex::Corvalis::Debug::InstallGameTuningSources();
        Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
        HeadlessAvatars avatars;
        M::MatchServices matchServices;
        matchServices.Avatars = &avatars;
        M::MatchServices::Install(matchServices);
        M::MatchScene::Register();
        // Argument 1: the match scene with its HUD; 0: the driver's node alone.
        M::MatchHudScene::Register();
        // A null part takes the HUD out of the scene. This has to stay after
        // MatchHudScene::Register and before LoadScene.
        if (benchState.range(0) == 0) M::MatchScene::AddPart("hud", nullptr);
        engine.LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        // Gives the newly loaded scene a frame before the driver's instance is fetched. That
        // pointer is then used until the scene is unloaded.
        engine.RunFrame(FrameSeconds);
        M::MatchManager* driver = M::MatchManager::Instance();

        auto card = std::make_shared<M::CorvaTierCardData>();
        // The tier1 row goes with the tier1_streak setting written before each match.
        card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
        bool ended = false;
        Platform::Subscription endedSubscription =
            Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::Ended>(
                [&](const MatchEvents::Ended&) { ended = true; });
        Corvalis::Tools::ScriptedPlayer scripted;
        // Input is added at the start of each fixed step, not once per engine frame, so the script
        // acts five times per frame. The handler holds `scripted` by reference, so assigning a new
        // player in the loop resets the script without subscribing again.
        Platform::Subscription steps =
            Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
                [&](const MatchEvents::FixedUpdateStarting&) { scripted.AddInput(*driver->StateManager()); });

        double frames = 0;
        for (auto _ : benchState) {
            // From here to the start of the routine, everything a previous match may have changed
            // is put back: clock, constants, strategy cache, random state, script, streak and end
            // flag. Leaving one out could make later iterations play a different match from the
            // first.
            engine.RestartGameClock();
            Corvalis::Simulation::ResetMatchConstants();
            Corvalis::Simulation::StrategySelector::ClearCache();
            random.InitState(Seed);
            scripted = Corvalis::Tools::ScriptedPlayer();
            // The headless match's bot: tier 1's difficulty at a streak of 0
            // or more ("normal", above the limit 2); each loss lowers it again.
            player.settings["tier1_streak"] = "3";
            // Must be cleared before the match starts; a leftover true would end the frame loop
            // below at once.
            ended = false;
            Orvex::Framework::Routines::RoutineRunner::StartRoutine(
                driver->StartMatchRoutine({M::GameMode::NormalMode(), card, false}), driver);
            // Gives the start routine 2.5 s of game time before the token event is published.
            // These frames fall within the timed loop but are not added to `frames` separately.
            engine.RunFrames(25, FrameSeconds);
            Orvex::Core::GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
            // The cap of 20000 engine frames is 2000 s of game time, or 100000 fixed steps, so a
            // match that never ends is reported as an error and does not hang the benchmark.
            for (int i = 0; i < 20000 && !ended; ++i) engine.RunFrame(FrameSeconds);
            if (!ended) benchState.SkipWithError("the match did not end");
            // Counts the driver's simulated frames, not engine frames, and is read before the
            // closing frames below.
            frames += driver->LastKeyFrame();
            // Lets the driver run on for 2.5 s after the end event before the next iteration
            // starts a match on the same instance.
            engine.RunFrames(25, FrameSeconds);
        }
        benchState.counters["frames"] = frames / static_cast<double>(benchState.iterations());
        // The same formula as in the headless benchmark, so the two figures can be compared
        // directly.
        benchState.counters["ns_per_frame"] =
            benchmark::Counter(frames / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Assigning an empty subscription releases the old one. Both handlers refer to locals of
        // this block, and the step handler also uses the driver, so they go before the scene does.
        steps = Platform::Subscription();
        endedSubscription = Platform::Subscription();
        // The scene is unloaded and given one more frame while the services, stats and random
        // source are still installed, so tear-down code can still reach them.
        engine.UnloadScene(M::MatchScene::SceneName);
        engine.RunFrame(FrameSeconds);
        // These globals and the engine hold pointers to locals of this block; they are cleared
        // before those locals are destroyed.
        CorvaStats::IStatsEnvironment::Install(nullptr);
        M::MatchServices::Reset();
        C::CharacterServices::Reset();
        engine.SetRandomSource(nullptr);
    }
    // Removes the process-wide sources set up above, so that the next run or benchmark begins
    // without this one's configuration.
    Orvex::Configuration::ConfigurationService::Setup(nullptr);
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
    Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
    Corvalis::Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
    std::error_code error;
    // The error_code overload does not throw on a file system error; a folder that cannot be
    // removed is left behind and the result still stands.
    std::filesystem::remove_all(data, error);
}
// Runs with the HUD first, then without; the difference between the two is the HUD's share of the
// time.
BENCHMARK(BM_MatchManagerMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
