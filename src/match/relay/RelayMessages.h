#pragma once

#include <cstdint>

// The messages two peers exchange through the relay server, besides the
// input key of the simulation (InputKey) and the relay's side flag (a bool:
// true, the local player plays on the left). Plain values; BinarySerializer
// gives their wire form.
namespace Corvalis::Match {

// A latency probe. The sender stamps it with its own clock and side; the
// peer returns it unchanged, so the sender measures the round trip.
struct PingMessage {
    // The sender's clock when it sent the ping: seconds since its application
    // started.
    float TimeStamp = 0.0f;
    // The sender's side: 0 left, 1 right.
    std::int32_t PlayerId = 0;

    friend bool operator==(const PingMessage&, const PingMessage&) = default;
};

// The left player's start schedule.
struct ScheduleStartMatchMessage {
    friend bool operator==(const ScheduleStartMatchMessage&, const ScheduleStartMatchMessage&) = default;
};

// The left player's match has ended. The receiver does not read the winner.
struct EndMatchMessage {
    // Always sent as 1.
    std::int32_t WinnerPlayerId = 1;

    friend bool operator==(const EndMatchMessage&, const EndMatchMessage&) = default;
};

}  // namespace Corvalis::Match
