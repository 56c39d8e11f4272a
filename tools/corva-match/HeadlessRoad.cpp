#include "HeadlessRoad.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "OnExit.h"
#include "app/headless/HeadlessApplication.h"
#include "app/headless/HeadlessServices.h"
#include "app/headless/HeadlessWindows.h"
#include "app/headless/OfflineServices.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuFlowController.h"
#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/PresentationServices.h"
#include "characters/view/TierCardVisual.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "core/config/JsonConfigurationLoader.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/runtime/CoreRuntime.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchEffectsScene.h"
#include "match/hud/MatchHudScene.h"
#include "match/hud/ScoreText.h"
#include "match/view/MatchViewScene.h"
#include "platform/animation/Animator.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/bots/BotState.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/InputKey.h"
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
#include "windows/match/MatchWindows.h"
#include "windows/profile/CharacterProfileButton.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Tools {

namespace {

namespace C = Corvalis::Characters;
namespace H = Corvalis::Headless;
namespace M = Corvalis::Match;
namespace CorvaStats = Orvex::Corvalis::CorvaStats;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
namespace GameEvents = Events::Game::GameEvents;
using Orvex::Configuration::ConfigurationService;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Corvalis::Debug::OptionValue;

// Five fixed steps per frame, as the headless match steps.
constexpr double FrameSeconds = 0.1;
// Frames the road may take besides the match's own steps (menus, matchmaking,
// the end of the match and the results state), before it counts as stalled.
constexpr int RoadFrames = 2000;
constexpr const char* PlayerId = "headless-player";
// Matches the headless player has played: as many as the headless match's
// driver reports, so that set breaks are played.
constexpr std::uint32_t TotalMatchesPlayed = 1000;

// The records' folder of a road: one folder of the process under the system's
// temporary folder, empty when a road takes it and emptied again when the
// road is done with it; the folder itself goes when the process ends.
// Removing a folder can wait on the disk (the file system hands the folder's
// block back), so the roads of one process share the one folder.
class RoadDataFolder {
public:
    RoadDataFolder() : folder(Shared()) {
        // Emptied when the last road went, unless that failed.
        if (!folder.empty) Empty();
        std::filesystem::create_directories(folder.path);
        folder.empty = false;
    }
    ~RoadDataFolder() { Empty(); }
    RoadDataFolder(const RoadDataFolder&) = delete;
    RoadDataFolder& operator=(const RoadDataFolder&) = delete;

    const std::filesystem::path& Path() const { return folder.path; }

private:
    struct Folder {
        // What an earlier process of the same id left there goes first.
        Folder()
            : path(std::filesystem::temp_directory_path() / ("corva-match-" + std::to_string(::getpid()))) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        const std::filesystem::path path;
        // Nothing in it (or no folder at all).
        bool empty = true;
    };
    static Folder& Shared() {
        static Folder shared;
        return shared;
    }

    // Removes what the folder holds, keeping the folder.
    void Empty() {
        std::error_code error;
        bool removedAll = true;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, error)) {
            std::error_code failed;
            std::filesystem::remove_all(entry.path(), failed);
            if (failed) removedAll = false;
        }
        folder.empty = removedAll && !error;
    }

    Folder& folder;
};

// The headless player: level 1, a seasoned player who holds nothing and has
// every price at hand, with user settings in memory (a new player's win
// streaks, the tier's streak set to pick the bot's difficulty).
class HeadlessPlayer final : public C::ICollectionWallet,
                             public C::IUserSettings,
                             public C::IPlayerProfile,
                             public M::IPlayerProfileManager {
public:
    HeadlessPlayer() {
        profile.Level = 1;
        profile.SetTotalMatches(TotalMatchesPlayed);
    }
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;
    // The menus' profile buttons keep the last profile manager they were given.
    ~HeadlessPlayer() override { UI::CharacterProfileButton::ForgetManager(this); }

    std::int64_t GetProductPropertyValueInWallet(const std::string&, const std::string&) const override {
        return 0;
    }
    std::int64_t GetTransactionProperty(const std::string&, const std::string&) const override { return 0; }
    std::int64_t GetTransactionCostProductAmount(const std::string&, const std::string&) const override {
        return 0;
    }
    bool HasEnoughCurrency(const std::string&) const override { return true; }
    void SendNotEnoughCurrencyEvent(const std::string&, std::int64_t) override {}
    std::string GetUserSetting(const std::string& id) override {
        auto it = settings.find(id);
        return it == settings.end() ? std::string() : it->second;
    }
    void SetUserSetting(const std::string& id, const std::string& value, bool) override {
        settings[id] = value;
    }
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(C::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string& tierId) override {
        return GetUserSetting(tierId + "_played") == "1";
    }
    std::uint32_t Level() override { return profile.Level; }
    Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }

    std::map<std::string, std::string> settings = {{"last_streak_update_time", "empty"},
                                                   {"current_streak_daily_decrease", "0"}};

private:
    Services::LocalPlayerProfileData profile;
};

// The tier the match is played on is the highest the player has unlocked.
class PlayedTierCards final : public M::ITierCardLoader {
public:
    explicit PlayedTierCards(std::string tier)
        : tier(std::move(tier)), row(Configuration::ReadRow<Configuration::TierInfo>(this->tier)) {}
    std::shared_ptr<const Configuration::TierInfoEntity> GetHighestUnlockedTier() const override {
        return row;
    }
    bool OnlyHasTier1Unlocked() const override { return tier == "tier1"; }

    std::string tier;
    std::shared_ptr<const Configuration::TierInfoEntity> row;
};

// The streak at which the bot matcher picks `difficulty` for `tier`: one
// above that row's upper limit.
std::int32_t StreakForDifficulty(const std::string& tier, const std::string& difficulty) {
    const auto table = ConfigurationService::Get<Configuration::BotTierWinStreaks>();
    if (table != nullptr) {
        for (const auto& entry : *table) {
            const auto& row = *entry.Row;
            if (row.TierId() == tier && row.Difficulty() == difficulty) return row.WinStreakUpperLimit() + 1;
        }
    }
    throw std::runtime_error("The tier '" + tier + "' has no bot difficulty '" + difficulty + "'.");
}

// The game modes the match rules know (MatchRuleController): any other
// text would play an endless match, so the road refuses it.
constexpr std::array<std::string_view, 4> GameModes = {"set", "score", "timer", "score_timer"};

void CheckGameMode(const std::string& mode) {
    if (mode.empty() || std::find(GameModes.begin(), GameModes.end(), mode) != GameModes.end()) return;
    throw std::runtime_error("Unknown game mode '" + mode + "' (set, score, timer or score_timer).");
}

// The configuration tables of the content at `root`, installed for a road.
// A road on the content the last road read takes that road's loader with the
// tables it parsed: the road reads its tables only, never changes them. The
// content is told by its root and each table file's name, size and last write
// time, so that content changed on disk is read afresh.
void InstallContentConfiguration(const std::filesystem::path& root) {
    static std::mutex mutex;
    static std::string lastContent;
    static std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> lastLoader;
    std::string content = root.string();
    std::error_code error;
    const std::filesystem::path tables = root / Orvex::Configuration::FolderFileReader::ConfigurationsFolder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tables, error)) {
        if (!entry.is_regular_file(error)) continue;
        // One status read gives both the size and the last write time.
        struct ::stat status {};
        if (::stat(entry.path().c_str(), &status) != 0) {
            error = std::error_code(errno, std::generic_category());
            break;
        }
        content += '\n';
        content += entry.path().native();
        content += ' ' + std::to_string(status.st_size) + ' ' + std::to_string(status.st_mtim.tv_sec) + '.' +
                   std::to_string(status.st_mtim.tv_nsec);
    }
    std::lock_guard lock(mutex);
    if (error || lastLoader == nullptr || content != lastContent) {
        lastLoader = Configuration::GameContent::InstallConfiguration(root);
        lastContent = error ? std::string() : std::move(content);
        return;
    }
    ConfigurationService::Setup(lastLoader);
}

// Sets a fresh engine's clocks to read `seconds`, as after that long a run.
void RunClocksFrom(Platform::Engine& engine, double seconds) {
    Platform::EngineClock& clock = engine.Clock();
    clock.frameTime = seconds;
    clock.fixedTime = seconds;
    clock.time.store(seconds);
    clock.unscaledTime.store(seconds);
    clock.realtime.store(seconds);
}

void ResetMatchState() {
    Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
    Simulation::StrategySelector::ClearCache();
}

// Reads the score board of the match's background window, noting each change.
// Read at every step: the board and its animator are looked up once and kept
// while they live (the animator is the first on the board's node, which a
// component added later cannot precede), and a reading equal to the last one
// noted is compared in place, without copies.
class ShownScoreReader {
public:
    ShownScoreReader(Corvalis::UI::GameUIManager& manager, std::vector<RoadResult::ShownScore>& shown)
        : manager(manager), shown(shown) {}

    void Read() {
        M::ScoreText* score = display.Get();
        if (score == nullptr) {
            auto* window = manager.GetInstanceFromType<Corvalis::UI::MatchBackgroundWindow>();
            if (window == nullptr) return;
            score = window->GetGameObject()->GetComponentInChildren<M::ScoreText>(true);
            if (score == nullptr) return;
            display = Platform::Handle<M::ScoreText>(score);
            scoreAnimator = nullptr;
        }
        const Platform::TextComponentBase* local = score->localScore.Get();
        const Platform::TextComponentBase* opponent = score->opponentScore.Get();
        const Platform::Animator* animator = scoreAnimator.Get();
        if (animator == nullptr) {
            animator = score->GetComponent<Platform::Animator>();
            scoreAnimator = Platform::Handle<const Platform::Animator>(animator);
        }
        if (local == nullptr || opponent == nullptr || animator == nullptr) return;
        const std::string& localText = local->GetText();
        const std::string& opponentText = opponent->GetText();
        const std::int32_t pending = score->ScoreToUpdate();
        const int localAnimations = animator->TriggerCount(LocalTrigger);
        const int opponentAnimations = animator->TriggerCount(OpponentTrigger);
        if (!shown.empty()) {
            const RoadResult::ShownScore& last = shown.back();
            if (last.Local == localText && last.Opponent == opponentText && last.Pending == pending &&
                last.LocalAnimations == localAnimations && last.OpponentAnimations == opponentAnimations) {
                return;
            }
        }
        shown.push_back({localText, opponentText, pending, localAnimations, opponentAnimations});
    }

private:
    static constexpr int LocalTrigger = Platform::Animator::StringToHash(M::ScoreText::TriggerPlayer);
    static constexpr int OpponentTrigger = Platform::Animator::StringToHash(M::ScoreText::TriggerOpponent);

    Corvalis::UI::GameUIManager& manager;
    std::vector<RoadResult::ShownScore>& shown;
    Platform::Handle<M::ScoreText> display;
    Platform::Handle<const Platform::Animator> scoreAnimator;
};

}  // namespace

MatchRecorder::~MatchRecorder() { Detach(); }

void MatchRecorder::Attach(M::MatchManager& matchDriver) {
    if (driver != nullptr) return;
    driver = &matchDriver;
    Events::Game::KRNGameEventDispatcher& events = matchDriver.GameEvents();
    events.AddSubscriber<GameEvents::ScoreChanged>(
        [this](const GameEvents::ScoreChanged& event) {
            const GameState* state = event.GameState();
            if (state == nullptr) state = &driver->StateManager()->GetLastGameStateReadonly();
            result.Points.push_back({event.KeyFrame, event.ScorePlayerId(), event.IsFoul() ? "foul" : "point",
                                     state->PlayerOne.Score, state->PlayerTwo.Score});
        },
        this);
    events.AddSubscriber<GameEvents::SetEnded>(
        [this](const GameEvents::SetEnded& event) {
            result.Sets.push_back({event.PlayerScore, event.OpponentScore});
        },
        this);
    events.AddSubscriber<GameEvents::GameEnded>(
        [this](const GameEvents::GameEnded& event) {
            result.Ended = true;
            result.Winner = event.WinnerId;
            result.Frames = event.KeyFrame;
            const GameState* state = event.GameState();
            if (state == nullptr) state = &driver->StateManager()->GetLastGameStateReadonly();
            result.SetScore0 = state->PlayerOne.SetScore;
            result.SetScore1 = state->PlayerTwo.SetScore;
        },
        this);
}

void MatchRecorder::Detach() {
    if (driver == nullptr) return;
    if (M::MatchManager::Instance() == driver) {
        Events::Game::KRNGameEventDispatcher& events = driver->GameEvents();
        events.RemoveSubscriber<GameEvents::ScoreChanged>(this);
        events.RemoveSubscriber<GameEvents::SetEnded>(this);
        events.RemoveSubscriber<GameEvents::GameEnded>(this);
    }
    driver = nullptr;
}

RoadResult PlayThroughRoad(const MatchOptions& options, MatchRecording* recording) {
    CheckGameMode(options.Mode);
    const std::filesystem::path content =
        options.ContentRoot.empty() ? Configuration::GameContent::DefaultRoot() : options.ContentRoot;
    const RoadDataFolder data;
    RoadResult road;
    MatchResult& result = road.Match;
    result.Tier = options.Tier;
    ResetMatchState();
    // The data-asset documents the road adds (the bundled DataAssets folder)
    // go with it too: a window built after it must not find the road's
    // feature switches over a configuration that is gone.
    const std::vector<std::string> assetsBefore = Platform::Assets::DataAssetRegistry::Identifiers();
    const OnExit resetProcessState([&assetsBefore] {
        ConfigurationService::Setup(nullptr);
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
        Simulation::IMatchConstantsSource::Install(nullptr);
        ResetMatchState();
        for (const std::string& identifier : Platform::Assets::DataAssetRegistry::Identifiers()) {
            if (!std::binary_search(assetsBefore.begin(), assetsBefore.end(), identifier))
                Platform::Assets::DataAssetRegistry::Remove(identifier);
        }
    });
    {
        Platform::Engine engine;
        engine.App().persistentDataPath = data.Path().string();
        engine.App().version = H::HeadlessApplication::ClientVersion;
        Orvex::Core::CoreRuntime::RegisterLoadHooks();
        engine.Boot();
        if (options.UptimeSeconds > 0) RunClocksFrom(engine, options.UptimeSeconds);
        Platform::XorShiftRandom random(options.Seed);
        engine.SetRandomSource(&random);
        // The records live as long as the run and no longer: in memory.
        Orvex::Persistence::VolatilePersistenceService records;
        Orvex::Persistence::PersistenceService::SetImplementation(&records);
        const OnExit removeRecords(
            [] { Orvex::Persistence::PersistenceService::SetImplementation(nullptr); });

        // The bundled content: tables, registries, data assets, the tuning.
        C::Characters::ResetForTests();
        C::Equipments::ResetForTests();
        C::CharacterRarities::ResetForTests();
        C::RegisterCharacterDataAssetTypes();
        C::RegisterTierCardVisualTypes();
        Configuration::RegisterGameTables();
        Configuration::RegisterDataAssetTypes();
        AbilitySystem::RegisterAbilityDataAssetTypes();
        InstallContentConfiguration(content);
        Platform::Assets::DataAssetRegistry::AddDataFolder(content / "DataAssets");
        Platform::Resources::AddDataFolder((content / "Resources").string());
        if (!C::Characters::Load() || !C::Equipments::Load())
            throw std::runtime_error("The collection did not load.");
        HeadlessStatsEnvironment stats;
        CorvaStats::IStatsEnvironment::Install(&stats);
        const OnExit removeSeams([&engine] {
            M::MatchServices::Reset();
            C::CharacterServices::Reset();
            CorvaStats::IStatsEnvironment::Install(nullptr);
            Orvex::User::UserService::SetUserData(nullptr);
            engine.SetRandomSource(nullptr);
        });
        Orvex::Corvalis::Debug::InstallGameTuningSources();
        Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
        if (ConfigurationService::Get<Configuration::GameplayTierSettings>() == nullptr ||
            ConfigurationService::Get<Configuration::GameplayTierSettings>()->Find(options.Tier) == nullptr) {
            throw std::runtime_error("Unknown tier '" + options.Tier + "'.");
        }
        result.BotDifficulty =
            options.BotDifficulty.empty() ? DifficultyOfTier(options.Tier) : options.BotDifficulty;

        // The player, signed in, and no network.
        HeadlessPlayer player;
        player.settings[options.Tier + "_streak"] =
            std::to_string(StreakForDifficulty(options.Tier, result.BotDifficulty));
        C::CharacterServices characterServices;
        characterServices.Wallet = &player;
        characterServices.UserSettings = &player;
        characterServices.PlayerProfile = &player;
        C::CharacterServices::Install(characterServices);
        // The player plays the collection's default character, and says so (the
        // reward claim records it; an entry without one is never claimed).
        if (C::CharacterData* character = C::CharacterHandler::GetSelectedCharacter()) {
            player.settings[Services::RewardTokenClaimManager::CharacterIdSetting] = character->ProductId();
        }
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = PlayerId;
        Orvex::User::UserService::SetUserData(user);

        // The application around the match, from the main menu on.
        PlayedTierCards tierCards(options.Tier);
        M::MatchServices matchServices;
        matchServices.TierCards = &tierCards;
        M::MatchServices::Install(matchServices);
        M::MatchViewScene::Register();
        M::MatchHudScene::Register();
        M::MatchEffectsScene::Register();
        H::HeadlessApplication application(player, &player);
        auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
        assets.Release(assets.InitializeCatalog(M::MatchViewScene::TemplateCatalog()));
        application.Start();
        // After the start: initialising the machine drops its listeners.
        application.States().AddEnterEventListener(
            &road, [&road](const Orvex::StatesManager::StateEventArgs& args,
                           Orvex::StatesManager::ZQStatesManager&) {
                if (args.State != nullptr) {
                    road.States.push_back(Orvex::StatesManager::StateTypes::NameOf(typeid(*args.State)));
                }
            });
        M::GameManager* gameManager = application.GameManager();
        const auto resultRecorded = [&application] {
            return dynamic_cast<States::MatchResultState*>(application.States().GetActiveState()) != nullptr;
        };

        // The main menu, until its entry sequence has ended.
        if (!engine.RunFramesUntil([&] { return !application.Promotions.Menus().empty(); }, RoadFrames,
                                   FrameSeconds)) {
            throw std::runtime_error("The main menu did not come up.");
        }

        // The match: the play request, then the match driver's events.
        MatchRecorder recorder(result);
        ScriptedPlayer scripted;
        Platform::Subscription created =
            GlobalEventDispatcher::Subscribe<Events::Global::GlobalEvents::MatchStateCreated>(
                [&](const Events::Global::GlobalEvents::MatchStateCreated&) {
                    if (M::MatchManager* driver = M::MatchManager::Instance()) recorder.Attach(*driver);
                });
        // The recording starts with the match's play, before its first step:
        // the first state, the bot, then at every step the keys it takes
        // (noted after every other listener of the step's start, the bot's
        // planner included, has added its keys).
        Platform::Subscription started;
        Platform::Subscription recordedSteps;
        if (recording != nullptr) {
            *recording = MatchRecording{};
            started =
                GlobalEventDispatcher::Subscribe<MatchEvents::Started>([&](const MatchEvents::Started&) {
                    M::MatchManager* driver = M::MatchManager::Instance();
                    if (driver == nullptr || driver->StateManager() == nullptr ||
                        recording->FirstState != nullptr)
                        return;
                    auto first = std::make_shared<GameState>();
                    driver->StateManager()->GetCurrentGameStateReadonly().DeepCopyTo(*first);
                    recording->FirstState = std::move(first);
                    if (const Simulation::BotState* bot = driver->CurrentBotState()) {
                        recording->BotDifficulty = bot->Data().Difficulty;
                        recording->BotProfile = bot->Data().Profile;
                        recording->BotRowId = bot->Settings().Id();
                    }
                    recordedSteps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
                        [&](const MatchEvents::FixedUpdateStarting& step) {
                            M::MatchManager* playing = M::MatchManager::Instance();
                            if (result.Ended || playing == nullptr || playing->StateManager() == nullptr)
                                return;
                            const auto frame = static_cast<std::size_t>(step.KeyFrame);
                            if (recording->Inputs.size() <= frame) recording->Inputs.resize(frame + 1);
                            const auto keys =
                                playing->StateManager()->InputMixer.GetPlayersInput(step.KeyFrame);
                            for (std::size_t player = 0; player < keys.size(); ++player) {
                                if (keys[player] != nullptr) {
                                    recording->Inputs[frame][player] =
                                        std::make_shared<const InputKey>(*keys[player]);
                                }
                            }
                        });
                });
        }
        ShownScoreReader shownScores(application.UIManager(), road.ShownScores);
        Platform::Subscription steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
            [&](const MatchEvents::FixedUpdateStarting&) {
                if (M::MatchManager* driver = M::MatchManager::Instance(); driver && driver->StateManager()) {
                    scripted.AddInput(*driver->StateManager());
                }
                shownScores.Read();
            });
        auto card = std::make_shared<M::CorvaTierCardData>();
        card->TierInfoEntity = tierCards.row;
        card->GameplayTierSetting = Configuration::ReadRow<Configuration::GameplayTierSettings>(options.Tier);
        // The match driver chooses the rules from the GameMode tuning value as
        // it starts the match.
        if (!options.Mode.empty()) GeneralParameters::GameMode().SetValue(OptionValue(options.Mode));
        gameManager->StartMatch(M::GameMode::NormalMode(), card);

        const int frameBudget = options.FrameLimit / 5 + RoadFrames;
        engine.RunFramesUntil(
            [&] {
                const M::MatchManager* driver = M::MatchManager::Instance();
                const bool overLimit = !result.Ended && driver != nullptr &&
                                       driver->StateManager() != nullptr &&
                                       driver->LastKeyFrame() >= options.FrameLimit;
                return overLimit || resultRecorded();
            },
            frameBudget, FrameSeconds);
        if (!result.Ended) {
            const M::MatchManager* driver = M::MatchManager::Instance();
            result.Frames =
                driver != nullptr && driver->StateManager() != nullptr ? driver->LastKeyFrame() : 0;
        }
        result.Mode = GeneralParameters::GameMode().Value();
        if (M::MatchManager* driver = M::MatchManager::Instance(); driver && driver->CurrentBotState()) {
            result.BotDifficulty = driver->CurrentBotState()->Data().Difficulty;
            result.BotRowId = driver->CurrentBotState()->Settings().Id();
        }
        if (resultRecorded()) {
            for (const Services::OutcomeData& stored : Services::SaveData::Instance().rewardTokenOutcomes) {
                if (stored.RewardToken == application.Claims().CurrentToken())
                    road.Outcome = Services::BotMatchOutcomeName(stored.Outcome);
            }
        }

        recordedSteps = Platform::Subscription();
        started = Platform::Subscription();
        steps = Platform::Subscription();
        created = Platform::Subscription();
        recorder.Detach();
        application.States().RemoveEnterEventListener(&road);
    }
    return road;
}

std::string FormatText(const RoadResult& road) {
    std::string text = FormatText(road.Match);
    for (const std::string& state : road.States) text += "state " + state + "\n";
    if (!road.Outcome.empty()) text += "outcome " + road.Outcome + "\n";
    return text;
}

std::string FormatJson(const RoadResult& road) {
    std::ostringstream members;
    members << "\"states\":[";
    for (std::size_t i = 0; i < road.States.size(); ++i)
        members << (i == 0 ? "" : ",") << JsonQuoted(road.States[i]);
    members << "],\"outcome\":" << (road.Outcome.empty() ? std::string("null") : JsonQuoted(road.Outcome));
    return FormatJson(road.Match, members.str());
}

}  // namespace Corvalis::Tools
