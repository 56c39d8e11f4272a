#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/TestBackend.h"
#include "support/TestBackendWallet.h"

namespace CorvaTest {

// The timed events of the loopback backend: rewards a player activates once,
// after which the event rests for its cooldown.
//
// - Listing: success with every configured event (in id order) and the
//   whole seconds until its next activation (0 when ready); failure
//   NO_EVENTS when none is configured.
// - Activation: an unknown id fails NOT_FOUND; a resting one fails
//   NOT_AVAILABLE with the seconds left; a ready one starts resting for its
//   cooldown and succeeds with the cooldown and, when the backend has a
//   wallet and the connection a user, the wallet update of the event's
//   reward as the wallet bytes (else RewardBytes).
//
// Activations are kept per connection's user (per connection without one).
// Requests are recorded as received. Handlers run on the backend's
// connection threads; every member is safe from any thread.
class TestBackendTimedEvents {
public:
    struct Event {
        std::uint32_t CooldownSeconds = 3600;
        TestBackendWallet::Key RewardValue{"coin", "amount"};
        std::int64_t RewardAmount = 100;
        // The wallet bytes of a success when no wallet serves the user.
        std::string RewardBytes = "timed-event-wallet-bytes";
        // Seconds the event still rests before its first activation.
        std::uint32_t InitialRestSeconds = 0;
    };

    // `wallet` (borrowed, may be null) pays the rewards of the users it knows.
    explicit TestBackendTimedEvents(std::map<std::string, Event> events, TestBackendWallet* wallet = nullptr);

    void Serve(TestBackend& backend);

    [[nodiscard]] std::size_t ListRequestCount() const;
    [[nodiscard]] std::vector<vorlink::user_proto::ActivateTimedEventRequest> ActivateRequests() const;

    // The server clock's Unix seconds now.
    [[nodiscard]] static std::int64_t ServerNow();

private:
    [[nodiscard]] vorlink::user_proto::GetTimedEventsResponse AnswerList(int connectionIndex);
    [[nodiscard]] vorlink::user_proto::ActivateTimedEventResponse AnswerActivate(
        const vorlink::user_proto::ActivateTimedEventRequest& request, int connectionIndex);
    // The key activations are kept under; the caller holds mutex_.
    [[nodiscard]] std::string OwnerOf(int connectionIndex) const;
    [[nodiscard]] std::uint32_t SecondsLeftLocked(const std::string& owner, const std::string& eventId,
                                                  const Event& event) const;

    TestBackendWallet* const wallet_;
    mutable std::mutex mutex_;  // guards everything below
    std::map<std::string, Event> events_;
    // Next activation (server Unix seconds) by owner, then event id.
    std::map<std::string, std::map<std::string, std::int64_t>> nextActivations_;
    // The initial rest of each event, for every owner: server Unix seconds.
    std::map<std::string, std::int64_t> globalRest_;
    std::size_t listRequests_ = 0;
    std::vector<vorlink::user_proto::ActivateTimedEventRequest> activateRequests_;
};

}  // namespace CorvaTest
