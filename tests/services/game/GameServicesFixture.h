/*
 * Runs the game's network services against a loopback backend, with fakes for the subsystems
 * around them. The fakes and the event subscriptions write to one shared `effects` log, so a test
 * can check order across subsystems, while separate vectors keep what each call or event carried.
 * SetUp makes the backend and the subscriptions, Start builds the comm and the services, and
 * Connect then opens the session, so Start has to come before Connect. Pump, Await and Settle run
 * frames until something has happened, and TearDown takes everything down from the client side to
 * the backend.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "services/game/GameNetworkServicesManager.h"
#include "support/BackendBarrier.h"
#include "support/CoreFixture.h"
#include "support/FakeSessionCredentials.h"
#include "support/FakeUserService.h"
#include "support/FramePump.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestBackendGame.h"
#include "support/TestBackendWallet.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace GameServicesTest {

namespace Events = Orvex::Corvalis::Events;

// The order in which the services' effects happened, as short labels.
using EffectLog = std::vector<std::string>;

// The remote wallet backend as the services feed it: every message they hand
// over, in order, each one logged as the effect "wallet".
class FakeRemoteWallet final : public CorvaTest::RecordingRemoteWallet {
public:
    // The callback keeps a reference to the log, so the log must outlive this object; the same
    // holds for the other fakes that take one.
    explicit FakeRemoteWallet(EffectLog& effects) {
        onMessage = [&effects] { effects.push_back("wallet"); };
    }
};

// Records the user groups the services hand over, and can be made to fail like a service that has
// no configuration behind it.
class FakeABTests final : public Corvalis::Services::IABTestService {
public:
    explicit FakeABTests(EffectLog& effects) : effects_(effects) {}
    void SetUserGroups(const std::vector<std::pair<std::string, std::string>>& pairs) override {
        effects_.push_back("ab");
        calls.push_back(pairs);
        // Throws only after the call is logged, so a test of the failure can still see that the
        // call was made and with which groups.
        if (throws) throw std::runtime_error("no A/B configuration plug-in");
    }
    std::vector<std::vector<std::pair<std::string, std::string>>> calls;
    bool throws = false;

private:
    EffectLog& effects_;
};

// Keeps the user id and token of each setup call, in order.
class FakeGdpr final : public Corvalis::Services::IGdprManager {
public:
    explicit FakeGdpr(EffectLog& effects) : effects_(effects) {}
    void SetupGdpr(const std::string& userId, const std::string& token) override {
        effects_.push_back("gdpr");
        calls.emplace_back(userId, token);
    }
    std::vector<std::pair<std::string, std::string>> calls;

private:
    EffectLog& effects_;
};

// Counts the card-pack rewards it is asked to parse and returns no reward for them, so the
// services' handling can be tested without card-pack content.
class FakeCardPacks final : public Corvalis::Services::ICardPackRewardParser {
public:
    std::shared_ptr<const Orvex::Gacha::GachaMatchReward> ParseMatchReward(
        const brelmont::vorlink::user_proto::GachaReward&) override {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

class FakePrizeRoad final : public Corvalis::Services::IPrizeRoadPoints {
public:
    // The bytes are recorded before the failure is raised, so a message that does not decode still
    // shows up in `received`. Every other message yields the same `points`, whatever it contains.
    std::uint32_t ReceiveAddPointsMessage(const std::string& bytes) override {
        received.push_back(bytes);
        if (undecodable) throw std::runtime_error("The prize-road message does not decode.");
        return points;
    }
    void MarkPointsStale() override { ++staleMarks; }
    std::vector<std::string> received;
    std::uint32_t points = 7;
    bool undecodable = false;  // every message fails as bytes that do not parse
    int staleMarks = 0;
};

// A loopback backend playing the game, a comm to it as the game makes one,
// and the game's services object over it with fakes of the later subsystems.
// The backend and the services are made by Start, so a test can script first.
class GameServicesFixture : public CorvaTest::CoreTest {
protected:
    // Points the process-wide user and storage services at members of this fixture; TearDown has
    // to undo both before the members are gone.
    void SetUp() override {
        Orvex::User::UserService::SetImplementation(&users);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        CorvaTest::TestBackendOptions options;
        options.PingInterval = std::chrono::milliseconds(200);
        options.PingTimeout = std::chrono::seconds(10);
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        // Installed here and not in Start, so Settle also works when a test leaves out the game
        // script.
        CorvaTest::ServeBarriers(*backend);
        // The handlers capture `this`. Their subscriptions are kept in the vector so that TearDown
        // can end them while the fixture still exists.
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Match::BotMatchTokenReceived>(
                [this](const Events::Match::BotMatchTokenReceived& event) {
                    tokens.push_back(event.Token);
                    effects.push_back("token");
                }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnConnectionClosingEvent>(
                [this](const Events::Network::OnConnectionClosingEvent& event) {
                    closings.push_back(event.Reason);
                    // Compares the thread that raised the event with the one that built the
                    // fixture; each entry belongs to the reason at the same index in `closings`.
                    closingOnMainThread.push_back(std::this_thread::get_id() == mainThread);
                }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnSessionCreated>(
                [this](const Events::Network::OnSessionCreated& event) {
                    sessions.push_back(event.userId);
                    effects.push_back("session");
                }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnUserProfileUpdateEvent>(
                [this](const Events::Network::OnUserProfileUpdateEvent& event) {
                    profiles.push_back(event.UserProfile);
                    // The two labels let a test tell a profile that came with a match reward from
                    // any other profile update.
                    effects.push_back(event.IsFromMatchReward ? "profile-from-reward" : "profile");
                }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnMatchRewardCollectedEvent>(
                [this](const Events::Network::OnMatchRewardCollectedEvent& event) {
                    collected.push_back(event);
                    effects.push_back("collected");
                }));
        subscriptions.push_back(Orvex::Core::GlobalEventDispatcher::Subscribe<
                                Events::Network::OnMatchRewardAlreadyCollectedEvent>(
            [this](const Events::Network::OnMatchRewardAlreadyCollectedEvent& event) {
                alreadyCollected.push_back(event.RewardToken);
                effects.push_back("already-collected");
            }));
        subscriptions.push_back(
            Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnUnableToCollectMatchRewardEvent>(
                [this](const Events::Network::OnUnableToCollectMatchRewardEvent&) {
                    ++unableToCollect;
                    effects.push_back("unable");
                }));
    }

    void TearDown() override {
        // The services work over the comm, so they go first. The subscriptions are dropped only
        // after both, so an event raised while these shut down still finds its handler.
        services.reset();
        comm.reset();
        subscriptions.clear();
        // Read once the client side is gone, so problems met during its shutdown count too. A test
        // that makes the backend record a problem fails here even if its own checks passed.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }

    // Serves the game script (unless `serveGame` is false) and makes the
    // services object.
    void Start(bool serveGame = true, CorvaTest::TestBackendGame::Options gameOptions = {}) {
        // The game object is made even when it is not served, so a test can script the first
        // answers itself and call Serve later.
        game = std::make_unique<CorvaTest::TestBackendGame>(wallet, gameOptions);
        if (serveGame) game->Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        // A session request that gets no answer ends after five seconds.
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(5.0);
        Corvalis::Services::GameNetworkServices seams;
        // The seams hold addresses of fixture members, so the services must be gone before those
        // members are.
        seams.Credentials = &credentials;
        seams.ABTests = abTestSeam != nullptr ? abTestSeam : &abTests;
        seams.Gdpr = &gdpr;
        seams.Requests.CardPacks = &cardPacks;
        seams.Requests.PrizeRoad = &prizeRoad;
        // Reads the switch at each call, so a test may change `cardPackSwitch` after Start and the
        // services will see the new value.
        seams.Requests.IsCardPackFeatureActive = [this] { return cardPackSwitch; };
        services =
            std::make_unique<Corvalis::Services::GameNetworkServicesManager>(comm, &remoteWallet, seams);
        services->SetupCommSettings();
    }

    // Returns whether the condition came true, so a caller can turn a wait that ran out into a
    // test failure.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    template <class T>
    T Await(Platform::Task<T> task) {
        // Frames are run until the task is done, and a task that never finishes is reported with
        // its own message before the result is taken.
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        return task.GetResult();
    }

    // Needs Start to have been called. The result's `first` tells whether the connection and
    // session were made.
    Corvalis::Services::ConnectResult Connect() {
        return Await(services->ConnectToVorlinkAndCreateSessionAsync());
    }

    // Gives the connection's user `coins` in the server's wallet.
    void Fund(const std::string& userId, std::int64_t coins) {
        // An amount is keyed by product and property, here "coin" and "amount". The wallet is
        // shared with the game script, so the script sees the new balance.
        wallet.SetValues(userId, {{{"coin", "amount"}, coins}});
    }

    // For "nothing else happens" checks on an open connection: a barrier
    // round trip (see BackendBarrier.h), so that everything the backend did
    // and said for the requests and pushes before it has been seen.
    void Settle() {
        ASSERT_TRUE(CorvaTest::AwaitBarrier(GetEngine(), *comm)) << "the barrier request was not answered";
    }

    // Taken when the fixture is built, on the thread that runs the test.
    const std::thread::id mainThread = std::this_thread::get_id();
    CorvaTest::FakeUserService users;
    Orvex::Persistence::VolatilePersistenceService storage;
    // Declared before the fakes that refer to it, so it is built before them and destroyed after
    // them.
    EffectLog effects;
    FakeRemoteWallet remoteWallet{effects};
    FakeABTests abTests{effects};
    // The A/B seam the services get when set before Start (else abTests).
    Corvalis::Services::IABTestService* abTestSeam = nullptr;
    FakeGdpr gdpr{effects};
    FakeCardPacks cardPacks;
    FakePrizeRoad prizeRoad;
    bool cardPackSwitch = true;
    CorvaTest::FakeSessionCredentials credentials{"1.4.0", vorlink::user_proto::ANDROID};

    std::unique_ptr<CorvaTest::TestBackend> backend;
    // Kept outside the game script so that Fund can set balances directly; it is declared before
    // `game`, which is built on it.
    CorvaTest::TestBackendWallet wallet{CORVA_CONTENT_DIR "/Configurations"};
    std::unique_ptr<CorvaTest::TestBackendGame> game;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Corvalis::Services::GameNetworkServicesManager> services;

    // Declared above the vectors its handlers fill, and members are destroyed in reverse order, so
    // the vectors would go first. That is why TearDown clears the subscriptions explicitly.
    std::vector<Platform::Subscription> subscriptions;
    std::vector<std::string> tokens;
    std::vector<std::int32_t> closings;
    std::vector<bool> closingOnMainThread;
    std::vector<std::string> sessions;
    std::vector<std::shared_ptr<const UserProfileData>> profiles;
    std::vector<Events::Network::OnMatchRewardCollectedEvent> collected;
    int unableToCollect = 0;
    std::vector<std::string> alreadyCollected;  // the settled tokens, as Base64
};

}  // namespace GameServicesTest
