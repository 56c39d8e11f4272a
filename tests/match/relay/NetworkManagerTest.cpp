/*
 * Drives NetworkManager through a relay on loopback ports and checks what reaches the match
 * driver, the global events, the log and the wire. Two kinds of step move a test on: Pump runs
 * frames until something has arrived while the manual clock stands still, and Frames advances that
 * clock, at 50 frames to the second. Tests that pass forward = false play the peer themselves by
 * writing frames to the client. The others let two managers talk, or one manager talk to its own
 * echo. The order is StartRelay, AddManager, ConnectOpen, and then a Sync before checking that
 * something did not happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "match/relay/BinarySerializer.h"
#include "match/relay/IRelayMatchDriver.h"
#include "match/relay/NetworkManager.h"
#include "match/relay/RelayEvents.h"
#include "match/relay/RelayMessages.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "simulation/state/InputKey.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackRelay.h"

namespace {

namespace RelayEvents = Orvex::Corvalis::Events;
using Corvalis::Match::BinarySerializer;
using Corvalis::Match::EndMatchMessage;
using Corvalis::Match::IPeerRelay;
using Corvalis::Match::IRelayMatchDriver;
using Corvalis::Match::MatchServices;
using Corvalis::Match::NetworkManager;
using Corvalis::Match::OnRelayConnectionClosingEvent;
using Corvalis::Match::PingMessage;
using Corvalis::Match::ScheduleStartMatchMessage;
using CorvaTest::LoopbackRelay;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Net::Object;
using Platform::LogLevel;

using Bytes = std::vector<std::uint8_t>;

// The match driver as the relay sees it: a side, a history window, and what
// the relay handed in.
class FakeRelayMatchDriver final : public IRelayMatchDriver {
public:
    // The getters return plain fields, so a test can change the side, the playing state or the
    // window between two messages without reconnecting.
    std::int32_t PlayerId() const override { return playerId; }
    bool IsPlaying() const override { return playing; }
    std::int32_t LastKeyFrame() const override { return lastKeyFrame; }
    std::int32_t OldestHeldFrame() const override { return oldestHeldFrame; }
    void AddInput(const InputKey& inputKey) override { added.push_back(inputKey); }
    void ReceivedEndMatchMessage(const EndMatchMessage& message) override { endMessages.push_back(message); }

    std::int32_t playerId = 0;
    bool playing = true;
    std::int32_t lastKeyFrame = 100;
    std::int32_t oldestHeldFrame = 0;
    std::vector<InputKey> added;
    std::vector<EndMatchMessage> endMessages;
};

// The overload that does the encoding. An Object argument picks this one over the template below,
// because a non-template wins when both match equally well.
Bytes FrameOf(const Object& message) { return BinarySerializer::EncodeFrame(message); }

template <class T>
Bytes FrameOf(T message) {
    // Wrapping the message in an Object makes this call resolve to the overload above, so the
    // template does not call itself.
    return FrameOf(Object::Make(std::move(message)));
}

InputKey Key(std::int32_t playerId, std::int32_t keyFrame) { return InputKey(playerId, keyFrame); }

// One relay on loopback ports, relay managers in one engine on the manual
// clock, and the global events the relay publishes.
class PeerRelay : public CorvaTest::CoreTest {
protected:
    // Host names are static and a manager takes its host when it is made, so they are pointed at
    // loopback before any test body can add a manager. The saved copies are member initializers
    // and have run by now, so they hold the earlier values.
    PeerRelay() {
        NetworkManager::EuropeHostName = "127.0.0.1";
        NetworkManager::AsiaHostName = "127.0.0.1";
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<RelayEvents::Match::OnPlayerSideReceivedEvent>(
                [this](const RelayEvents::Match::OnPlayerSideReceivedEvent& e) {
                    sides.push_back(e.IsLeftPlayer);
                }));
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<RelayEvents::Match::OnMatchStartScheduled>(
            [this](const RelayEvents::Match::OnMatchStartScheduled&) { ++startsScheduled; }));
        subscriptions.push_back(GlobalEventDispatcher::Subscribe<OnRelayConnectionClosingEvent>(
            [this](const OnRelayConnectionClosingEvent&) { ++relayClosings; }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<RelayEvents::Network::OnConnectionClosingEvent>(
                [this](const RelayEvents::Network::OnConnectionClosingEvent&) { ++backendClosings; }));
        subscriptions.push_back(
            GlobalEventDispatcher::Subscribe<RelayEvents::Network::OnConnectionOpenedEvent>(
                [this](const RelayEvents::Network::OnConnectionOpenedEvent&) { ++openings; }));
    }
    // Undoes the process-wide state: the registered match services and the static host names would
    // otherwise carry over into the next test.
    ~PeerRelay() override {
        MatchServices::Reset();
        NetworkManager::EuropeHostName = savedEurope;
        NetworkManager::AsiaHostName = savedAsia;
    }

    // Must run before AddManager, which hands the socket factory on. The map sends the manager's
    // two fixed port numbers to the ports this relay really listens on.
    void StartRelay(LoopbackRelay::Options options = {}) {
        relay = std::make_unique<LoopbackRelay>(options);
        socketFactory = std::make_shared<CorvaTest::PortMapSocketFactory>(
            std::map<int, int>{{NetworkManager::MultiplayerPort, relay->MultiplayerPort()},
                               {NetworkManager::SingleDevicePort, relay->SingleDevicePort()}});
    }

    // The component belongs to its game object, not to the caller. Making it may also register it
    // as the current relay, so the order of several AddManager calls matters.
    NetworkManager& AddManager(FakeRelayMatchDriver& driver) {
        auto* manager = Platform::GameObject::Create("relay")->AddComponent<NetworkManager>();
        manager->SetMatchDriver(&driver);
        manager->SetSocketFactory(socketFactory);
        return *manager;
    }

    // Returns whether the condition came true. Time does not advance here, so pings and time-outs
    // that depend on elapsed time do not fall due while a test waits for the network.
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }

    // Connects and waits, with the clocks standing still, until the channel
    // is open, pings are scheduled and the relay knows the client.
    void ConnectOpen(NetworkManager& manager, bool singleDevice = false) {
        // Remembering the number of earlier lines keeps a reconnect from being satisfied by the
        // "Channel is open: True" of a previous connection.
        const std::size_t opened = log.Texts(LogLevel::Info).size();
        singleDevice ? manager.ConnectToSingleDeviceServer() : manager.ConnectToMultiplayerServer();
        ASSERT_TRUE(Pump([&] {
            const auto infos = log.Texts(LogLevel::Info);
            return manager.IsConnected() && infos.size() > opened && infos.back() == "Channel is open: True";
        }));
        // The count runs over the whole test, so a reconnect waits for one client more and that
        // client gets the next index. A failed ASSERT in this helper leaves the helper, not the
        // calling test.
        ASSERT_TRUE(relay->WaitForClients(++connections));
    }

    // Everything the relay sent before is handled: the marker that follows
    // it has published its event.
    void Sync(std::size_t client) {
        // Relies on frames to one client being handled in the order sent. Each call also raises
        // startsScheduled by one, which matters to a test that compares that counter with a fixed
        // number.
        const int before = startsScheduled;
        relay->SendTo(client, FrameOf(ScheduleStartMatchMessage{}));
        ASSERT_TRUE(Pump([&] { return startsScheduled > before; }));
    }

    // The next frame from `client` that decodes to a T, skipping others.
    template <class T>
    std::optional<T> NextFrom(std::size_t client) {
        // Skipped frames are consumed. Reading different types in turn therefore has to follow the
        // order in which they were sent, and an empty result means the relay had no further frame
        // to give.
        for (;;) {
            auto frame = relay->NextFrameFrom(client);
            if (!frame) return std::nullopt;
            // The first four bytes are the length prefix; DecodeBody takes what follows it.
            const Object message =
                BinarySerializer::DecodeBody(std::span<const std::uint8_t>(*frame).subspan(4));
            if (const T* value = message.Get<T>()) return *value;
        }
    }

    // Every frame the manager of client 0 wrote until now: it sends a marker
    // and what it wrote before reaches the relay first.
    std::vector<Bytes> SentUntilMarker(NetworkManager& manager) {
        // The marker is a start-schedule message written by the manager itself. It is left out of
        // the result, and since reading consumes the frames, a second call returns just what was
        // written after the first.
        manager.SendScheduleMatchStart();
        std::vector<Bytes> frames;
        for (;;) {
            auto frame = relay->NextFrameFrom(0);
            if (!frame) {
                // A missing marker is recorded as a failure without stopping the test, and the
                // frames read so far are returned for the comparison that follows.
                ADD_FAILURE() << "no marker";
                return frames;
            }
            if (*frame == FrameOf(ScheduleStartMatchMessage{})) return frames;
            frames.push_back(*frame);
        }
    }

    [[nodiscard]] static float Now() { return Platform::Time::RealtimeSinceStartup(); }

    std::unique_ptr<LoopbackRelay> relay;
    std::shared_ptr<CorvaTest::PortMapSocketFactory> socketFactory;
    // One entry for each side event published by any manager in the test: true for left, false for
    // right.
    std::vector<bool> sides;
    int startsScheduled = 0;
    // Counted apart from backendClosings because the end of a relay connection must not look like
    // the end of the backend connection, which has its own event.
    int relayClosings = 0;
    int backendClosings = 0;
    int openings = 0;
    std::size_t connections = 0;

private:
    // Initialized before the constructor body overwrites the static names, which is what lets the
    // destructor put them back.
    std::string savedEurope = NetworkManager::EuropeHostName;
    std::string savedAsia = NetworkManager::AsiaHostName;
    // Declared last and so destroyed first, before the counters and the sides list that the
    // handlers reach through this.
    std::vector<Platform::Subscription> subscriptions;
};

TEST_F(PeerRelay, FirstClientIsToldLeftAndTheSecondRightOnce) {
    StartRelay();
    FakeRelayMatchDriver left, right;
    NetworkManager& first = AddManager(left);
    NetworkManager& second = AddManager(right);

    ConnectOpen(first);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Channel is open: True"));
    EXPECT_EQ(openings, 1);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    EXPECT_TRUE(sides[0]);
    ConnectOpen(second);
    ASSERT_TRUE(Pump([&] { return sides.size() == 2; }));
    EXPECT_FALSE(sides[1]);

    // The second client was already told it is right. The Sync that follows makes sure this
    // contradicting flag has been handled before the unchanged count is checked.
    relay->SendSide(1, true);
    Sync(1);
    EXPECT_EQ(sides.size(), 2u) << "a side flag after the first is ignored";
}

TEST_F(PeerRelay, EveryMessageCrossesTheRelayToThePeer) {
    StartRelay();
    FakeRelayMatchDriver leftDriver, rightDriver;
    // The fake does not learn its side from the relay, so the test sets the id to match the order
    // of connecting: the second client is right, id 1.
    rightDriver.playerId = 1;
    NetworkManager& left = AddManager(leftDriver);
    NetworkManager& right = AddManager(rightDriver);
    ConnectOpen(left);
    ConnectOpen(right);
    ASSERT_TRUE(Pump([&] { return sides.size() == 2; }));

    // Frame 105 is five ahead of the receiving driver's last key frame, 100, and frame 98 lies
    // between its oldest held frame, 0, and that last one, so both keys pass the window check.
    InputKey leftKey = Key(0, 105);
    leftKey.JumpShot = leftKey.Right = true;
    InputKey rightKey = Key(1, 98);
    rightKey.Ability = true;
    left.SendInputMessage(leftKey);
    right.SendInputMessage(rightKey);
    left.SendScheduleMatchStart();
    left.SendEndMatch();
    // The end message is the last of left's three, so once it has arrived the key and the start
    // schedule before it have been handled too. Right's key travels on the other connection and
    // needs its own wait.
    ASSERT_TRUE(Pump([&] { return !rightDriver.endMessages.empty(); }));
    ASSERT_TRUE(Pump([&] { return !leftDriver.added.empty(); }));
    EXPECT_EQ(rightDriver.added, std::vector<InputKey>{leftKey});
    EXPECT_EQ(leftDriver.added, std::vector<InputKey>{rightKey});
    // Both managers publish to the same dispatcher, so a count of one shows that the receiver
    // raises the event and the sender does not.
    EXPECT_EQ(startsScheduled, 1);
    EXPECT_EQ(rightDriver.endMessages[0].WinnerPlayerId, 1);
    EXPECT_TRUE(leftDriver.endMessages.empty());

    // Each side's pings go out after half a second; the peer returns them.
    Frames(30);
    // Thirty frames are 0.6 seconds, past the first ping at 0.5. What is still on its way then
    // arrives during this wait.
    ASSERT_TRUE(Pump([&] { return left.Latency() > 0.0f && right.Latency() > 0.0f; }));
    EXPECT_GT(left.AverageLatency(), 0.0f);
    EXPECT_EQ(relayClosings, 0);
}

TEST_F(PeerRelay, PingsGoOutEveryHalfSecondFromHalfASecondAfterOpening) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    driver.playerId = 1;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    // No own ping goes out before the side is known, so the side has to arrive first. Since no
    // time passes while waiting, the half second still counts from the opening.
    relay->SendSide(0, false);  // the clocks stand still meanwhile
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));

    // 24 frames and one more make 25, and 25 times 0.02 is 0.5 seconds. The clock read after the
    // 25th frame is the stamp expected in the first ping.
    Frames(24);
    Frames(1);
    const float firstDue = Now();
    Frames(25);
    const float secondDue = Now();
    const auto first = NextFrom<PingMessage>(0);
    const auto second = NextFrom<PingMessage>(0);
    ASSERT_TRUE(first && second);
    // The comparison is exact, not approximate: the ping must carry the very clock value of the
    // frame it was sent in.
    EXPECT_EQ(*first, (PingMessage{firstDue, 1})) << "stamped with the send time and the driver's side";
    EXPECT_EQ(*second, (PingMessage{secondDue, 1}));
}

TEST_F(PeerRelay, PeerPingsComeBackUnchangedAFewPerPeriod) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);

    std::vector<Bytes> sent;
    for (int i = 0; i < 6; ++i) {
        // The stamps run from 0.125 to 5.125 in whole steps, values a float holds exactly. Side 1
        // marks them as pings of the peer, since the driver is side 0.
        sent.push_back(FrameOf(PingMessage{0.125f + static_cast<float>(i), 1}));
        relay->SendTo(0, sent.back());
    }
    // Side 5 belongs to neither player. This ping must be neither echoed nor timed.
    relay->SendTo(0, FrameOf(PingMessage{0.5f, 5}));
    Sync(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Relay message dropped: a peer's ping over the echo limit."));
    std::vector<Bytes> echoed = SentUntilMarker(manager);
    // Comparing whole frames shows that the first pings up to the limit come back byte for byte
    // and in order, with nothing from the later ones or from side 5.
    EXPECT_EQ(echoed,
              std::vector<Bytes>(sent.begin(), sent.begin() + NetworkManager::MaxPingEchoesPerPeriod));
    EXPECT_EQ(manager.Latency(), 0.0f) << "neither a peer's ping nor one of side 5 is a returned own ping";

    // 26 frames are 0.52 seconds, just over one ping period, so the echo allowance starts afresh
    // for the ping sent below.
    Frames(26);
    EXPECT_TRUE(SentUntilMarker(manager).empty()) << "no own ping before the side is known";
    const Bytes later = FrameOf(PingMessage{9.0f, 1});
    relay->SendTo(0, later);
    Sync(0);
    EXPECT_EQ(SentUntilMarker(manager), std::vector<Bytes>{later}) << "an echo in the next period";
}

TEST_F(PeerRelay, InputDelayFollowsTheAverageOfReturnedPings) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    // The clock is now at four seconds or more, so the stamps set up to one second back below are
    // still positive.
    Frames(200);  // four seconds on, without a side: no own ping goes out
    relay->SendSide(0, true);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));

    // The clocks stand still; each returned own ping is stamped roundTrip
    // seconds ago. 0.1 s of average gives 2 frames in float arithmetic, 1 in
    // fixed point; the last average gives 9 frames, clamped to 7.
    struct Round {
        float roundTrip;
        // The average starts at zero and moves a fifth of the way to each new round trip: 0.5
        // gives 0.1, then 0.08 + 0.1 = 0.18, then 0.144 + 0.2 = 0.344, then 0.2752 + 0.18 =
        // 0.4552.
        float average;
        // The delays fit twenty frames per second of average, rounded down: 0.18 gives 3.6 and so
        // 3, 0.344 gives 6.88 and so 6, 0.4552 gives 9.104 and so 9 before the clamp.
        int inputDelay;
    };
    const Round rounds[] = {{0.5f, 0.1f, 1}, {0.5f, 0.18f, 3}, {1.0f, 0.344f, 6}, {0.9f, 0.4552f, 7}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.average);
        // Side 0 is the driver's own id and the side is known by now, so this counts as a returned
        // own ping. Even the longest round trip, one second, stays below the two-second time-out.
        relay->SendTo(0, FrameOf(PingMessage{Now() - round.roundTrip, 0}));
        Sync(0);
        EXPECT_NEAR(manager.Latency(), round.roundTrip, 1e-5);
        EXPECT_NEAR(manager.AverageLatency(), round.average, 1e-5);
        EXPECT_EQ(manager.InputDelay(), round.inputDelay);
    }

    // A stamp one second ahead would give a round trip of minus one second and pull the average
    // down.
    relay->SendTo(0, FrameOf(PingMessage{Now() + 1.0f, 0}));
    Sync(0);
    EXPECT_NEAR(manager.AverageLatency(), 0.4552f, 1e-5) << "an own ping from the future is dropped";
    EXPECT_TRUE(manager.IsConnected());
}

TEST_F(PeerRelay, OldReturnedPingTimesOutOnlyOnceTheSideIsKnown) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    Frames(200);

    // Id 0 equals the driver's id, so the id alone would make this an own ping, three seconds old
    // and past the time-out. The unknown side is what keeps it from being timed.
    relay->SendTo(0, FrameOf(PingMessage{Now() - 3.0f, 0}));
    Sync(0);
    EXPECT_EQ(manager.Latency(), 0.0f) << "a ping before the side is known is the peer's";
    Frames(10);
    EXPECT_TRUE(manager.IsConnected()) << "no time-out before the side is known";

    relay->SendSide(0, true);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    // About 4.2 seconds have passed since the opening without a returned ping. A time-out still
    // counted from there would end the connection in this frame.
    Frames(1, 0);
    EXPECT_TRUE(manager.IsConnected()) << "the side restarts the time-out from now";

    // The clocks stand still from here: only the returned ping can end it.
    const float sideTime = Now();
    relay->SendTo(0, FrameOf(PingMessage{sideTime - 3.0f, 0}));
    ASSERT_TRUE(Pump([&] { return !manager.IsConnected(); }));
    // An unmoved clock rules out the silence time-out, so the three-second round trip alone ended
    // the connection.
    EXPECT_EQ(Now(), sideTime);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Channel is closed"));
    EXPECT_EQ(manager.Latency(), 0.0f);
    EXPECT_EQ(manager.AverageLatency(), 0.0f);
    EXPECT_EQ(manager.InputDelay(), 0);
    EXPECT_TRUE(relay->WaitForClientGone(0));
}

TEST_F(PeerRelay, BeforeTheSideIsKnownNoOwnPingGoesOutAndEveryPingIsThePeers) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;  // side 0, as every peer reads itself until the relay tells it
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    Frames(100);  // four ping periods

    // A peer playing left stamps its pings 0 as well: one of them is not a
    // returned own ping, and its stamp is on the peer's clock.
    const Bytes peers = FrameOf(PingMessage{Now() - 1.0f, 0});
    relay->SendTo(0, peers);
    Sync(0);
    EXPECT_EQ(manager.Latency(), 0.0f) << "not timed against this device's clock";
    EXPECT_EQ(SentUntilMarker(manager), std::vector<Bytes>{peers})
        << "no own ping before the side; the peer's comes back unchanged";

    relay->SendSide(0, false);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    // The manager reads its id from the driver for each ping. Without this line the ping below
    // would carry side 0 although the relay said right.
    driver.playerId = 1;  // as the game mode sets it from the side
    Frames(25);
    const auto own = NextFrom<PingMessage>(0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->PlayerId, 1);
    // Five frames of 0.02 seconds between sending and returning the ping make the expected latency
    // of 0.1.
    Frames(5);
    relay->SendTo(0, FrameOf(*own));
    Sync(0);
    EXPECT_NEAR(manager.Latency(), 0.1f, 1e-4) << "an own ping sent once the side is known is timed";
}

TEST_F(PeerRelay, AChannelClosingByItselfEndsTheConnectionAtTheCloseAndReportsItOnce) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    relay->SendSide(0, true);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    Frames(25);
    const auto own = NextFrom<PingMessage>(0);
    ASSERT_TRUE(own);
    Frames(5);
    relay->SendTo(0, FrameOf(*own));
    Sync(0);
    // A latency above zero is needed first; otherwise the zeros checked after the close would
    // prove nothing.
    ASSERT_GT(manager.Latency(), 0.0f);

    const auto closedLines = [&] {
        const auto infos = log.Texts(LogLevel::Info);
        return std::count(infos.begin(), infos.end(), "Channel is closed");
    };
    relay->Disconnect(0);  // the relay server ends the connection
    ASSERT_TRUE(Pump([&] { return relayClosings == 1; }));
    EXPECT_FALSE(manager.IsConnected()) << "cleared at the close, not at a later Disconnect or time-out";
    EXPECT_EQ(manager.Latency(), 0.0f);
    EXPECT_EQ(manager.AverageLatency(), 0.0f);
    EXPECT_EQ(manager.InputDelay(), 0);
    EXPECT_EQ(closedLines(), 1);

    manager.Disconnect();
    // 150 frames are three seconds, longer than the two-second time-out, so a watch left running
    // would report a second close here.
    Frames(150);  // past the time-out that was being watched
    EXPECT_EQ(closedLines(), 1) << "reported once";
    EXPECT_EQ(relayClosings, 1);
    EXPECT_EQ(backendClosings, 0);
    EXPECT_EQ(relay->FrameCountFrom(0), 1u) << "the one own ping; nothing after the close";
}

TEST_F(PeerRelay, SilentPeerTimesOutTwoSecondsAfterTheSide) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    // Six seconds is three times the time-out, which shows that silence does not count while the
    // side is unknown.
    Frames(300);
    EXPECT_TRUE(manager.IsConnected());

    relay->SendSide(0, false);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    // 99 frames are 1.98 seconds, just inside the limit. The two frames below bring it to 2.02, so
    // the check does not hang on rounding at exactly two seconds.
    Frames(99);
    EXPECT_TRUE(manager.IsConnected());
    Frames(2);
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(relayClosings, 1);
    EXPECT_EQ(backendClosings, 0);
}

TEST_F(PeerRelay, PeerKeysReachTheMatchOnlyFromTheOtherSideAndInsideTheWindow) {
    StartRelay({.sendSides = false, .forward = false});
    struct Case {
        std::int32_t localId;
        InputKey key;
        bool added;
    };
    // The window runs from the oldest held frame, 100, to 60 frames past the last key frame: 700 +
    // 60 = 760. Both ends are accepted. The id must be that of the other side, so the last two
    // cases swap the result by swapping the local id.
    const Case cases[] = {
        {0, Key(0, 700), false},  // the local side's own id
        {0, Key(1, 99), false},   // older than the history holds
        {0, Key(1, 100), true},   // the oldest held frame
        {0, Key(1, 760), true},   // the lead limit
        {0, Key(1, 761), false},  // beyond it
        {0, Key(2, 300), false}, {0, Key(-1, 300), false}, {1, Key(0, 700), true}, {1, Key(1, 700), false},
    };
    FakeRelayMatchDriver driver;
    driver.lastKeyFrame = 700;
    driver.oldestHeldFrame = 100;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "local " << c.localId << ", key " << c.key.playerId << "@" << c.key.keyFrame);
        driver.playerId = c.localId;
        driver.added.clear();
        relay->SendTo(0, FrameOf(c.key));
        // A dropped key leaves no trace in the driver, so the marker is what tells a rejected key
        // from one that has not arrived yet.
        Sync(0);
        EXPECT_EQ(driver.added, c.added ? std::vector<InputKey>{c.key} : std::vector<InputKey>{});
    }

    // Without a history no key is taken.
    driver.lastKeyFrame = -1;
    driver.added.clear();
    relay->SendTo(0, FrameOf(Key(0, 0)));
    Sync(0);
    EXPECT_TRUE(driver.added.empty());

    // One warning line per second at most; the next one counts the rest.
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{
            "Relay message dropped: the input key of player 0 for frame 700 (not the other player's)."});
    // 50 frames are one second, after which the next drop may be reported again.
    Frames(50);
    // The local id is still 1 from the last case, so this key is the local side's own. The six
    // counted with it are the drops since the first warning: four more in the first seven cases,
    // the last case, and the key without a history.
    relay->SendTo(0, FrameOf(Key(1, 5)));
    Sync(0);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1],
              "Relay message dropped: the input key of player 1 for frame 5 (not the other player's). "
              "6 more dropped since the last report.");
}

TEST_F(PeerRelay, EndOfMatchEndsOnlyThePlayingRightHandPeer) {
    StartRelay({.sendSides = false, .forward = false});
    struct Case {
        std::int32_t localId;
        bool playing;
        bool ends;
    };
    // Side 0 ignores the message even while playing, and side 1 ignores it when not playing.
    const Case cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.localId << (c.playing ? ", playing" : ""));
        driver.playerId = c.localId;
        driver.playing = c.playing;
        driver.endMessages.clear();
        relay->SendTo(0, FrameOf(EndMatchMessage{}));
        Sync(0);
        EXPECT_EQ(driver.endMessages.size(), c.ends ? 1u : 0u);
    }
}

TEST_F(PeerRelay, BadFramesCloseTheChannel) {
    ExpectLoggedExceptions();
    StartRelay({.sendSides = false, .forward = false});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string reason;
    };
    // The length prefix is a signed 32-bit number, lowest byte first: four FF bytes read as -1,
    // and 00 00 00 40 as 0x40000000, which is 1073741824. The third frame has a valid length of 2,
    // and the second byte of its body, 9, is the type that gets rejected.
    const Case cases[] = {
        {"negative length",
         {0xFF, 0xFF, 0xFF, 0xFF},
         "Invalid frame: the announced body length -1 is negative."},
        {"oversized length",
         {0x00, 0x00, 0x00, 0x40},
         "Invalid frame: the announced body length 1073741824 exceeds the limit of 64 bytes."},
        {"unknown type", {2, 0, 0, 0, 1, 9}, "Invalid relay message: unknown message type 9."},
    };
    // Managers keep a pointer to their driver. Holding the drivers by unique_ptr keeps their
    // addresses fixed when the vector grows.
    std::vector<std::unique_ptr<FakeRelayMatchDriver>> drivers;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        drivers.push_back(std::make_unique<FakeRelayMatchDriver>());
        NetworkManager& manager = AddManager(*drivers.back());
        ConnectOpen(manager);
        const int closings = relayClosings;
        // Each case connects one fresh manager, so the case index is also the relay's index for
        // that client.
        relay->SendTo(i, c.bytes);
        ASSERT_TRUE(Pump([&] { return relayClosings > closings; }));
        EXPECT_TRUE(relay->WaitForClientGone(i));
        EXPECT_TRUE(log.Contains(LogLevel::Exception, c.reason));
    }
    EXPECT_EQ(backendClosings, 0);
}

TEST_F(PeerRelay, RelayCloseReachesTheMatchFollowersButNotTheDisconnectHandling) {
    StartRelay();
    // Stand-ins of the match driver and the match camera, which follow the
    // relay's close, and of the disconnect handling, which follows the
    // backend's.
    int driverStops = 0;
    int cameraStops = 0;
    auto driverFollower = GlobalEventDispatcher::Subscribe<OnRelayConnectionClosingEvent>(
        [&](const OnRelayConnectionClosingEvent&) { ++driverStops; });
    auto cameraFollower = GlobalEventDispatcher::Subscribe<OnRelayConnectionClosingEvent>(
        [&](const OnRelayConnectionClosingEvent&) { ++cameraStops; });

    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    relay->Disconnect(0);  // the relay server ends the connection
    ASSERT_TRUE(Pump([&] { return driverStops == 1; }));
    EXPECT_EQ(cameraStops, 1);

    ConnectOpen(manager);  // replaces the closed connection
    // The counters are checked straight after this call without a Pump, so Disconnect has to
    // publish the closing event before it returns.
    manager.Disconnect();  // the end of a relay match
    EXPECT_EQ(driverStops, 2);
    EXPECT_EQ(cameraStops, 2);
    EXPECT_EQ(backendClosings, 0);
    // The reconnect was the second client the relay saw, hence index 1.
    EXPECT_TRUE(relay->WaitForClientGone(1));
}

TEST_F(PeerRelay, SendsAreDroppedWhileTheChannelIsNotOpen) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    manager.SendInputMessage(Key(0, 1));
    manager.SendScheduleMatchStart();
    manager.SendEndMatch();
    manager.Disconnect();
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Channel is closed")) << "nothing to disconnect";

    ConnectOpen(manager);
    manager.Disconnect();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Channel is closed"));
    // The two lines are the opening and the closing. The sends and the Disconnect made before
    // connecting must have logged nothing at this level.
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
    manager.Disconnect();
    manager.SendEndMatch();
    Frames(50);  // no pings after a disconnect
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
    EXPECT_TRUE(relay->WaitForClientGone(0));
    EXPECT_EQ(relay->FrameCountFrom(0), 0u);
}

TEST_F(PeerRelay, SingleDevicePortEchoesToTheSender) {
    StartRelay();
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager, true);
    ASSERT_TRUE(Pump([&] { return sides.size() == 1; }));
    EXPECT_TRUE(sides[0]);

    // The mode sends the opponent's copy of a key; the own one comes back
    // with the local side's id and is dropped.
    manager.SendInputMessage(Key(0, 50));
    manager.SendInputMessage(Key(1, 50));
    manager.SendScheduleMatchStart();
    // The schedule message was sent last, so its return means that both keys have come back and
    // been judged.
    ASSERT_TRUE(Pump([&] { return startsScheduled == 1; }));
    EXPECT_EQ(driver.added, std::vector<InputKey>{Key(1, 50)});

    Frames(30);
    ASSERT_TRUE(Pump([&] { return manager.Latency() > 0.0f; })) << "own pings return through the echo";
}

TEST_F(PeerRelay, HostNameOptionPicksTheRegion) {
    StartRelay();
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    NetworkManager::EuropeHostName = "127.0.0.2";  // nothing listens there
    EXPECT_EQ(manager.HostName(), "127.0.0.1") << "made before the setting changed";

    // The static name is read again when the option is set: 0 picks the Europe name and 3, further
    // down, the Asia name.
    manager.SetHostNameOption(0);
    EXPECT_EQ(manager.HostName(), "127.0.0.2");
    manager.ConnectToMultiplayerServer();
    ASSERT_TRUE(Pump([&] { return log.Contains(LogLevel::Info, "Channel is open: False"); }));
    Frames(50);
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(openings, 0);

    manager.SetHostNameOption(3);
    EXPECT_EQ(manager.HostName(), "127.0.0.1");
    // A failed attempt must not keep the same manager from connecting later.
    ConnectOpen(manager);
}

TEST_F(PeerRelay, IsTheGameModesRelayWhileItLives) {
    StartRelay({.sendSides = false, .forward = false});
    FakeRelayMatchDriver driver, otherDriver;
    NetworkManager& manager = AddManager(driver);
    NetworkManager& other = AddManager(otherDriver);
    // A manager registers itself when it is made, but does not replace one that is already
    // registered.
    ASSERT_EQ(MatchServices::Current().Relay, static_cast<IPeerRelay*>(&manager)) << "the first one stays";

    IPeerRelay& relayOfTheModes = *MatchServices::Current().Relay;
    relayOfTheModes.ConnectMultiplayer();
    ASSERT_TRUE(Pump([&] { return manager.IsConnected(); }));
    ASSERT_TRUE(relay->WaitForClients(1));
    relayOfTheModes.SendInputKey(Key(0, 12));
    relayOfTheModes.SendStartSchedule();
    relayOfTheModes.SendEndOfMatch();
    // NextFrom discards what it skips, so these three reads follow the order of the sends above.
    EXPECT_EQ(NextFrom<InputKey>(0), Key(0, 12));
    EXPECT_TRUE(NextFrom<ScheduleStartMatchMessage>(0));
    EXPECT_EQ(NextFrom<EndMatchMessage>(0), EndMatchMessage{1});
    relayOfTheModes.Disconnect();
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_TRUE(relay->WaitForClientGone(0));

    Platform::Object::DestroyImmediate(manager.GetGameObject());
    // The slot is emptied, not passed on: the second manager still exists but does not take over.
    EXPECT_EQ(MatchServices::Current().Relay, nullptr);
    (void)other;
}

TEST_F(PeerRelay, ApplicationQuitClosesTheConnection) {
    StartRelay();
    FakeRelayMatchDriver driver;
    NetworkManager& manager = AddManager(driver);
    ConnectOpen(manager);
    GetEngine().Quit();
    // Checked without running another frame, so the connection must be dropped within Quit itself.
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_TRUE(relay->WaitForClientGone(0));
}

}  // namespace
