/*
 * Runs the relay connection of a match. Connect builds a channel, registers the listeners and
 * starts OpenRoutine; once the channel is open, Update sends pings and ends a connection that has
 * gone silent. Received messages are first checked to belong to the current connection, then go to
 * the match driver, the event dispatcher or the latency tracker. The side flag has to arrive
 * before own pings and the silence check begin. Disconnect ends a connection that had opened but
 * keeps networkComm, while CloseConnection also stops an unfinished opening and releases it.
 */
#include "match/relay/NetworkManager.h"

#include <string>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "match/relay/BinarySerializer.h"
#include "match/relay/IRelayMatchDriver.h"
#include "match/relay/RelayEvents.h"
#include "net/comm/NetworkComm.h"
#include "net/transport/TcpChannel.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Match {

namespace {

namespace Events = Orvex::Corvalis::Events;
using Orvex::Core::GlobalEventDispatcher;
using Orvex::Net::ChannelState;
using Orvex::Net::Delegate;
using Orvex::Net::NetworkComm;
using NetObject = Orvex::Net::Object;

// The one clock for ping stamps, time-outs and log intervals. Its values mean something only on
// the device that took them.
[[nodiscard]] float Now() { return Platform::Time::RealtimeSinceStartup(); }

// The relay's connections carry no message ids and no TLS, and wait for the
// peer as long as it takes (the ping time-out ends a silent connection).
constexpr bool RelayUsesTls = false;
constexpr int NoReadTimeout = 0;

}  // namespace

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

void NetworkManager::Awake() {
    SceneBoundSingletonBehaviour::Awake();
    // A relay that is already installed stays in place.
    if (MatchServices::Current().Relay != nullptr) return;
    MatchServices::Install({.Relay = this});
}

void NetworkManager::SetSocketFactory(std::shared_ptr<Platform::Net::ISocketFactory> factory) {
    socketFactory = std::move(factory);
}

// Any option other than 0 selects the Asian host. The name is read in Connect, so a change takes
// effect with the next connection.
void NetworkManager::SetHostNameOption(int option) { hostName = option == 0 ? EuropeHostName : AsiaHostName; }

void NetworkManager::ConnectToMultiplayerServer() { Connect(MultiplayerPort); }

void NetworkManager::ConnectToSingleDeviceServer() { Connect(SingleDevicePort); }

void NetworkManager::Connect(int port) {
    // Both calls are needed: Disconnect resets the latency and connection state but does nothing
    // unless the channel had opened, and CloseConnection covers one that is still opening.
    Disconnect();
    CloseConnection();
    // Without this, OnSideReceived would drop the new connection's flag as a repeat.
    isSideKnown = false;
    auto channel = std::make_shared<Orvex::Net::TcpChannel>(
        hostName, port, std::make_shared<BinarySerializer>(), RelayUsesTls, NoReadTimeout, socketFactory);
    networkComm = NetworkComm::Create(std::move(channel));
    // Listeners are in place before the opening starts, so the first message already finds its
    // handler.
    RegisterListeners(networkComm);
    openRoutine = StartCoroutine(OpenRoutine(networkComm));
}

void NetworkManager::RegisterListeners(const std::shared_ptr<NetworkComm>& comm) {
    // Listener callbacks are queued to the main thread and may run after this
    // component or this connection is gone: each checks both first.
    const Platform::Handle<NetworkManager> self(this);
    // A shared pointer captured in a listener that comm itself holds would keep comm alive.
    const std::weak_ptr<NetworkComm> weakComm = comm;
    // Turns a member function into a guarded listener that passes the message on. The start
    // message is written out separately below because its handler takes no argument.
    auto forCurrent = [self, weakComm](auto handle) {
        return [self, weakComm, handle](const auto& message) {
            NetworkManager* manager = self.Get();
            const std::shared_ptr<NetworkComm> current = weakComm.lock();
            if (manager == nullptr || current == nullptr || !manager->IsCurrent(current.get())) return;
            (manager->*handle)(message);
        };
    };
    comm->AddMessageListener<InputKey>(
        Delegate<void(const InputKey&)>(forCurrent(&NetworkManager::OnInputKeyReceived)));
    comm->AddMessageListener<PingMessage>(
        Delegate<void(const PingMessage&)>(forCurrent(&NetworkManager::OnPingReceived)));
    comm->AddMessageListener<ScheduleStartMatchMessage>(
        Delegate<void(const ScheduleStartMatchMessage&)>([self, weakComm](const ScheduleStartMatchMessage&) {
            NetworkManager* manager = self.Get();
            const std::shared_ptr<NetworkComm> current = weakComm.lock();
            if (manager == nullptr || current == nullptr || !manager->IsCurrent(current.get())) return;
            manager->OnScheduleStartMatchReceived();
        }));
    comm->AddMessageListener<EndMatchMessage>(
        Delegate<void(const EndMatchMessage&)>(forCurrent(&NetworkManager::OnEndMatchReceived)));
    comm->AddMessageListener<bool>(Delegate<void(const bool&)>([self, weakComm](const bool& isLeftPlayer) {
        NetworkManager* manager = self.Get();
        const std::shared_ptr<NetworkComm> current = weakComm.lock();
        if (manager == nullptr || current == nullptr || !manager->IsCurrent(current.get())) return;
        manager->OnSideReceived(isLeftPlayer);
    }));
}

Platform::Enumerator NetworkManager::OpenRoutine(std::shared_ptr<NetworkComm> comm) {
    // State changes come on the thread that causes them (the read thread for
    // a close it finds); they are handled on the main thread, at once when
    // they happen there.
    const Platform::Handle<NetworkManager> self(this);
    const std::weak_ptr<NetworkComm> weakComm = comm;
    Platform::Task<bool> opening = comm->OpenChannelAsync([self, weakComm](ChannelState state) {
        Orvex::Core::MainThreadDispatcher::Invoke(
            [self, weakComm, state] {
                NetworkManager* manager = self.Get();
                const std::shared_ptr<NetworkComm> current = weakComm.lock();
                // There is no IsCurrent test here, unlike in the message listeners: a replaced
                // connection may still report its closing, and OnChannelStateChanged tests for the
                // current one where its own state is touched.
                if (manager != nullptr && current != nullptr) manager->OnChannelStateChanged(current, state);
            },
            true);
    });
    co_yield opening;
    const bool isOpen = opening.IsCompletedSuccessfully() && opening.GetResult();
    // Another Connect may have replaced the connection during the wait; pinging must not be
    // switched on for the old one.
    if (!IsCurrent(comm.get())) co_return;
    Platform::Log::Info(std::string("Channel is open: ") + (isOpen ? "True" : "False"));
    if (!isOpen) co_return;
    isPinging = true;
    nextPingTime = Now() + LatencyUpdateTime;
}

void NetworkManager::OnChannelStateChanged(const std::shared_ptr<NetworkComm>& comm, ChannelState state) {
    if (state == ChannelState::Closing) {
        // Never the backend's Network.OnConnectionClosingEvent: that one
        // starts the disconnect handling, and the relay closes at the end of
        // every relay match.
        GlobalEventDispatcher::Publish(OnRelayConnectionClosingEvent{});
        // A close of the channel's own (the relay or the network ended it)
        // ends the connection here, as Disconnect would, so that neither a
        // later Disconnect nor the time-out reports it again.
        if (IsCurrent(comm.get()) && isConnected) {
            ClearConnection();
            Platform::Log::Info("Channel is closed");
        }
    } else if (state == ChannelState::Open && IsCurrent(comm.get())) {
        GlobalEventDispatcher::Publish(Events::Network::OnConnectionOpenedEvent{});
        isConnected = true;
    }
}

bool NetworkManager::IsCurrent(const NetworkComm* comm) const noexcept {
    // Null is ruled out first, otherwise it would count as current whenever networkComm is empty.
    return comm != nullptr && comm == networkComm.get();
}

bool NetworkManager::IsChannelOpen() const {
    if (!networkComm) return false;
    const auto channel = networkComm->Channel();
    return channel && channel->IsOpen();
}

void NetworkManager::Update() {
    const float now = Now();
    if (isPinging && now >= nextPingTime) {
        // Until the relay has told each peer its side, both stamp side 0: a
        // ping sent then would read as the peer's own there and be timed
        // against that device's clock.
        if (isSideKnown && IsChannelOpen()) Send(PingMessage{now, LocalPlayerId()});
        // Adding the interval keeps a steady beat, and the next line avoids a burst after a stall.
        // With an interval of 1 and a ping due at 10, an update at 10.1 sets 11, but one at 12.5
        // sets 13.5. The schedule moves on even when no ping could be sent.
        nextPingTime += LatencyUpdateTime;
        if (nextPingTime <= now) nextPingTime = now + LatencyUpdateTime;
    }
    if (shouldCheckTimeout && now - lastPingReceivedTimeStamp > ConnectionTimout) Disconnect();
}

void NetworkManager::Disconnect() {
    if (!isConnected) return;
    // Cleared before Close because the Closing state may be handled inside that call; with
    // isConnected already false, OnChannelStateChanged does not clear and log a second time.
    ClearConnection();
    if (networkComm) networkComm->Close();
    Platform::Log::Info("Channel is closed");
}

// Leaves isSideKnown and networkComm alone; Connect resets the first and CloseConnection releases
// the second.
void NetworkManager::ClearConnection() {
    isConnected = false;
    shouldCheckTimeout = false;
    inputDelay = 0;
    latencyTracker.Reset();
    isPinging = false;
}

void NetworkManager::CloseConnection() {
    isPinging = false;
    shouldCheckTimeout = false;
    if (openRoutine.IsValid() && !openRoutine.IsDone()) StopCoroutine(openRoutine);
    openRoutine = {};
    if (!networkComm) return;
    // The move empties networkComm before Close, so a Closing state handled during the call no
    // longer counts as current. The local pointer keeps the object alive until the call is over.
    const std::shared_ptr<NetworkComm> comm = std::move(networkComm);
    comm->Close();
}

void NetworkManager::OnApplicationQuit() {
    Disconnect();
    CloseConnection();
}

void NetworkManager::OnDestroy() {
    // Set directly, so that CloseConnection does the closing and the steps and log line of
    // Disconnect are left out.
    isConnected = false;
    CloseConnection();
    MatchServices::Remove({.Relay = this});
}

void NetworkManager::SendInputMessage(const InputKey& inputKey) {
    // The key is copied into the message, so the caller's object need not outlive the call.
    if (IsChannelOpen()) networkComm->SendMessage(NetObject::Make(InputKey(inputKey)));
}

void NetworkManager::SendScheduleMatchStart() {
    if (IsChannelOpen()) networkComm->SendMessage(NetObject::Make(ScheduleStartMatchMessage{}));
}

void NetworkManager::SendEndMatch() {
    if (IsChannelOpen()) networkComm->SendMessage(NetObject::Make(EndMatchMessage{1}));
}

void NetworkManager::Send(const PingMessage& ping) {
    // Uses networkComm unchecked: callers must test IsChannelOpen first, as Update and
    // OnPingReceived do.
    networkComm->SendMessage(NetObject::Make(PingMessage(ping)));
}

// Without a driver the result is 0, the same as for the left side, so it does not show that the
// side is known; isSideKnown does.
std::int32_t NetworkManager::LocalPlayerId() const { return matchDriver ? matchDriver->PlayerId() : 0; }

void NetworkManager::OnSideReceived(bool isLeftPlayer) {
    if (isSideKnown) {
        LogDropped("a side flag after the first");
        return;
    }
    isSideKnown = true;
    // The silence check counts from here until an own ping returns. A stamp left from an earlier
    // connection could otherwise end this one at the next update.
    lastPingReceivedTimeStamp = Now();
    shouldCheckTimeout = true;
    GlobalEventDispatcher::Publish(Events::Match::OnPlayerSideReceivedEvent(isLeftPlayer));
}

void NetworkManager::OnInputKeyReceived(const InputKey& inputKey) {
    const std::string what = "the input key of player " + std::to_string(inputKey.playerId) + " for frame " +
                             std::to_string(inputKey.keyFrame);
    if (matchDriver == nullptr) {
        LogDropped(what + " (no match)");
        return;
    }
    if (inputKey.playerId != ::Player::Other(matchDriver->PlayerId())) {
        LogDropped(what + " (not the other player's)");
        return;
    }
    // Held in 64 bits so that adding the lead limit below cannot overflow for a very large frame
    // number.
    const std::int64_t lastKeyFrame = matchDriver->LastKeyFrame();
    // The negative test stands first because OldestHeldFrame means nothing without a history. With
    // frames 40 to 100 held, keys from 40 up to 100 plus the lead limit pass, both ends included.
    if (lastKeyFrame < 0 || inputKey.keyFrame < matchDriver->OldestHeldFrame() ||
        inputKey.keyFrame > lastKeyFrame + MaxInputLeadFrames) {
        LogDropped(what + " (outside the frames of the match)");
        return;
    }
    matchDriver->AddInput(inputKey);
}

void NetworkManager::OnPingReceived(const PingMessage& ping) {
    if (ping.PlayerId != 0 && ping.PlayerId != 1) {
        LogDropped("a ping of side " + std::to_string(ping.PlayerId));
        return;
    }
    const float now = Now();
    // No own ping goes out before the side is known, so every ping received
    // until then is the peer's, whatever side it carries.
    if (!isSideKnown || ping.PlayerId != LocalPlayerId()) {
        // A period starts with the first peer ping after the previous one has run out, not on a
        // fixed grid. The count caps the replies, so a flood of pings is not answered one for one.
        if (now >= echoPeriodStart + LatencyUpdateTime) {
            echoPeriodStart = now;
            echoesInPeriod = 0;
        }
        if (echoesInPeriod >= MaxPingEchoesPerPeriod) {
            LogDropped("a peer's ping over the echo limit");
            return;
        }
        ++echoesInPeriod;
        // Sent back unchanged, with the peer's stamp and side, so that the peer recognises it as
        // its own and measures it against its own clock.
        if (IsChannelOpen()) Send(ping);
        return;
    }
    // A later stamp would give a negative round trip and pull the average down; an equal one is
    // accepted as 0.
    if (ping.TimeStamp > now) {
        LogDropped("an own ping stamped later than now");
        return;
    }
    // Keeps the sending time, not the arrival: a ping sent at 10 and back at 10.3 stores 10, so
    // the time-out counts from 10.
    lastPingReceivedTimeStamp = ping.TimeStamp;
    latencyTracker.AddRoundTrip(now - ping.TimeStamp);
    // Based on the average, so a single slow ping shifts the delay by only a fifth of its
    // difference.
    inputDelay =
        LatencyTracker::ComputeInputDelay(latencyTracker.AverageLatency(), Platform::Time::FixedDeltaTime());
}

void NetworkManager::OnScheduleStartMatchReceived() {
    GlobalEventDispatcher::Publish(Events::Match::OnMatchStartScheduled{});
}

void NetworkManager::OnEndMatchReceived(const EndMatchMessage& message) {
    if (matchDriver == nullptr || matchDriver->PlayerId() != 1 || !matchDriver->IsPlaying()) {
        LogDropped("an end-of-match message (not the playing right-hand peer)");
        return;
    }
    matchDriver->ReceivedEndMatchMessage(message);
}

void NetworkManager::LogDropped(const std::string& text) {
    const float now = Now();
    // The flag lets the very first drop be logged whatever the clock shows. If three more follow
    // within the interval they are only counted, and the next drop after it is logged with "3 more
    // dropped".
    if (hasLoggedDrop && now - lastDropLogTime < DroppedMessageLogInterval) {
        ++dropsSinceLastLog;
        return;
    }
    std::string line = "Relay message dropped: " + text + ".";
    if (dropsSinceLastLog > 0)
        line += " " + std::to_string(dropsSinceLastLog) + " more dropped since the last report.";
    Platform::Log::Warning(line);
    hasLoggedDrop = true;
    lastDropLogTime = now;
    dropsSinceLastLog = 0;
}

}  // namespace Corvalis::Match
