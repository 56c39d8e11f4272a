#pragma once

#include <chrono>
#include <cstdint>

namespace Orvex::Net {

// A message id: unsigned 64-bit, 0 meaning none. The backend connections
// carry it as the envelope's context id; the relay connection never has one.
using MessageId = std::uint64_t;

// A length of time in seconds, as listener time-outs are given.
using TimeSpan = std::chrono::duration<double>;

// Where a listener's callbacks run.
enum class ThreadCallbackMode : std::int32_t {
    // Queued to the main thread through the main-thread dispatcher (the next
    // frame when the message arrives on the read thread).
    MainThread = 0,
    // Called at once on the thread that publishes the message (the channel's
    // read thread for received messages).
    BackgroundThread = 1,
};

// Whether a listener survives NetworkComm::Close.
enum class CallbackLifetimeBehaviour : std::int32_t { RemoveOnCommClose = 0, Permanent = 1 };

// Why a listener handle was unregistered; passed to its OnUnregister callback.
enum class ReasonForUnregister : std::int32_t {
    ReceivedMessage = 0,  // a once-listener took its message
    UserCancelation = 1,  // MessagesListenerHandle::Unregister
    Timeout = 2,          // its time-out elapsed with no message received
    CommClosing = 3,      // NetworkComm::Close (by lifetime) or RemoveAllListeners
};

// Why an awaited listener ended without its message.
enum class ForcedCancelReason : std::int32_t {
    NetworkCommClosed = 0,
    UserCancelation = 1,
    TimeoutExpired = 2
};

// Connection-wide listener settings.
class CommSettings {
public:
    // The lifetime of listeners that do not override it (anonymous listeners
    // always follow it).
    CallbackLifetimeBehaviour DefaultCallbackLifetimeBehaviour = CallbackLifetimeBehaviour::RemoveOnCommClose;
    // How long a request (NetworkComm::SendRequestAsync) waits for its answer
    // on the engine's real-time clock; zero: without limit. A server that
    // keeps the connection alive (it pings) but never answers would hold the
    // request, and whatever awaits it, for good: when the time is up the
    // request ends with nothing and the connection is closed, so that the
    // owner's handling of a lost connection (a new connection, where the
    // request can be made again) takes over.
    TimeSpan RequestAnswerTimeout{0};
};

}  // namespace Orvex::Net
