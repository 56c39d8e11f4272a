#include <gtest/gtest.h>

#include "HeadlessMatch.h"
#include "MatchTestSupport.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/MatchManager.h"
#include "match/relay/RelayEvents.h"
#include "match/relay/RelayMessages.h"
#include "match/relay/SceneMatchDriver.h"
#include "match/results/ConsumableService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"
#include "services/game/RewardTokenClaimManager.h"
#include "services/game/VorlinkProtocolManager.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"
#include "simulation/state/StatesManager.h"
#include "support/TestBackendWallet.h"
#include "tables/GameTables.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/DefaultQbxService.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/DefaultExternalWallet.h"
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

namespace MatchTest {
namespace {

using M::MatchManager;
namespace MatchEvents = Orvex::Corvalis::Events::Match;
using Orvex::Core::GlobalEventDispatcher;

std::shared_ptr<M::CorvaTierCardData> Card(const std::string& tier) {
    auto card = std::make_shared<M::CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
    return card;
}

// What the bus carried during a test.
struct Heard {
    int ended = 0;
    bool lastWon = false;
    int started = 0;
    int created = 0;
    std::vector<std::pair<std::string, bool>> streaks;
    std::vector<Platform::Subscription> subscriptions;
    Heard() {
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<MatchEvents::Ended>([this](const MatchEvents::Ended& e) {
                ++ended;
                lastWon = e.LocalPlayerWon;
            }));
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::Started>(
            [this](const MatchEvents::Started&) { ++started; }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<Events::Global::GlobalEvents::MatchStateCreated>(
                [this](const Events::Global::GlobalEvents::MatchStateCreated&) { ++created; }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::UserSettings::WinStreakUpdate>(
                [this](const Orvex::Corvalis::Events::UserSettings::WinStreakUpdate& e) {
                    streaks.emplace_back(e.TierId, e.GameWon);
                }));
    }
};

class MatchDriver : public MatchContentTest {
protected:
    MatchDriver() {
        M::MatchScene::Register();
        GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = MatchManager::Instance();
    }
    void Start(M::MatchInfo info) {
        Orvex::Framework::Routines::RoutineRunner::StartRoutine(driver->StartMatchRoutine(std::move(info)),
                                                                driver);
    }
    M::MatchInfo Normal(bool rematch = false) { return {M::GameMode::NormalMode(), Card("tier1"), rematch}; }

    MatchManager* driver = nullptr;
    Heard heard;
};

TEST_F(MatchDriver, StartWaitsTheCancelWindowUnlessRematch) {
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->LastKeyFrame(), -1);
    Start(Normal());
    Frames(90);  // 1.8 s
    EXPECT_EQ(driver->StateManager(), nullptr);
    Frames(20);
    ASSERT_NE(driver->StateManager(), nullptr);
    EXPECT_EQ(heard.created, 1);
    EXPECT_EQ(driver->LastKeyFrame(), 0);
    EXPECT_EQ(driver->TierId(), std::optional<std::string>("tier1"));
    Start(Normal(true));
    Frames(3);
    EXPECT_EQ(heard.created, 2);
}

TEST_F(MatchDriver, CancelInsideTheWindowCreatesNoHistoryAndGoesToTheMenu) {
    Start(Normal());
    Frames(30);
    driver->CancelMatchMaking();
    Frames(150);
    EXPECT_EQ(driver->StateManager(), nullptr);
    EXPECT_EQ(heard.ended, 0);
    EXPECT_EQ(flow.toMainMenu, 1);
    EXPECT_EQ(flow.toResults, 0);
    // A token after the cancellation starts nothing.
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    Frames(200);
    EXPECT_EQ(heard.started, 0);
}

TEST_F(MatchDriver, MissingTierCardWarnsAndGoesOn) {
    Start({M::GameMode::NormalMode(), nullptr, false});
    Frames(120);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, MatchManager::MissingTierCardWarning));
    EXPECT_NE(driver->StateManager(), nullptr);
}

// A closing connection stops stepping at once, and a later opponent-found
// routine does not start play.
TEST_F(MatchDriver, ClosingConnectionStopsPlayForGood) {
    Start(Normal());
    Frames(110);
    GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(0));
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    Frames(200);
    EXPECT_EQ(heard.started, 0);
    EXPECT_FALSE(driver->IsPlaying);
    EXPECT_FALSE(driver->IsConnectionOpen());
    EXPECT_EQ(driver->LastKeyFrame(), 0);
}

// The bot's consumables go straight to the match: no wallet is installed,
// and the effect changes the newest state in place.
TEST_F(MatchDriver, BotConsumablesChangeTheMatchWithoutTheWallet) {
    Start(Normal());
    Frames(110);
    ASSERT_NE(driver->StateManager(), nullptr);
    M::ConsumableService& consumables = driver->Consumables();
    EXPECT_FALSE(consumables.CanApplyConsumable(std::string("RareStaminaDrink"), 1));
    Corvalis::Simulation::StatesManager& history = *driver->StateManager();
    auto& bar = history.GetState(history.CurrentKeyFrame).PlayerTwo.StaminaState()->BarState;
    const auto full = bar.Current;
    bar.Current = full - Orvex::Tornel::Physics::ZRFloat(40);
    EXPECT_TRUE(consumables.CanApplyConsumable(std::string("RareStaminaDrink"), 1));
    EXPECT_FALSE(consumables.CanApplyConsumable(std::string("RareStaminaDrink"), 0));
    consumables.ApplyConsumableEffect(std::string("RareStaminaDrink"), 1);
    EXPECT_EQ(history.GetState(history.CurrentKeyFrame).PlayerTwo.StaminaState()->BarState.Current,
              full - Orvex::Tornel::Physics::ZRFloat(10));
    EXPECT_THROW(consumables.ApplyConsumableEffect(std::string("no_such_product"), 1),
                 Orvex::Configuration::KeyNotFoundException);
}

// The local player's consumables over a fake wallet, in a prepared match
// (the history stands still until play starts).
class MatchConsumables : public MatchDriver {
protected:
    MatchConsumables() {
        Start(Normal());
        Frames(110);
    }
    Corvalis::Simulation::StatesManager& History() { return *driver->StateManager(); }
    Orvex::Tornel::Physics::ZRFloat& Stamina() {
        return History().GetState(History().CurrentKeyFrame).PlayerOne.StaminaState()->BarState.Current;
    }
    // Stamina 40 under the maximum, the value it was lowered to.
    Orvex::Tornel::Physics::ZRFloat Tired() {
        Stamina() = Stamina() - Orvex::Tornel::Physics::ZRFloat(40);
        return Stamina();
    }

    FakeConsumableWallet wallet;
    M::ConsumableService service{&wallet};
    const M::CorvaProduct drink{"RareStaminaDrink"};
};

TEST_F(MatchConsumables, SuccessfulUseSpendsThroughTheWalletThenChangesTheState) {
    ASSERT_NE(driver->StateManager(), nullptr);
    const auto tired = Tired();
    Platform::Task<bool> use = service.UseConsumableAsync(drink, 0);
    ASSERT_EQ(wallet.started, std::vector<std::string>{"ConsumableRareStaminaDrink"});
    Frames(3);
    EXPECT_FALSE(use.IsCompleted());
    EXPECT_EQ(Stamina(), tired) << "nothing before the wallet answers";
    wallet.pending[0].SetResult(true);
    Frames(2);
    ASSERT_TRUE(use.IsCompleted());
    EXPECT_TRUE(use.GetResult());
    EXPECT_EQ(Stamina(), tired + Orvex::Tornel::Physics::ZRFloat(30));
}

// The set-break card's buy button: the purchase, then the use.
Platform::Task<bool> BuyThenUse(M::ConsumableService& service, M::CorvaProduct product) {
    Platform::Task<bool> buying = service.BuyConsumableAsync(product);
    if (!co_await buying) co_return false;
    Platform::Task<bool> using_ = service.UseConsumableAsync(std::move(product), 0);
    co_return co_await using_;
}

// The wallet's answers are read once per frame after the driver has
// delivered that frame's events: the drink bought during play still reaches
// the match's listeners (presenters, set-break card, statistics), once, with
// the stamina it restored.
TEST_F(MatchConsumables, ADrinkBoughtThroughTheWalletReachesTheGameEventListeners) {
    const auto tired = Tired();
    driver->Play();
    struct Heard {
        std::int32_t player;
        std::int32_t before;
        Orvex::Tornel::Physics::ZRFloat stamina;
    };
    std::vector<Heard> heard;
    namespace GameEvents = Events::Game::GameEvents;
    driver->GameEvents().AddSubscriber<GameEvents::ConsumableDrinkUsed>(
        [&](const GameEvents::ConsumableDrinkUsed& event) {
            heard.push_back({event.PlayerId, event.BaseValue, event.State->BarState.Current});
        },
        &heard);
    Platform::Task<bool> bought = BuyThenUse(service, drink);
    ASSERT_EQ(wallet.started, std::vector<std::string>{"BuyConsumableRareStaminaDrink"});
    wallet.pending[0].SetResult(true);
    Frames(1);
    ASSERT_EQ(wallet.started.back(), "ConsumableRareStaminaDrink");
    wallet.pending[1].SetResult(true);
    Frames(3);
    driver->GameEvents().RemoveSubscriber<GameEvents::ConsumableDrinkUsed>(&heard);
    ASSERT_TRUE(bought.IsCompleted());
    EXPECT_TRUE(bought.GetResult());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].player, 0);
    EXPECT_EQ(heard[0].before, tired.IntValue());
    EXPECT_EQ(heard[0].stamina, tired + Orvex::Tornel::Physics::ZRFloat(30));
}

// Completing after 10 s of scaled time, or refused (a product the wallet
// lacks): false, and the state stays as it was.
TEST_F(MatchConsumables, LateOrRefusedUseLeavesTheStateUnchanged) {
    const auto tired = Tired();
    Platform::Task<bool> late = service.UseConsumableAsync(drink, 0);
    Frames(510, 0.02);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_FALSE(late.GetResult());
    wallet.pending[0].SetResult(true);
    Frames(3);
    EXPECT_EQ(Stamina(), tired);

    const M::CorvaProduct lacking{"CommonEnergySnack"};
    EXPECT_EQ(service.GetConsumableQuantityFromWallet(lacking), -1);
    Platform::Task<bool> refused = service.UseConsumableAsync(lacking, 0);
    ASSERT_EQ(wallet.started.back(), "ConsumableCommonEnergySnack");
    const std::int32_t charges =
        History().GetState(History().CurrentKeyFrame).PlayerOne.AbilityState()->NumberOfCharges;
    wallet.pending[1].SetResult(false);
    Frames(2);
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.GetResult());
    EXPECT_EQ(History().GetState(History().CurrentKeyFrame).PlayerOne.AbilityState()->NumberOfCharges,
              charges);
    EXPECT_EQ(Stamina(), tired);
}

// An effect type the game does not know reaches the caller, as a failed
// task from the awaitable use (the wallet has spent the unit by then).
TEST_F(MatchConsumables, UnknownEffectTypeIsAnArgumentError) {
    SetCell<Corvalis::Configuration::ConsumablesInfo>("product_name", "RareStaminaDrink", "effect_type",
                                                      "speed_boost");
    const auto tired = Tired();
    try {
        service.ApplyConsumableEffect(drink, 0);
        ADD_FAILURE() << "applied an unknown effect";
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid consumable effect speed_boost");
    }
    EXPECT_THROW(static_cast<void>(service.CanApplyConsumable(drink, 0)), Platform::ArgumentException);
    Platform::Task<bool> use = service.UseConsumableAsync(drink, 0);
    wallet.pending[0].SetResult(true);
    Frames(2);
    ASSERT_TRUE(use.IsCompleted());
    EXPECT_TRUE(use.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(use.Exception()), Platform::ArgumentException);
    EXPECT_EQ(Stamina(), tired);
}

// The local player's set-break consumables over the game's own wallet: the
// catalogue of the bundled content, the wallet mirror, the wallet service
// and its remote backend, whose requests the loopback backend's wallet (over
// the same tables) answers in process, on the next frame, as a server would.
class BundledWalletConsumables : public MatchDriver {
protected:
    static constexpr const char* User = "consumer-1";

    BundledWalletConsumables() {
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&wallet);
        Orvex::Qbx::QbxService::SetImplementation(&walletService);
        remote.SetSendMessageCallback([this](const std::string& bytes, const Orvex::Qbx::Text& context) {
            qbx::proto::FromClient request;
            EXPECT_TRUE(request.ParseFromString(bytes));
            const std::uint64_t id = nextMessageId++;
            std::string answer = server.AnswerRequest(User, request).SerializeAsString();
            Platform::SynchronizationContext::Current()->Post(
                [this, id, answer = std::move(answer), context] {
                    (void)remote.ReceiveMessage(id, answer, context);
                });
            return id;
        });
        server.SetValues(User, {{{"coin", "amount"}, 1000}});
        (void)remote.ReceiveMessage(0, server.StateOf(User).SerializeAsString(), std::nullopt);
        Start(Normal());
        Frames(110);
    }
    void TearDown() override {
        Orvex::Qbx::QbxService::SetImplementation(nullptr);
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        MatchDriver::TearDown();
    }

    Corvalis::Simulation::StatesManager& History() { return *driver->StateManager(); }
    ::PlayerState& Local() { return History().GetState(History().CurrentKeyFrame).PlayerOne; }
    // The local player's value that an effect of the type raises, lowered
    // first so that the effect has room.
    std::int64_t Lower(const std::string& effectType) {
        if (effectType == "stamina_boost") {
            auto& bar = Local().StaminaState()->BarState;
            bar.Current = bar.Current - Orvex::Tornel::Physics::ZRFloat(40);
        } else {
            Local().AbilityState()->NumberOfCharges = 0;
        }
        return Raised(effectType);
    }
    std::int64_t Raised(const std::string& effectType) {
        if (effectType == "stamina_boost") return Local().StaminaState()->BarState.Current.IntValue();
        return Local().AbilityState()->NumberOfCharges;
    }
    std::int64_t Held(const std::string& product) { return server.GetValues(User)[{product, "amount"}]; }

    CorvaTest::TestBackendWallet server{std::string(CORVA_CONTENT_DIR) + "/Configurations"};
    std::uint64_t nextMessageId = 1;
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
    Orvex::Qbx::DefaultQbxServiceRemoteBackend remote{&catalogue, &wallet, nullptr, nullptr, nullptr};
    Orvex::Qbx::DefaultQbxService walletService{&catalogue, &remote, nullptr, nullptr};
    M::ConsumableService service;
};

// The set-break card's buy button for each consumable the set break offers:
// the purchase takes its coins and gives one unit, the use takes the unit
// back and the effect changes the match.
TEST_F(BundledWalletConsumables, EachSetBreakConsumableIsBoughtAndUsed) {
    ASSERT_NE(driver->StateManager(), nullptr);
    for (const auto& product : {service.GetSelectedSetBreakDrink(), service.GetSelectedSetBreakSnack()}) {
        ASSERT_NE(product, nullptr);
        SCOPED_TRACE(product->ProductId);
        EXPECT_EQ(service.GetConsumableQuantityFromWallet(*product), 0);
        std::vector<M::ConsumableCost> costs;
        ASSERT_NO_THROW(costs = service.GetPurchaseCost(*product));
        ASSERT_EQ(costs.size(), 1u);
        EXPECT_EQ(costs[0].ProductId, "coin");
        ASSERT_GT(costs[0].Value, 0);
        std::string currency = "stale";
        std::int64_t missing = -1;
        EXPECT_TRUE(service.CanPurchase(*product, currency, missing));
        const std::int64_t coins = Held("coin");
        const auto info = service.GetConsumableInfo(*product);
        const std::string effect = info->EffectType().value_or("");
        const std::int64_t before = Lower(effect);
        const std::size_t requests = server.Requests().size();

        Platform::Task<bool> bought = BuyThenUse(service, *product);
        ASSERT_TRUE(FramesUntil([&] { return bought.IsCompleted(); }, 50));
        ASSERT_TRUE(bought.IsCompletedSuccessfully());
        EXPECT_TRUE(bought.GetResult());

        const std::vector<qbx::proto::FromClient> sent = server.Requests();
        ASSERT_EQ(sent.size(), requests + 2);
        EXPECT_EQ(sent[requests].soft_purchase_req().soft_purchase_id(),
                  M::ConsumableService::GetPurchaseConsumableTransactionId(*product));
        EXPECT_EQ(sent[requests + 1].soft_purchase_req().soft_purchase_id(),
                  M::ConsumableService::GetUseConsumableTransactionId(*product));
        EXPECT_EQ(sent[requests + 1].soft_purchase_req().placement(),
                  M::ConsumableService::MatchWindowPlacement);
        EXPECT_EQ(Held("coin"), coins - costs[0].Value);
        EXPECT_EQ(Held(product->ProductId), 0);
        EXPECT_EQ(Orvex::Qbx::QbxHelper::GetProductAmountInWallet(Orvex::Qbx::Text("coin")), Held("coin"));
        EXPECT_EQ(service.GetConsumableQuantityFromWallet(*product), 0);
        EXPECT_EQ(Raised(effect), before + info->EffectAmount());
    }
}

// A picture id holding "/" and "%" is fetched as one encoded segment under
// the configured base; the refused fetch leaves the bot without a picture.
TEST_F(MatchDriver, BotPictureIdIsOneEncodedSegmentOfTheFetch) {
    SetCell<Corvalis::Configuration::BotTierSettings>("tierId", "ftue", "guestBotChance", 0);
    SetCell<Corvalis::Configuration::BotTierSettings>("tierId", "tier1", "guestBotChance", 0);
    const auto rows = Orvex::Configuration::ConfigurationService::Get<Corvalis::Configuration::BotProfiles>();
    ASSERT_NE(rows, nullptr);
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(rows->Count()); ++id) {
        SetCell<Corvalis::Configuration::BotProfiles>("id", id, "pictureId", "../a%2Fb");
    }
    Start(Normal());
    Frames(110);
    ASSERT_NE(driver->StateManager(), nullptr);
    // The fetcher tries its picture extensions on the one address.
    const std::string base = "https://assets.corva.example/bot-avatars/";
    ASSERT_FALSE(http.urls.empty());
    for (const std::string& url : http.urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(url.rfind(base + "..%2Fa%252Fb", 0), 0u);
        EXPECT_EQ(url.rfind('/'), base.size() - 1);
    }
    ASSERT_NE(M::BotMatcher::Instance().LastProfile(), nullptr);
    EXPECT_EQ(M::BotMatcher::Instance().LastProfile()->Picture, nullptr);
}

// Mid-match the pending token takes the outcome of an unfinished match
// (no statistics: 0 s, within the draw limit); the tutorial records
// nothing.
TEST_F(MatchDriver, UpdateRewardTokenMidGameRecordsAnUnfinishedOutcome) {
    Start(Normal());
    Frames(110);
    Corvalis::Services::SaveData& record = Corvalis::Services::SaveData::Instance();
    record.ClearCachedInfo();
    auto* claims = Corvalis::Services::RewardTokenClaimManager::Instance();
    ASSERT_NE(claims, nullptr);
    claims->Initialize();
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("mid-match"));
    ASSERT_EQ(record.rewardTokenOutcomes.size(), 1u);
    ASSERT_EQ(record.rewardTokenOutcomes[0].Outcome, Corvalis::Services::BotMatchOutcome::PlayerLeft);
    driver->UpdateRewardTokenMidGame();
    EXPECT_EQ(record.rewardTokenOutcomes[0].Outcome, Corvalis::Services::BotMatchOutcome::Draw);
    EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, Corvalis::Services::ToBase64("mid-match"));

    record.rewardTokenOutcomes[0].Outcome = Corvalis::Services::BotMatchOutcome::PlayerLeft;
    driver->EndMatch(true, false);
    Frames(2);
    Start({M::GameMode::Tutorial(), Card("tier1"), false});
    Frames(3);
    ASSERT_TRUE(driver->IsTutorial());
    driver->UpdateRewardTokenMidGame();
    EXPECT_EQ(record.rewardTokenOutcomes.back().Outcome, Corvalis::Services::BotMatchOutcome::PlayerLeft);
    record.ClearCachedInfo();
}

// Plays the match to its end: the bot against the scripted player of the
// headless match, whose key goes in at every step start.
std::vector<std::int32_t> PlayToTheEnd(MatchDriver& test, MatchManager* driver, Heard& heard,
                                       const std::function<void(int)>& frames) {
    std::vector<std::int32_t> points;
    const int subscriber = 0;
    driver->GameEvents().AddSubscriber<Events::Game::GameEvents::ScoreChanged>(
        [&](const Events::Game::GameEvents::ScoreChanged& e) {
            points.push_back(e.KeyFrame * 2 + e.ScorePlayerId());
        },
        &subscriber);
    (void)test;
    Corvalis::Tools::ScriptedPlayer scripted;
    Platform::Subscription steps = GlobalEventDispatcher::Subscribe<MatchEvents::FixedUpdateStarting>(
        [&](const MatchEvents::FixedUpdateStarting&) { scripted.AddInput(*driver->StateManager()); });
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    for (int i = 0; i < 100000 && heard.ended == 0; i += 100) frames(100);
    driver->GameEvents().RemoveSubscriber<Events::Game::GameEvents::ScoreChanged>(&subscriber);
    return points;
}

// One seeded match from the start routine: the engine's random numbers
// and game clock start afresh, as on a fresh scene.
std::vector<std::int32_t> PlaySeeded(MatchDriver& test, MatchManager* driver, Heard& heard, std::int32_t seed,
                                     const std::function<void(int)>& frames,
                                     const std::function<void()>& start) {
    (void)test;
    Platform::Engine::Current().RestartGameClock();
    Corvalis::Simulation::StrategySelector::ClearCache();
    Platform::Random::InitState(seed);
    start();
    frames(110);
    return PlayToTheEnd(test, driver, heard, frames);
}

TEST_F(MatchDriver, WholeBotMatchEndsAndLeavesForTheResults) {
    const auto frames = [this](int n) { Frames(n); };
    const auto points = PlaySeeded(*this, driver, heard, 11, frames, [this] { Start(Normal()); });
    EXPECT_EQ(heard.started, 1);
    ASSERT_EQ(heard.ended, 1);
    EXPECT_FALSE(driver->IsPlaying);
    // Each point as key frame * 2 + scorer. These are this seeded run's own
    // points, taken from its output (a change detector; the scene's match
    // draws its randomness differently from corva-match's, so the headless
    // golden is no oracle for it). What can be checked by hand: the key
    // frames rise, and the winner, player 0, has the set's five points to
    // the other's three.
    EXPECT_EQ(points, (std::vector<std::int32_t>{521, 1079, 1562, 2104, 2845, 3304, 3848, 4376}));
    EXPECT_TRUE(heard.lastWon) << "player 0 won 5-3";
    Frames(150);
    EXPECT_EQ(flow.toResults, 1);
    ASSERT_EQ(heard.streaks.size(), 1u);
    EXPECT_EQ(heard.streaks[0].first, "tier1");
    EXPECT_EQ(heard.streaks[0].second, heard.lastWon);

    // The same seed again gives the same points.
    heard.ended = 0;
    const auto again = PlaySeeded(*this, driver, heard, 11, frames, [this] { Start(Normal()); });
    EXPECT_EQ(again, points);
    Frames(150);

    // A rematch, forfeited before its end: the earlier result does not count.
    Start(Normal(true));
    Frames(5);
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    Frames(200);
    ASSERT_TRUE(driver->IsPlaying);
    driver->EndMatch(true, true);
    Frames(2);
    ASSERT_EQ(heard.streaks.size(), 3u);
    EXPECT_FALSE(heard.streaks[2].second);
    EXPECT_EQ(flow.toMainMenu, 1);
}

// The relay reads the scene's driver through SceneMatchDriver, and its
// close stops the match as the backend's does.
TEST_F(MatchDriver, RelayReadsTheSceneDriverAndItsCloseStopsPlay) {
    M::SceneMatchDriver relayView;
    EXPECT_EQ(relayView.LastKeyFrame(), -1);
    Start(Normal());
    Frames(110);
    GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("token"));
    ASSERT_TRUE(FramesUntil([&] { return driver->IsPlaying; }, 400));
    EXPECT_TRUE(relayView.IsPlaying());
    driver->OverridePlayerId(1);
    EXPECT_EQ(relayView.PlayerId(), 1);
    EXPECT_EQ(relayView.LastKeyFrame(), driver->LastKeyFrame());
    ASSERT_LT(driver->LastKeyFrame(), 600);
    EXPECT_EQ(relayView.OldestHeldFrame(), 0) << "a history shorter than its ring still holds frame 0";

    InputKey key(0, driver->LastKeyFrame() + 3);
    key.Lock = true;
    relayView.AddInput(key);
    const auto stored = driver->StateManager()->InputMixer.GetPlayersInput(key.keyFrame)[0];
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, key);

    // One fixed step a frame. At frame 650 the ring of the match's 600 frames
    // of history (601 states) holds frames 50 to 650: frame 50 is the
    // oldest, readable, and frame 49 is gone.
    ASSERT_TRUE(FramesUntil([&] { return driver->LastKeyFrame() >= 650; }, 700));
    ASSERT_EQ(driver->LastKeyFrame(), 650);
    ASSERT_TRUE(driver->IsPlaying);
    EXPECT_EQ(relayView.OldestHeldFrame(), 50);
    EXPECT_NO_THROW(static_cast<void>(driver->StateManager()->GetGameStateReadonly(50)));
    EXPECT_THROW(static_cast<void>(driver->StateManager()->GetGameStateReadonly(49)),
                 Platform::ArgumentOutOfRangeException);

    GlobalEventDispatcher::Publish(M::OnRelayConnectionClosingEvent{});
    EXPECT_FALSE(driver->IsPlaying);
    EXPECT_FALSE(driver->IsConnectionOpen());
    const std::int32_t stopped = driver->LastKeyFrame();
    Frames(20);
    EXPECT_EQ(driver->LastKeyFrame(), stopped) << "no more steps";
}

class FakeGameView final : public M::IGameView {
public:
    Platform::Enumerator MatchStartRoutine(std::string) override { co_return; }
    void OnUpdate() override {}
    Corvalis::Simulation::IBallView* BallView() override { return nullptr; }
};

class FakeCameraZoom final : public M::ICameraZoom {
public:
    void ZoomIn(const Orvex::Tornel::Physics::FixedVector2&) override {}
};

// The match scene installs its view and camera, the process its tier cards
// and the flow its exits, in any order; each owner's install and removal
// touch its own seams only.
TEST(MatchServicesTest, EachOwnerInstallsAndRemovesOnlyItsOwnSeams) {
    FakeGameView view;
    FakeCameraZoom zoom;
    FakeFlow flow;
    FakeTierCards cards;
    FakeTierCards newerCards;
    using Services = M::MatchServices;
    Services::Reset();
    const auto& current = Services::Current();
    Services::Install({.GameView = &view, .CameraZoom = &zoom});
    Services::Install({.Flow = &flow, .TierCards = &cards});
    EXPECT_EQ(current.GameView, &view);
    EXPECT_EQ(current.CameraZoom, &zoom);
    EXPECT_EQ(current.Flow, &flow);
    EXPECT_EQ(current.TierCards, &cards);

    Services::Install({.TierCards = &newerCards});
    EXPECT_EQ(current.TierCards, &newerCards);
    EXPECT_EQ(current.GameView, &view);
    // The first owner leaving takes nothing of the newer one's.
    Services::Remove({.TierCards = &cards});
    EXPECT_EQ(current.TierCards, &newerCards);

    Services::Remove({.GameView = &view, .CameraZoom = &zoom});
    EXPECT_EQ(current.GameView, nullptr);
    EXPECT_EQ(current.CameraZoom, nullptr);
    EXPECT_EQ(current.Flow, &flow);
    EXPECT_EQ(current.TierCards, &newerCards);

    Services::Reset();
    EXPECT_EQ(current.Flow, nullptr);
    EXPECT_EQ(current.TierCards, nullptr);
}

}  // namespace
}  // namespace MatchTest
