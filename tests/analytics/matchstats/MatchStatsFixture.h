#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "MatchTestSupport.h"
#include "analytics/matchstats/ServerMatchAnalyticsTracker.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchScene.h"
#include "net/backend/VorlinkComm.h"
#include "platform/util/WallClock.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/state/StatesManager.h"
#include "simulation/tuning/ParameterSets.h"

namespace MatchStatsTest {

namespace MatchEvents = Orvex::Corvalis::Events::Match;
using Corvalis::Analytics::ServerMatchAnalyticsTracker;
using Orvex::Core::GlobalEventDispatcher;

// Session requests of a guest; the backend is never reached here.
class GuestCredentials final : public Corvalis::Services::ISessionCredentials {
public:
    [[nodiscard]] vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() override {
        return {};
    }
    void StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse&) override {}
};

// The match scene with its real driver over the bundled content, the tracker
// made before the first match, the reward-claim manager reading the tracker
// (over a backend connection that is never opened) and a manual wall clock.
class MatchStatsTest : public MatchTest::MatchContentTest {
protected:
    MatchStatsTest() {
        Platform::WallClock::SetCurrent(&wallClock);
        AbilitySystem::RegisterAbilityDataAssetTypes();
        tracker = ServerMatchAnalyticsTracker::Instance();
        Corvalis::Match::MatchScene::Register();
        GetEngine().LoadScene(Corvalis::Match::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(1);
        driver = Corvalis::Match::MatchManager::Instance();
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:9", nullptr, 20000);
        Corvalis::Services::GameNetworkServices services;
        services.Credentials = &credentials;
        network = std::make_unique<Corvalis::Services::GameNetworkServicesManager>(comm, nullptr, services);
        claims = Corvalis::Services::RewardTokenClaimManager::Instance();
        claims->Construct(*network, {nullptr, tracker, nullptr, {}});
        Record().ClearCachedInfo();
    }
    void TearDown() override {
        Record().ClearCachedInfo();
        network.reset();
        comm.reset();
        Platform::WallClock::SetCurrent(nullptr);
        MatchContentTest::TearDown();
    }

    // Prepares a normal-mode match on tier 1 up to its ratings event.
    void Prepare() {
        Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            driver->StartMatchRoutine({Corvalis::Match::GameMode::NormalMode(), Card("tier1"), false}),
            driver);
        Frames(110);
        ASSERT_NE(driver->StateManager(), nullptr);
    }
    // The bot match is granted: the claim manager stores its token, the
    // driver publishes opponent-found and starts play after its intro.
    void Grant(const std::string& token = "token") {
        claims->Initialize();
        GlobalEventDispatcher::Publish(MatchEvents::BotMatchTokenReceived(token));
    }
    void PlayUntilStarted() {
        ASSERT_TRUE(FramesUntil([this] { return driver->IsPlaying; }, 2000));
    }

    static std::shared_ptr<Corvalis::Match::CorvaTierCardData> Card(const std::string& tier) {
        auto card = std::make_shared<Corvalis::Match::CorvaTierCardData>();
        card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>(tier);
        card->GameplayTierSetting =
            Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>(tier);
        return card;
    }
    static Corvalis::Services::SaveData& Record() { return Corvalis::Services::SaveData::Instance(); }
    static float DrawLimit() {
        return Orvex::Corvalis::Debug::GeneralParameters::MaximumDurationOfMatchForDraw().Value();
    }
    [[nodiscard]] Corvalis::Simulation::StatesManager& History() const { return *driver->StateManager(); }
    // The slot events of this frame read.
    [[nodiscard]] GameState& Now() const { return History().GetState(History().CurrentKeyFrame); }

    Platform::ManualWallClock wallClock;
    ServerMatchAnalyticsTracker* tracker = nullptr;
    Corvalis::Match::MatchManager* driver = nullptr;
    GuestCredentials credentials;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Corvalis::Services::GameNetworkServicesManager> network;
    Corvalis::Services::RewardTokenClaimManager* claims = nullptr;
};

}  // namespace MatchStatsTest
