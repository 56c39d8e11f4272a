// The match flow around a match with the real match driver on the manual
// clock and fakes of the application above it: the road into matchmaking,
// refused entries, the player's cancel, the once-per-match road to the main
// menu with its interstitial gate, rematches and a match without a tier card;
// and the game scene's wallet history, which the results window reads.
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "services/WalletHistoryManager.h"
#include "simulation/rules/GlobalEvents.h"
#include "support/FakeMatchFlowSeams.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxResults.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"

namespace MatchTest {
namespace {

using CorvaTest::LobbyAnswers;
using M::GameManager;
using M::MatchFlowState;
using Orvex::Core::GlobalEventDispatcher;
namespace MatchEvents = Orvex::Corvalis::Events::Match;

std::shared_ptr<M::CorvaTierCardData> Card(const std::string& tier) {
    auto card = std::make_shared<M::CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
    return card;
}

class MatchFlow : public MatchContentTest {
protected:
    MatchFlow() {
        M::MatchScene::Register();
        M::GameScene::Register();
        GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        GetEngine().LoadScene(M::GameScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = M::MatchManager::Instance();
        game = GameManager::Instance();
        game->Construct(seams.Services());
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<::Events::Global::GlobalEvents::MatchMakingCancelled>(
                [this](const ::Events::Global::GlobalEvents::MatchMakingCancelled&) {
                    calls.Add("event.MatchMakingCancelled");
                }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::UserSettings::WinStreakUpdate>(
                [this](const Orvex::Corvalis::Events::UserSettings::WinStreakUpdate& e) {
                    calls.Add("event.WinStreakUpdate " + e.TierId);
                }));
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<MatchEvents::Started>(
            [this](const MatchEvents::Started&) { calls.Add("event.Started"); }));
    }
    void StartNormal() { game->StartMatch(M::GameMode::NormalMode(), Card("tier1")); }
    // Past the driver's 2 s cancel window and the backend entry.
    void PastTheStart() { Frames(120); }
    void Grant() { GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived("grant")); }

    CorvaTest::AppCallLog calls;
    CorvaTest::FakeMatchFlowSeams seams{calls};
    CorvaTest::FakeInterstitialValidator gameValidator;
    M::MatchManager* driver = nullptr;
    GameManager* game = nullptr;
    std::vector<Platform::Subscription> subscriptions;
};

TEST_F(MatchFlow, TheGameManagerIsTheDriversFlowAndAsksForSixtyFrames) {
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(M::MatchServices::Current().Flow, game);
    EXPECT_EQ(Platform::Application::TargetFrameRate(), 60);
    EXPECT_EQ(game->MatchScene().ScenePath(), M::MatchScene::SceneName);
    Platform::Input::SetMultiTouchEnabled(true);
    game->Initialize();
    EXPECT_FALSE(Platform::Input::MultiTouchEnabled());
    EXPECT_EQ(seams.rate.initializations, 1);
}

TEST_F(MatchFlow, StartEntersMatchmakingOnlyAfterTheStateIsActiveAndTheDriverPrepared) {
    seams.states.holdActivation = true;
    StartNormal();
    EXPECT_EQ(calls.entries, std::vector<std::string>{"states.TransitionTo Matchmaking"});
    Frames(200);
    EXPECT_TRUE(seams.matchmaking.tierIds.empty()) << "the flow waits for the matchmaking state";
    EXPECT_EQ(driver->StateManager(), nullptr);

    seams.states.Activate();
    Frames(100);  // 2 s: the driver's cancel window
    EXPECT_TRUE(seams.matchmaking.tierIds.empty());
    EXPECT_EQ(driver->StateManager(), nullptr);
    Frames(20);
    ASSERT_NE(driver->StateManager(), nullptr);
    EXPECT_EQ(seams.matchmaking.tierIds, std::vector<std::string>{"tier1"});
    EXPECT_FALSE(game->CurrentMatchInfo().IsRematch);

    // The grant starts play; the driver's normal end goes to the results.
    Grant();
    ASSERT_TRUE(FramesUntil([&] { return calls.Contains("event.Started"); }, 400));
    driver->EndMatch(false, true);
    Frames(200);
    EXPECT_EQ(seams.states.requested,
              (std::vector<MatchFlowState>{MatchFlowState::Matchmaking, MatchFlowState::MatchResult}));
    EXPECT_TRUE(calls.Contains("event.WinStreakUpdate tier1"));
    ASSERT_NE(game->NormalMatchFlowRoutine(), nullptr);
    EXPECT_TRUE(game->NormalMatchFlowRoutine()->IsCompleted());
}

// Any answer but the lobby's own undoes the start, in order: the loading
// splash, the matchmaking layer, the unload state; then the driver's forced
// end, whose own main-menu call is ignored.
TEST_F(MatchFlow, RefusedEntriesGoThroughTheUnloadOnce) {
    const std::pair<const char*, Orvex::Net::Object> refusals[] = {
        {"insufficient funds", LobbyAnswers::InsufficientFunds()},
        {"lobby connection error", LobbyAnswers::ConnectionError()},
        {"no answer", LobbyAnswers::None()},
    };
    for (const auto& [name, answer] : refusals) {
        SCOPED_TRACE(name);
        calls.Clear();
        seams.states.requested.clear();
        seams.matchmaking.answers = {answer};
        StartNormal();
        PastTheStart();
        Frames(200);
        EXPECT_EQ(calls.entries.front(), "states.TransitionTo Matchmaking");
        std::vector<std::string> afterEntry(calls.entries.begin() + calls.IndexOf("matchmaking.Enter tier1"),
                                            calls.entries.end());
        EXPECT_EQ(afterEntry, (std::vector<std::string>{
                                  "matchmaking.Enter tier1", "windows.ShowLoadingSplash",
                                  "windows.ExitTop MatchMaking", "states.TransitionTo MatchUnload"}));
        EXPECT_EQ(seams.states.Count(MatchFlowState::MatchUnload), 1);
        EXPECT_TRUE(driver->IsForcedExit());
        EXPECT_FALSE(calls.Contains("event.WinStreakUpdate tier1"));
        Grant();
        Frames(300);
        EXPECT_FALSE(calls.Contains("event.Started")) << "a late grant starts nothing";
    }
}

TEST_F(MatchFlow, PlayerCancelDuringTheDriversStartSendsNoEntry) {
    StartNormal();
    Frames(30);
    game->CancelStartMatch();
    EXPECT_TRUE(game->PlayerCanceledMatchmaking());
    EXPECT_EQ(game->NormalMatchFlowRoutine(), nullptr);
    EXPECT_EQ(calls.Count("event.MatchMakingCancelled"), 1);
    // The cancel control also ends the match through the driver.
    driver->EndMatch(true, false);
    Frames(300);
    EXPECT_TRUE(seams.matchmaking.tierIds.empty());
    EXPECT_EQ(driver->StateManager(), nullptr);
    EXPECT_EQ(seams.states.Count(MatchFlowState::MatchUnload), 1);
}

TEST_F(MatchFlow, ACancelAfterTheDriversStartStillSendsNoEntry) {
    seams.states.holdActivation = true;
    StartNormal();
    Frames(5);
    game->CancelStartMatch();
    seams.states.Activate();
    Frames(300);
    EXPECT_TRUE(seams.matchmaking.tierIds.empty());
    EXPECT_EQ(driver->StateManager(), nullptr) << "the stopped flow never ran the driver's start";
}

// The interstitial gate: only the game's validator, when it allows it, shows
// an ad; the unload follows the ad's completion, successful or not.
TEST_F(MatchFlow, TheInterstitialGateDecidesBeforeTheUnload) {
    CorvaTest::FakeOtherInterstitialValidator otherValidator;
    struct Case {
        const char* name;
        bool manager;
        Corvalis::Match::IInterstitialConditionValidator* validator;
        bool canShow;
        bool showsAd;
    };
    const Case cases[] = {
        {"no manager", false, &gameValidator, true, false},
        {"no validator", true, nullptr, true, false},
        {"validator of another type", true, &otherValidator, true, false},
        {"condition refused", true, &gameValidator, false, false},
        {"ad allowed", true, &gameValidator, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.states.requested.clear();
        seams.interstitials.shows = 0;
        seams.ads.interstitials = c.manager ? &seams.interstitials : nullptr;
        seams.interstitials.validator = c.validator;
        gameValidator.canShow = c.canShow;
        game->StartMatch(M::GameMode::NormalMode(), nullptr);
        seams.states.requested.clear();

        game->TransitionMatchToMainMenu();
        game->TransitionMatchToMainMenu();
        Frames(2);
        EXPECT_EQ(seams.interstitials.shows, c.showsAd ? 1 : 0);
        EXPECT_EQ(seams.states.Count(MatchFlowState::MatchUnload), c.showsAd ? 0 : 1);
        if (c.showsAd) {
            seams.interstitials.CompleteAd(false);
            seams.interstitials.CompleteAd(true);
            Frames(2);
            EXPECT_EQ(seams.states.Count(MatchFlowState::MatchUnload), 1) << "one transition for the one ad";
        }
        game->CancelMatchmaking();
        driver->EndMatch(true, false);
        Frames(5);
    }
}

// A rematch runs the flow again on the same match without the cancel wait
// and leaves the once-per-match guard alone.
TEST_F(MatchFlow, RematchReusesTheMatchAndKeepsTheGuard) {
    StartNormal();
    PastTheStart();
    Grant();
    ASSERT_TRUE(FramesUntil([&] { return calls.Contains("event.Started"); }, 400));
    driver->EndMatch(false, true);
    Frames(200);
    ASSERT_EQ(seams.states.Count(MatchFlowState::MatchResult), 1);
    EXPECT_FALSE(game->IsTransitionMatchToMainMenuCalled());

    game->TransitionToMatchMaking(true);
    Frames(5);
    EXPECT_TRUE(game->CurrentMatchInfo().IsRematch);
    EXPECT_EQ(seams.matchmaking.tierIds, (std::vector<std::string>{"tier1", "tier1"}));
    game->TransitionMatchToMainMenu();
    game->TransitionToMatchMaking(true);
    game->TransitionMatchToMainMenu();
    Frames(3);
    EXPECT_EQ(seams.states.Count(MatchFlowState::MatchUnload), 1) << "only StartMatch clears the guard";
}

// Without a tier card the backend is not asked, and the driver's end
// publishes no win-streak update.
TEST_F(MatchFlow, WithoutATierCardTheEntryAndTheStreakAreSkipped) {
    game->StartMatch(M::GameMode::NormalMode(), nullptr);
    PastTheStart();
    ASSERT_NE(driver->StateManager(), nullptr);
    EXPECT_TRUE(seams.matchmaking.tierIds.empty());
    Grant();
    ASSERT_TRUE(FramesUntil([&] { return calls.Contains("event.Started"); }, 400));
    driver->EndMatch(false, true);
    Frames(200);
    EXPECT_EQ(seams.states.Count(MatchFlowState::MatchResult), 1);
    EXPECT_TRUE(calls.WithPrefix("event.WinStreakUpdate").empty());
}

// The results window shows the coins a match won from the last coin change
// of the wallet history: the game scene, loaded while matches are played
// and their results shown, records the changes of the wallet installed
// before it is built.
class GameSceneWalletHistory : public MatchContentTest {
protected:
    GameSceneWalletHistory() {
        Orvex::Qbx::RegisterQbxTables();
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&wallet);
    }
    void TearDown() override {
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        MatchContentTest::TearDown();
    }
    static std::size_t CoinChanges() {
        const auto& history = Corvalis::Services::WalletHistoryManager::ProductIdToAmountChangeHistory();
        const auto found = history.find("coin");
        return found == history.end() ? 0 : found->second.size();
    }

    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
};

TEST_F(GameSceneWalletHistory, TheGameSceneRecordsTheWalletsCoinChanges) {
    M::GameScene::Register();
    GetEngine().LoadScene(M::GameScene::SceneName, Platform::LoadSceneMode::Additive);
    Frames(1);
    const std::size_t before = CoinChanges();
    const auto coins = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>::Of(
        {std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(catalogue.GetProduct("coin"),
                                                                   catalogue.GetProperty("amount"), 150)});
    std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> changes;
    ASSERT_TRUE(wallet.Update(&coins, changes));
    EXPECT_EQ(CoinChanges(), before + 1) << "no wallet history in the game scene";
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace MatchTest
