#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "match/driver/MatchSeams.h"
#include "match/relay/LatencyTracker.h"
#include "match/relay/RelayMessages.h"
#include "match/relay/SceneMatchDriver.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "services/SceneBoundSingletonBehaviour.h"

class InputKey;

namespace Orvex::Net {
class NetworkComm;
enum class ChannelState : std::int32_t;
}  // namespace Orvex::Net
namespace Platform::Net {
class ISocketFactory;
}

namespace Corvalis::Match {

// The match scene's connection to the relay server of matches between two
// people: plain TCP (the relay speaks nothing else), frames of
// BinarySerializer. The relay tells each peer its side and passes every
// other message to the other peer (or, on the single-device port, back to
// the sender).
//
// Lifecycle: disconnected -> connecting (channel opening) -> open (the ping
// period runs, every LatencyUpdateTime from LatencyUpdateTime after the
// opening) -> side known (own pings go out, the time-out is watched) ->
// disconnected by Disconnect (the game mode's exit), a time-out, the channel
// closing by itself, or a new connection. Every close of the channel
// publishes OnRelayConnectionClosingEvent (never the backend's closing
// event). A channel that closes by itself ends the connection at that close
// as Disconnect does (not connected, measurements 0, no pings or time-out,
// "Channel is closed" logged), so a later Disconnect or time-out reports
// nothing more.
//
// Received messages, each checked first (the peer is outside this system and
// unauthenticated; anything dropped is logged, at most one line per
// DroppedMessageLogInterval):
// - side flag: the first per connection starts the time-out from now and
//   publishes Match.OnPlayerSideReceivedEvent; later ones are ignored.
// - InputKey: added to the match only when it carries the other player's id
//   (Player.Other of the driver's PlayerId) and a frame from the history's
//   oldest held frame to LastKeyFrame + MaxInputLeadFrames.
// - PingMessage: before the side is known, or with the other side's id, the
//   peer's: sent back unchanged (at most MaxPingEchoesPerPeriod per
//   LatencyUpdateTime). Until the relay has told it, each peer reads its side
//   as 0, so no own ping is sent before then and none received then is
//   timed. Once the side is known, a ping with the local id is an own ping
//   returned: the latency, the average and InputDelay are updated and the
//   time-out restarts from its send time. An own ping stamped later than
//   now, or a ping with neither side's id, is dropped.
// - ScheduleStartMatchMessage: publishes Match.OnMatchStartScheduled.
// - EndMatchMessage: ends the match only on the right-hand peer (PlayerId 1)
//   while it is playing.
//
// Threads: everything on the main thread. The channel reads on its own
// thread; its messages and state changes are handed to the main thread
// before they touch anything here. The ping period and the time-out run on
// the engine's real-time clock, checked once per frame in Update.
//
// It is the game modes' IPeerRelay: while it lives it is the relay of
// MatchServices unless another one was installed first.
class NetworkManager final : public Services::SceneBoundSingletonBehaviour<NetworkManager>,
                             public IPeerRelay {
public:
    static constexpr float LatencyUpdateTime = 0.5f;  // seconds between own pings
    static constexpr int SingleDevicePort = 40321;
    static constexpr int MultiplayerPort = 51939;
    static constexpr float ConnectionTimout = 2.0f;  // seconds since the last returned ping was sent
    // How far ahead of the newest simulated frame a peer's key may be.
    static constexpr std::int32_t MaxInputLeadFrames = 60;
    static constexpr int MaxPingEchoesPerPeriod = 4;
    static constexpr float DroppedMessageLogInterval = 1.0f;  // seconds

    // The relay endpoints of the two regions, process-wide settings of the
    // deployment; the defaults name no reachable host.
    static inline std::string EuropeHostName = "relay-eu.corva.invalid";
    static inline std::string AsiaHostName = "relay-asia.corva.invalid";

    NetworkManager();
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Connect to hostName on MultiplayerPort or SingleDevicePort. An existing
    // connection is closed first (Disconnect) and replaced.
    void ConnectToMultiplayerServer();
    void ConnectToSingleDeviceServer();
    // When connected: the measurements back to 0, no more pings or
    // time-out, the connection closed, "Channel is closed" logged. Nothing
    // otherwise.
    void Disconnect() override;
    // Each sends its message while the channel is open and does nothing
    // otherwise. SendEndMatch always sends WinnerPlayerId 1.
    void SendInputMessage(const InputKey& inputKey);
    void SendScheduleMatchStart();
    void SendEndMatch();
    // 0: EuropeHostName; any other value: AsiaHostName. For the next
    // connection.
    void SetHostNameOption(int option);

    // IPeerRelay
    void ConnectMultiplayer() override { ConnectToMultiplayerServer(); }
    void ConnectSingleDevice() override { ConnectToSingleDeviceServer(); }
    void SendInputKey(const InputKey& key) override { SendInputMessage(key); }
    void SendStartSchedule() override { SendScheduleMatchStart(); }
    void SendEndOfMatch() override { SendEndMatch(); }

    [[nodiscard]] const std::string& HostName() const noexcept { return hostName; }
    [[nodiscard]] bool IsConnected() const noexcept { return isConnected; }
    [[nodiscard]] float Latency() const noexcept { return latencyTracker.Latency(); }
    [[nodiscard]] float AverageLatency() const noexcept { return latencyTracker.AverageLatency(); }
    // Computed and exposed; nothing in the match reads it.
    [[nodiscard]] std::int32_t InputDelay() const noexcept { return inputDelay; }

    // The match driver whose side, history and end the relay reads and
    // feeds: the match scene's driver (SceneMatchDriver) unless replaced;
    // null: none (peer keys and end messages are dropped, own pings carry
    // side 0). Borrowed: the caller keeps it alive until it replaces it.
    void SetMatchDriver(IRelayMatchDriver* driver) noexcept { matchDriver = driver; }
    // The factory of the relay sockets for the next connection; null: the
    // process-wide POSIX factory.
    void SetSocketFactory(std::shared_ptr<Platform::Net::ISocketFactory> factory);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Connect(int port);
    // Closes and forgets the connection without the Disconnect bookkeeping.
    void CloseConnection();
    // The Disconnect bookkeeping: not connected, the measurements back to 0,
    // no more pings or time-out.
    void ClearConnection();
    void RegisterListeners(const std::shared_ptr<Orvex::Net::NetworkComm>& comm);
    [[nodiscard]] Platform::Enumerator OpenRoutine(std::shared_ptr<Orvex::Net::NetworkComm> comm);
    void OnChannelStateChanged(const std::shared_ptr<Orvex::Net::NetworkComm>& comm,
                               Orvex::Net::ChannelState state);
    [[nodiscard]] bool IsCurrent(const Orvex::Net::NetworkComm* comm) const noexcept;
    [[nodiscard]] bool IsChannelOpen() const;
    void Send(const PingMessage& ping);

    void OnSideReceived(bool isLeftPlayer);
    void OnInputKeyReceived(const InputKey& inputKey);
    void OnPingReceived(const PingMessage& ping);
    void OnScheduleStartMatchReceived();
    void OnEndMatchReceived(const EndMatchMessage& message);
    void LogDropped(const std::string& text);
    [[nodiscard]] std::int32_t LocalPlayerId() const;

    std::string hostName = EuropeHostName;
    std::shared_ptr<Platform::Net::ISocketFactory> socketFactory;
    SceneMatchDriver sceneMatchDriver;
    IRelayMatchDriver* matchDriver = &sceneMatchDriver;

    std::shared_ptr<Orvex::Net::NetworkComm> networkComm;
    Platform::Coroutine openRoutine;
    bool isConnected = false;
    bool shouldCheckTimeout = false;
    bool isSideKnown = false;
    float lastPingReceivedTimeStamp = 0.0f;
    std::int32_t inputDelay = 0;
    LatencyTracker latencyTracker;

    bool isPinging = false;
    float nextPingTime = 0.0f;
    float echoPeriodStart = 0.0f;
    int echoesInPeriod = 0;

    bool hasLoggedDrop = false;
    float lastDropLogTime = 0.0f;
    int dropsSinceLastLog = 0;
};

}  // namespace Corvalis::Match
