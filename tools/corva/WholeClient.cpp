#include "WholeClient.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "AccountDeletionPlayer.h"
#include "ClientBuild.h"
#include "HeadlessMatch.h"
#include "HeadlessRoad.h"
#include "LimitExtensions.h"
#include "LoginPlayer.h"
#include "MenuPlayer.h"
#include "OnExit.h"
#include "PointerPlayer.h"
#include "PopupPlayer.h"
#include "ShopPlayer.h"
#include "TutorialPlayer.h"
#include "app/headless/HeadlessApplication.h"
#include "app/headless/HeadlessInstallerHandOff.h"
#include "app/headless/HeadlessWindows.h"
#include "app/install/GameInstaller.h"
#include "app/install/StartupScenes.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/menu/TierSelectorState.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/QbxCollectionWallet.h"
#include "characters/view/TierCardVisual.h"
#include "commerce/promo/BundledCampaigns.h"
#include "commerce/promo/CorvaLayoutDelegate.h"
#include "commerce/promo/CorvaProducts.h"
#include "core/config/ConfigurationService.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceService.h"
#include "core/runtime/CoreRuntime.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchEffectsScene.h"
#include "match/hud/MatchHudScene.h"
#include "match/view/MatchViewScene.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/http/HttpClient.h"
#include "platform/net/PosixSocket.h"
#include "platform/text/TextComponents.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/IGameplayConfiguration.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/DataAssets.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/match/MatchWindows.h"
#include "windows/match/TierSelectorSeams.h"
#include "windows/match/TierSelectorWindow.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/ShinyButton.h"

namespace Corvalis::Client {

namespace {

namespace C = Corvalis::Characters;
namespace H = Corvalis::Headless;
namespace M = Corvalis::Match;
namespace SM = Orvex::StatesManager;
namespace Network = Orvex::Corvalis::Events::Network;
using Orvex::Configuration::ConfigurationService;
using Orvex::Core::GlobalEventDispatcher;

constexpr double FrameSeconds = 1.0 / 60;
constexpr const char* CoinProduct = "coin";
// Wall-clock seconds the player stays at the main menu before playing.
constexpr double MenuPauseSeconds = 1.0;

bool ParseNumber(std::string_view text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(std::string(text), &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tier the menu offers first, the only one a new player has.
constexpr const char* FirstTier = "tier1";
// The prize road of the bundled content.
constexpr const char* PrizeRoadId = "daily_wins";

// The level the tier locks compare with: the local profile's.
class ProfileLevel final : public C::IPlayerProfile {
public:
    explicit ProfileLevel(M::IPlayerProfileManager& profiles) : profiles(profiles) {}
    [[nodiscard]] std::uint32_t Level() override { return profiles.PlayerProfile().Level; }

private:
    M::IPlayerProfileManager& profiles;
};

using Tools::OnExit;

// The player's records as the client holds them at the end of a run, one
// line: the wallet (every held value, by product and property), the
// profile's experience and the held prize road's points ("-" when none is
// held).
std::string RecordsLine(const std::string& userId, Platform::DiContainer& container) {
    std::ostringstream line;
    line << "records user=" << (userId.empty() ? "-" : userId)
         << " coins=" << Orvex::Qbx::QbxHelper::GetProductAmountInWallet(CoinProduct)
         << " xp=" << container.Resolve<M::IPlayerProfileManager>().PlayerProfile().XP << " prize-road=";
    auto* road = container.TryResolve<Orvex::PrizeRoad::PrizeRoadManager>();
    if (road != nullptr && road->State() != nullptr) {
        line << road->State()->CurrentPoints;
    } else {
        line << "-";
    }
    std::vector<std::string> values;
    for (const auto& value : Orvex::Qbx::Wallet::Required().GetValues(nullptr, nullptr)) {
        if (value == nullptr || value->Product() == nullptr || value->Property() == nullptr) continue;
        values.push_back(value->Product()->Name() + ":" + value->Property()->Name() + "=" +
                         std::to_string(value->Value()));
    }
    std::sort(values.begin(), values.end());
    line << " wallet=";
    for (std::size_t i = 0; i < values.size(); ++i) line << (i > 0 ? "," : "") << values[i];
    return line.str();
}

// The compatibility marks of the player's saved record as stored (not as
// held in memory): the build environment it was written in and whether it
// is an existing user's ("-" for a mark the record lacks; "saved-record
// none" when no record is stored).
std::string SavedRecordLine() {
    const std::unique_ptr<Services::SaveData> stored = Services::SaveData::Peek();
    if (stored == nullptr) return "saved-record none";
    const nlohmann::json text = nlohmann::json::parse(stored->ToJsonText(), nullptr, false);
    const auto mark = [&text](const char* name) -> std::string {
        if (!text.is_object() || !text.contains("saveCompatibilityData")) return "-";
        const nlohmann::json& marks = text["saveCompatibilityData"];
        if (!marks.is_object() || !marks.contains(name)) return "-";
        return marks[name].is_string() ? marks[name].get<std::string>() : marks[name].dump();
    };
    return "saved-record environment=" + mark("lastUsedBuildEnvironment") +
           " existing-user=" + mark("existingUser");
}

// Reads back what the run left in the data folder: every saved record
// (each domain file of the persistence root) and every JSON file at the
// folder's top (the preferences, the analytics queue, the consent record).
// Gives the number of files read, or throws naming the one that failed.
std::size_t ReadBackRecords(const std::filesystem::path& dataDir) {
    std::size_t files = 0;
    for (const auto& [scope, domains] :
         Orvex::Persistence::LocalPersistenceService::ReadScopesDomainsNames()) {
        for (const std::string& domain : domains) {
            const std::string path = domain + "/" + scope;
            try {
                static_cast<void>(Orvex::Persistence::LocalPersistenceService::ReadDomain(path));
            } catch (const std::exception& error) {
                throw std::runtime_error("the record " + path + " does not read back: " + error.what());
            }
            ++files;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".json" && extension != ".data")) continue;
        if (!nlohmann::json::accept(ReadFile(entry.path()))) {
            throw std::runtime_error("the file " + entry.path().filename().string() +
                                     " does not read back as JSON");
        }
        ++files;
    }
    return files;
}

// Every reward the player holds a token for is settled, so the records the
// client holds are final: no claim awaits its answer, no paid records are
// being read again, and no claimable token is stored (an older match's, say,
// whose claim a lost connection cut off).
bool RewardsSettled() {
    if (const auto* claims = Services::RewardTokenClaimManager::Instance();
        claims != nullptr && claims->IsSettling())
        return false;
    for (const Services::OutcomeData& stored : Services::SaveData::Instance().rewardTokenOutcomes) {
        if (Services::SaveData::IsTokenValid(stored)) return false;
    }
    return true;
}

// The road of one run, step by step, read once per frame.
enum class Step { MainMenu, TierSelector, MatchEnd, Claim, BackToMainMenu, Shop, Settle, Quit, Done };

const char* StepName(Step step) {
    switch (step) {
        case Step::MainMenu:
            return "main menu";
        case Step::TierSelector:
            return "tier selector";
        case Step::MatchEnd:
            return "match end";
        case Step::Claim:
            return "reward claim";
        case Step::BackToMainMenu:
            return "return to the main menu";
        case Step::Shop:
            return "shop purchase";
        case Step::Settle:
            return "reward settlement";
        case Step::Quit:
            return "quit";
        case Step::Done:
            return "done";
    }
    return "";
}

}  // namespace

std::optional<std::string> ParseHttpsAddress(std::string_view text, std::string& error) {
    constexpr std::string_view Scheme = "https://";
    const auto refuse = [&](const std::string& why) {
        error = "bad address " + std::string(text) + ": " + why;
        return std::nullopt;
    };
    if (text.substr(0, Scheme.size()) != Scheme) return refuse("not an https:// address");
    const std::string_view rest = text.substr(Scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path =
        slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos) return refuse("user credentials are not taken");
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return refuse("an unclosed IPv6 address");
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return refuse("text after the IPv6 address");
        if (!after.empty()) port = after.substr(1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.empty() || inside.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return refuse("a malformed IPv6 address");
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        if (host.empty()) return refuse("no host");
        if (host.size() > 253 ||
            host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
                std::string_view::npos)
            return refuse("a malformed host name");
    }
    if (!port.empty() || authority.find(':', host.size()) != std::string_view::npos) {
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return refuse("a malformed port");
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535) return refuse("a port outside 1-65535");
    }
    // A path of the characters a URL carries as they are; no query, no fragment.
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '?' || c == '#' || c == '"' || c == '<' || c == '>' || c == '\\' ||
            c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
            return refuse("a query, fragment or character a URL path does not carry");
    }
    return std::string(Scheme) + std::string(authority) + std::string(path);
}

std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string_view>& words,
                                                std::string& error) {
    static constexpr std::string_view Known[] = {"--endpoint",
                                                 "--data-dir",
                                                 "--ca-file",
                                                 "--seed",
                                                 "--time-scale",
                                                 "--time-limit",
                                                 "--content",
                                                 "--analytics-endpoint",
                                                 "--attribution-endpoint",
                                                 "--limit-extensions",
                                                 "--buy-offer"};
    ClientOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // The one option without a value.
        if (word == "--open-menus") {
            options.OpenMenus = true;
            continue;
        }
        if (i + 1 >= words.size()) {
            error = "missing value for " + std::string(word);
            if (std::find(std::begin(Known), std::end(Known), word) == std::end(Known)) {
                error = "unknown option " + std::string(word);
            }
            return std::nullopt;
        }
        const std::string_view value = words[++i];
        double number = 0;
        if (word == "--endpoint") {
            options.Endpoint = value;
        } else if (word == "--data-dir") {
            options.DataDir = value;
        } else if (word == "--ca-file") {
            options.CaFile = value;
        } else if (word == "--content") {
            options.ContentRoot = value;
        } else if (word == "--limit-extensions") {
            if (value != "stdin") {
                error = "bad value for --limit-extensions: " + std::string(value) + " (only stdin)";
                return std::nullopt;
            }
            options.LimitExtensionsFromStdin = true;
        } else if (word == "--buy-offer") {
            if (value.empty()) {
                error = "bad value for --buy-offer: an empty offer name";
                return std::nullopt;
            }
            options.BuyOffer = value;
        } else if (word == "--analytics-endpoint" || word == "--attribution-endpoint") {
            std::string why;
            const std::optional<std::string> address = ParseHttpsAddress(value, why);
            if (!address) {
                error = "bad value for " + std::string(word) + ": " + why;
                return std::nullopt;
            }
            (word == "--analytics-endpoint" ? options.AnalyticsEndpoint : options.AttributionEndpoint) =
                *address;
        } else if (word == "--seed") {
            if (!ParseNumber(value, number) || number != static_cast<std::int32_t>(number)) {
                error = "bad seed " + std::string(value);
                return std::nullopt;
            }
            options.Seed = static_cast<std::int32_t>(number);
        } else if (word == "--time-scale" || word == "--time-limit") {
            if (!ParseNumber(value, number) || !(number > 0)) {
                error = "bad value for " + std::string(word) + ": " + std::string(value);
                return std::nullopt;
            }
            (word == "--time-scale" ? options.TimeScale : options.TimeLimitSeconds) = number;
        } else {
            error = "unknown option " + std::string(word);
            return std::nullopt;
        }
    }
    return options;
}

// A match no longer than the draw limit, in seconds of the device's clock,
// claims a draw. The match's clock runs `timeScale` times as fast as the
// device's here, so the limit is scaled alike: a match claims what it would
// at the device's pace.
namespace {

void ScaleDrawLimit(double timeScale) {
    auto& limit = Orvex::Corvalis::Debug::GeneralParameters::MaximumDurationOfMatchForDraw();
    const float atDevicePace = std::get<float>(limit.GetDefaultValue());
    limit.SetValue(Orvex::Corvalis::Debug::OptionValue(static_cast<float>(atDevicePace / timeScale)));
}

}  // namespace

int RunWholeClient(const ClientOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path content =
        options.ContentRoot.empty() ? Configuration::GameContent::DefaultRoot() : options.ContentRoot;
    const auto started = std::chrono::steady_clock::now();
    const auto elapsedSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::filesystem::create_directories(options.DataDir);
    // The given authorities, read once, for the backend connection and the
    // process's HTTPS requests alike.
    const std::string extraAuthorities = options.CaFile.empty() ? std::string() : ReadFile(options.CaFile);
    if (!extraAuthorities.empty()) {
        Platform::Http::HttpClientOptions http;
        http.extraTrustAnchorsPem.push_back(extraAuthorities);
        Platform::Http::CurlHttpClient::ConfigureShared(std::move(http));
    }

    Platform::Engine engine;
    engine.App().persistentDataPath = std::filesystem::absolute(options.DataDir).string();
    engine.App().version = H::HeadlessApplication::ClientVersion;
    Orvex::Core::CoreRuntime::RegisterLoadHooks();
    engine.Boot();
    Orvex::Persistence::LocalPersistenceService::SetBasePath();
    Platform::XorShiftRandom random(options.Seed);
    engine.SetRandomSource(&random);
    const OnExit releaseRandom([&engine] { engine.SetRandomSource(nullptr); });
    engine.Clock().timeScale = options.TimeScale;

    // The build: the content layer over the bundled content, the build
    // environments naming the backend.
    InstallClientBuild(std::filesystem::absolute(options.DataDir) / "build", content,
                       {options.Endpoint.empty() ? DefaultEndpoint : options.Endpoint,
                        options.AnalyticsEndpoint, options.AttributionEndpoint});
    Configuration::GameContent::RegisterTypes();
    Orvex::Qbx::RegisterQbxTables();
    C::RegisterCharacterDataAssetTypes();
    Orvex::Gacha::RegisterGachaDataAssetTypes();
    Corvalis::Commerce::RegisterProductDataAssetTypes();
    C::RegisterTierCardVisualTypes();
    AbilitySystem::RegisterAbilityDataAssetTypes();
    Configuration::GameContent::AddDataAssets(content);
    States::ConfigurationLoadState::SetUseBundledConfiguration(true);

    // The scenes: the first one with the bootstrap, the start-up scene, the
    // game scene and the match's scenes.
    Install::RegisterStartupScenes();
    M::GameScene::Register();
    M::MatchViewScene::Register();
    M::MatchHudScene::Register();
    M::MatchEffectsScene::Register();

    // The installer over the headless hand-off, the sockets trusting the
    // given authority.
    H::HeadlessInstallerHandOff handOff;
    if (!extraAuthorities.empty()) {
        Platform::Net::TlsTrust trust;
        trust.extraTrustAnchorsPem.push_back(extraAuthorities);
        handOff.Network.SocketFactory = std::make_shared<Platform::Net::PosixSocketFactory>(trust);
    }
    // The bundled campaigns (addressed in the build's catalog) through the
    // campaign delivery, their display types through the game's layout hook;
    // a content root without campaigns keeps the stand-in delivery.
    if (!Corvalis::Promo::BundledCampaigns::Assets(content).empty()) {
        handOff.PromoDelegates.Delivery =
            std::make_shared<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate>();
        handOff.PromoDelegates.Layout = std::make_shared<Corvalis::Promo::CorvaLayoutDelegate>();
    }
    Platform::DiContainer container;
    Install::GameInstaller installer(container, std::make_shared<Content::ZQContentProjectSettings>(),
                                     handOff);
    const OnExit forgetContainer([] {
        Install::GameInstaller::ResetMainContainer();
        Orvex::Corvalis::CorvaStats::IStatsEnvironment::Install(nullptr);
        C::CharacterServices::Reset();
        M::MatchServices::Reset();
    });

    std::vector<Platform::Subscription> subscriptions;
    Step step = Step::MainMenu;
    bool loginWindowSeen = false;
    bool sessionSeen = false;
    std::string sessionUser;
    std::int64_t coinsBefore = 0;
    // The main menu's entry sequence reports "MAIN_MENU" to the promotion
    // engine at its end: the run counts those reports.
    std::size_t mainMenuReports = 0;
    std::size_t menusBeforeMatch = 0;
    bool characterChosen = false;
    double mainMenuSince = 0;
    // When the road came back to the main menu with no tutorial running; -1: not yet.
    double backAtMenuSince = -1;
    bool gameReady = false;
    Tools::HeadlessStatsEnvironment stats;
    C::QbxCollectionWallet collectionWallet;
    std::unique_ptr<ProfileLevel> profileLevel;
    // Set when this match's claim was answered as collected before; the
    // prize road's read that follows it (none without a road).
    bool collectedBefore = false;
    // Set once the results window's coins were reported.
    bool resultsShown = false;
    std::optional<Platform::Task<Orvex::PrizeRoad::PrizeRoadManager::Result>> roadRead;
    std::string claimedOutcome;
    std::string matchToken;
    Tools::MatchResult match;
    Tools::MatchRecorder recorder(match);
    PointerPlayer pointer;
    PopupPlayer popups;
    LoginPlayer login;
    AccountDeletionPlayer deletion;
    TutorialPlayer tutorials(out);
    MenuPlayer menus(out);
    ShopPlayer shop(out, options.BuyOffer);

    engine.LoadScene(Install::FirstSceneName, Platform::LoadSceneMode::Single);
    installer.InstallAndBuild();
    handOff.InstallProcessSeams(container);
    auto& storage = container.Resolve<Orvex::Persistence::IPersistenceService>();
    Orvex::Persistence::PersistenceService::SetImplementation(&storage);
    const OnExit releaseStorage([] { Orvex::Persistence::PersistenceService::SetImplementation(nullptr); });

    // Each time the initialising state has installed the content: the
    // window templates join it; the first time also the collection, the
    // match tuning, the characters' and the match's services.
    const auto PrepareGame = [&] {
        H::HeadlessInstallerHandOff::InstallWindowTemplates();
        if (gameReady) return;
        if (!C::Characters::Load() || !C::Equipments::Load())
            throw std::runtime_error("The collection did not load.");
        if (!Corvalis::Commerce::CorvaProducts::Load())
            throw std::runtime_error("The product list did not load.");
        Orvex::Corvalis::Debug::InstallGameTuningSources();
        Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
        Orvex::Corvalis::CorvaStats::IStatsEnvironment::Install(&stats);
        profileLevel = std::make_unique<ProfileLevel>(container.Resolve<M::IPlayerProfileManager>());
        C::CharacterServices characterServices = C::CharacterServices::Current();
        characterServices.Wallet = &collectionWallet;
        characterServices.UserSettings = &Services::SaveData::UserSettingsData();
        characterServices.PlayerProfile = profileLevel.get();
        C::CharacterServices::Install(characterServices);
        // The server-synced settings go through the game's requests.
        Services::SaveData::UserSettingsData().SetRequests(
            &container.Resolve<Services::GameNetworkServicesManager>().GetVorlinkProtocolManager());
        // The start-up scene's claim manager, over the game's backend services.
        if (auto* claims = Services::RewardTokenClaimManager::Instance()) {
            claims->Construct(container.Resolve<Services::GameNetworkServicesManager>(),
                              {nullptr,
                               &container.Resolve<Services::IMatchStatisticsTracker>(),
                               &Services::SaveData::UserSettingsData(),
                               {}});
        }
        gameReady = true;
    };
    // The player plays the collection's default character and says so to
    // the server (the claim names it too): at the first main menu, or when
    // a new player's first match starts straight from the tutorial.
    const auto ChooseCharacter = [&] {
        if (characterChosen) return;
        auto& settings = Services::SaveData::UserSettingsData();
        if (C::CharacterData* character = C::CharacterHandler::GetSelectedCharacter()) {
            settings.SetUserSetting(Services::RewardTokenClaimManager::CharacterIdSetting,
                                    character->ProductId(), true);
            settings.StoreSettingsOnServer();
        }
        characterChosen = true;
    };
    SM::ZQStatesManager& states = container.Resolve<SM::ZQStatesManager>();
    states.AddEnterEventListener(&out, [&](const SM::StateEventArgs& args, SM::ZQStatesManager&) {
        if (args.State == nullptr) return;
        const std::string name = SM::StateTypes::NameOf(typeid(*args.State));
        out << "state " << name << std::endl;
        if (name == "EnvironmentSelectorState") PrepareGame();
        if (name == "MatchmakingState") ScaleDrawLimit(options.TimeScale);
        if (name == "MatchmakingState" &&
            (step == Step::MainMenu || step == Step::TierSelector || step == Step::MatchEnd)) {
            // A normal match starts: from the tier selector's play button, or
            // (a new player) from the tutorial's last step without the menu.
            ChooseCharacter();
            recorder.Detach();
            match = Tools::MatchResult();
            coinsBefore = Orvex::Qbx::QbxHelper::GetProductAmountInWallet(CoinProduct);
            // The match's tier as the player sees it: the entry fee its card
            // shows (the coins of its entry-fee transaction, read as the card
            // reads them) and the prize the matchmaking window counts up to.
            if (M::GameManager* manager = M::GameManager::Instance()) {
                const auto& card = manager->CurrentMatchInfo().CorvaTierCardData;
                if (card != nullptr && card->TierInfoEntity != nullptr) {
                    const auto& tier = *card->TierInfoEntity;
                    out << "entry tier=" << tier.Id().value_or(std::string()) << " fee="
                        << UI::TierSelectorServices::Current().Wallet->GetTransactionCostProductAmount(
                               CoinProduct, tier.EntryFee().value_or(std::string()))
                        << " prize=" << static_cast<std::int64_t>(tier.PrizeDisplayAmount()) << std::endl;
                }
            }
            menusBeforeMatch = mainMenuReports;
            step = Step::MatchEnd;
            return;
        }
        if (name != "MainMenuState") return;
        mainMenuSince = elapsedSeconds();
        // The promotion engine's restart (after a reconnect) drops its bus's
        // subscribers: the count listens again at each entry.
        Orvex::PromoSystem::PromoEventDispatcher::Instance().AddSubscriber(
            "ON_MAIN_MENU_ENTER_EVENT",
            [&mainMenuReports](const std::string&, const std::any&) { ++mainMenuReports; }, &mainMenuReports);
        // A reconnect tore the match down before its end: the road starts
        // again from the menu.
        if (step == Step::MatchEnd) {
            recorder.Detach();
            pointer.Release();
            match = Tools::MatchResult();
            step = Step::MainMenu;
        }
    });
    const OnExit dropListener([&states, &out] { states.RemoveEnterEventListener(&out); });
    const OnExit dropMenuReports([&mainMenuReports] {
        Orvex::PromoSystem::PromoEventDispatcher::Instance().RemoveSubscriber(&mainMenuReports);
    });

    subscriptions.push_back(GlobalEventDispatcher::Subscribe<Network::OnSessionCreated>(
        [&](const Network::OnSessionCreated& event) {
            if (!loginWindowSeen && !sessionSeen) out << "login auto" << std::endl;
            sessionSeen = true;
            sessionUser = event.userId;
            out << "session user=" << event.userId << std::endl;
        }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<Events::Global::GlobalEvents::MatchStateCreated>(
        [&](const Events::Global::GlobalEvents::MatchStateCreated&) {
            // The tutorial match's driver goes with its scene: only a normal
            // match is recorded.
            M::MatchManager* driver = M::MatchManager::Instance();
            if (driver == nullptr || step != Step::MatchEnd) return;
            if (dynamic_cast<const M::TutorialMode*>(driver->CurrentMatchInfo().GameMode) != nullptr) return;
            recorder.Attach(*driver);
        }));
    subscriptions.push_back(
        GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::FixedUpdateStarting>(
            [&](const Orvex::Corvalis::Events::Match::FixedUpdateStarting&) {
                M::MatchManager* driver = M::MatchManager::Instance();
                auto* manager = UI::GameUIManager::Instance();
                auto* window = manager != nullptr ? manager->GetInstanceFromType<UI::MatchWindow>() : nullptr;
                if (driver != nullptr && driver->StateManager() != nullptr && window != nullptr) {
                    pointer.Step(*driver->StateManager(), *window->GetGameObject());
                }
            }));
    // This match's claim answered as collected before (the paid answer was
    // lost, e.g. with a dropped connection): the client has read the wallet
    // and the profile again; the run reads the prize road too, then reports
    // the records as they now stand.
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<Network::OnMatchRewardAlreadyCollectedEvent>(
        [&](const Network::OnMatchRewardAlreadyCollectedEvent& event) {
            if (step != Step::Claim || event.RewardToken != matchToken || collectedBefore) return;
            collectedBefore = true;
            out << "claim outcome=" << claimedOutcome << std::endl;
            if (auto* road = container.TryResolve<Orvex::PrizeRoad::PrizeRoadManager>())
                roadRead = road->SendGetPrizeRoadRequest(PrizeRoadId);
        }));
    subscriptions.push_back(GlobalEventDispatcher::Subscribe<Network::OnMatchRewardCollectedEvent>(
        [&](const Network::OnMatchRewardCollectedEvent& event) {
            // Only this match's claim: an older token may be claimed first.
            if (step != Step::Claim || event.RewardToken != matchToken) return;
            const std::int64_t coinsAfter = Orvex::Qbx::QbxHelper::GetProductAmountInWallet(CoinProduct);
            out << "claim outcome=" << claimedOutcome << std::endl;
            out << "reward xp=" << event.DeltaXp << " prize-road=" << event.PrizeRoadPoints
                << " coins=" << coinsBefore << "->" << coinsAfter << std::endl;
            step = Step::BackToMainMenu;
        }));

    const auto advance = [&] {
        for (const std::string& title : popups.Step()) out << "popup " << title << std::endl;
        tutorials.Step();
        if (!loginWindowSeen && !sessionSeen && handOff.Windows.IsOpen(States::GameWindow::Login)) {
            loginWindowSeen = true;
            out << "login window" << std::endl;
        }
        // A new player signs in as a guest, tapping the login window's button
        // (again after a failed try).
        if (login.Step()) out << "login guest" << std::endl;
        // A scheduled deletion's warning: the player keeps the account.
        if (const AccountDeletionPlayer::Tap tap = deletion.Step(); tap != AccountDeletionPlayer::Tap::None) {
            const std::optional<States::AccountDeletionPanel> panel = deletion.TappedPanel();
            out << "account-deletion " << (tap == AccountDeletionPlayer::Tap::Cancel ? "cancel" : "close")
                << " " << (panel ? States::AccountDeletionPanelName(*panel) : "-") << std::endl;
        }
        const bool atMainMenu =
            dynamic_cast<States::MainMenuState*>(states.GetActiveState()) != nullptr && mainMenuReports > 0;
        switch (step) {
            case Step::MainMenu: {
                if (!atMainMenu) return;
                M::GameManager* manager = M::GameManager::Instance();
                if (manager == nullptr) return;
                if (!characterChosen) {
                    ChooseCharacter();
                    mainMenuSince = elapsedSeconds();
                    return;
                }
                // A tutorial at the menu is played through first.
                if (!tutorials.Running().empty()) {
                    mainMenuSince = elapsedSeconds();
                    return;
                }
                // A moment at the menu, as a player looks at it before playing.
                if (elapsedSeconds() - mainMenuSince < MenuPauseSeconds) return;
                // The play button of the main menu window.
                auto* windows = UI::GameUIManager::Instance();
                auto* menu =
                    windows != nullptr ? windows->GetInstanceFromType<UI::MainMenuWindow>() : nullptr;
                Platform::Button* play =
                    menu != nullptr && menu->PlayButton() != nullptr ? menu->PlayButton()->Button() : nullptr;
                if (play == nullptr || !play->IsActiveAndEnabled() || !play->Interactable()) return;
                manager->SetMatchScene(Orvex::Core::SceneReference(M::MatchScene::SceneName));
                play->Click();
                step = Step::TierSelector;
                return;
            }
            case Step::TierSelector: {
                // The tier the selector offers (a new player's only one) and its play button.
                if (dynamic_cast<States::TierSelectorState*>(states.GetActiveState()) == nullptr) return;
                auto* windows = UI::GameUIManager::Instance();
                auto* selector =
                    windows != nullptr ? windows->GetInstanceFromType<UI::TierSelectorWindow>() : nullptr;
                if (selector == nullptr || selector->playButton == nullptr) return;
                Platform::Button* play = selector->playButton->Button();
                if (play == nullptr || !play->IsActiveAndEnabled() || !play->Interactable()) return;
                play->Click();
                step = Step::MatchEnd;
                return;
            }
            case Step::MatchEnd:
                if (dynamic_cast<States::MatchResultState*>(states.GetActiveState()) == nullptr) return;
                pointer.Release();
                recorder.Detach();
                if (auto* claims = Services::RewardTokenClaimManager::Instance()) {
                    matchToken = claims->CurrentToken();
                    for (const Services::OutcomeData& stored :
                         Services::SaveData::Instance().rewardTokenOutcomes) {
                        if (stored.RewardToken == matchToken)
                            claimedOutcome = Services::BotMatchOutcomeName(stored.Outcome);
                    }
                }
                match.Tier = FirstTier;
                match.Mode = Orvex::Corvalis::Debug::GeneralParameters::GameMode().Value();
                if (M::MatchManager* driver = M::MatchManager::Instance();
                    driver && driver->CurrentBotState()) {
                    match.BotDifficulty = driver->CurrentBotState()->Data().Difficulty;
                    match.BotRowId = driver->CurrentBotState()->Settings().Id();
                }
                out << Tools::FormatText(match) << std::flush;
                step = Step::Claim;
                return;
            case Step::Claim: {
                if (!collectedBefore || (roadRead && !roadRead->IsCompleted())) return;
                std::uint32_t roadPoints = 0;
                if (roadRead && roadRead->IsCompletedSuccessfully() && roadRead->GetResult().second)
                    roadPoints = roadRead->GetResult().second->CurrentPoints;
                const std::int64_t coinsAfter = Orvex::Qbx::QbxHelper::GetProductAmountInWallet(CoinProduct);
                out << "reward collected-before xp="
                    << container.Resolve<M::IPlayerProfileManager>().PlayerProfile().XP
                    << " prize-road=" << roadPoints << " coins=" << coinsBefore << "->" << coinsAfter
                    << std::endl;
                step = Step::BackToMainMenu;
                return;
            }
            case Step::BackToMainMenu: {
                // Back at the menu, with the tutorials that start there played.
                if (atMainMenu && mainMenuReports > menusBeforeMatch) {
                    if (!tutorials.Running().empty()) {
                        backAtMenuSince = elapsedSeconds();
                        return;
                    }
                    if (backAtMenuSince < 0) backAtMenuSince = elapsedSeconds();
                    if (elapsedSeconds() - backAtMenuSince < MenuPauseSeconds) return;
                    // The settings popup and the profile window, opened and closed.
                    if (options.OpenMenus && !menus.Step()) return;
                    step = options.BuyOffer.empty() ? Step::Settle : Step::Shop;
                    return;
                }
                if (!tutorials.Running().empty()) return;
                auto* manager = UI::GameUIManager::Instance();
                auto* results =
                    manager != nullptr ? manager->GetInstanceFromType<UI::MatchResultWindow>() : nullptr;
                Platform::Button* home = results != nullptr ? results->homeButton.Get() : nullptr;
                if (home != nullptr && home->IsActiveAndEnabled() && home->Interactable()) {
                    // The coins the results window shows won, as the player leaves it.
                    if (!resultsShown) {
                        const Platform::TextComponentBase* coins = results->coinText.Get();
                        out << "results coins=" << (coins != nullptr ? coins->GetText() : std::string("-"))
                            << std::endl;
                        resultsShown = true;
                    }
                    home->Click();
                }
                return;
            }
            case Step::Shop:
                // A tutorial that starts at the menu is played through first.
                if (!tutorials.Running().empty()) return;
                if (shop.Step()) step = Step::Settle;
                return;
            case Step::Settle:
                if (RewardsSettled()) step = Step::Quit;
                return;
            case Step::Quit:
            case Step::Done:
                return;
        }
    };

    std::string failure;
    double timeLimit = options.TimeLimitSeconds;
    std::optional<LimitExtensions> extensions;
    if (options.LimitExtensionsFromStdin) extensions.emplace(STDIN_FILENO);
    try {
        engine.RunRealtime(
            [&] {
                advance();
                if (step == Step::Quit) return false;
                if (extensions) timeLimit += extensions->Poll();
                if (elapsedSeconds() > timeLimit) return false;
                return true;
            },
            FrameSeconds);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    subscriptions.clear();
    recorder.Detach();

    if (step == Step::Quit) {
        // A clean quit: what storage has pending is written first.
        Platform::PlayerPrefs::Save();
        if (auto* local = dynamic_cast<Orvex::Persistence::LocalPersistenceService*>(&storage)) {
            local->SyncPendingChanges();
            local->WaitForRunningSyncs();
        }
        // What the saved record holds of the attribution's one-time event.
        const bool tutorialSent = Services::SaveData::AppsflyerData().TutorialCompletedEventData().IsSent();
        out << "attribution tutorial_completed " << (tutorialSent ? "sent" : "unsent") << std::endl;
        out << SavedRecordLine() << std::endl;
        out << RecordsLine(sessionUser, container) << std::endl;
        try {
            out << "records read back " << ReadBackRecords(options.DataDir) << std::endl;
        } catch (const std::exception& error) {
            err << "corva: " << StepName(step) << " failed: " << error.what() << "\n";
            return 1;
        }
        out << "done" << std::endl;
        return 0;
    }
    if (!failure.empty()) {
        err << "corva: " << StepName(step) << " failed: " << failure << "\n";
    } else {
        err << "corva: " << StepName(step) << " not reached within " << timeLimit << " s\n";
    }
    return 1;
}

}  // namespace Corvalis::Client
