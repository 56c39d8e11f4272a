/*
 * Answers requests to list and activate timed events for tests. An event's wait combines a rest
 * shared by all clients, fixed at construction, with a cooldown per owner that starts at each
 * successful activation. The owner is the wallet's user when one is known, otherwise the
 * connection. Rewards go through the wallet if it can apply them, and fall back to the event's
 * fixed bytes. mutex_ guards the counters, recorded requests and cooldowns.
 */
#include "support/TestBackendTimedEvents.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace CorvaTest {

namespace user = vorlink::user_proto;

// The loop reads the member events_, because the parameter has been moved from by then. The wallet
// may be null; otherwise it must outlive its use here.
TestBackendTimedEvents::TestBackendTimedEvents(std::map<std::string, Event> events, TestBackendWallet* wallet)
    : wallet_(wallet), events_(std::move(events)) {
    const std::int64_t now = ServerNow();
    for (const auto& [id, event] : events_) globalRest_[id] = now + event.InitialRestSeconds;
}

std::int64_t TestBackendTimedEvents::ServerNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The handlers capture this, so the object must stay alive while the backend can call them.
void TestBackendTimedEvents::Serve(TestBackend& backend) {
    backend.On<user::GetTimedEventsRequest>(
        [this](const user::GetTimedEventsRequest&, BackendExchange& exchange) {
            exchange.Reply(AnswerList(exchange.Connection().Index()));
        });
    backend.On<user::ActivateTimedEventRequest>(
        [this](const user::ActivateTimedEventRequest& request, BackendExchange& exchange) {
            exchange.Reply(AnswerActivate(request, exchange.Connection().Index()));
        });
}

std::size_t TestBackendTimedEvents::ListRequestCount() const {
    std::lock_guard lock(mutex_);
    return listRequests_;
}

// Includes refused activations, as requests are recorded before they are checked.
std::vector<user::ActivateTimedEventRequest> TestBackendTimedEvents::ActivateRequests() const {
    std::lock_guard lock(mutex_);
    return activateRequests_;
}

// A user keeps the same cooldowns on any connection the wallet assigns to them. The prefixes keep
// a user id such as 3 apart from connection 3.
std::string TestBackendTimedEvents::OwnerOf(int connectionIndex) const {
    if (wallet_ != nullptr) {
        if (std::optional<std::string> userId = wallet_->UserOf(connectionIndex)) return "user:" + *userId;
    }
    return "connection:" + std::to_string(connectionIndex);
}

// The caller must hold mutex_. The later of the two times wins, and the past counts as 0: at 1000,
// a shared rest until 1010 and an own cooldown until 1060 give 60.
std::uint32_t TestBackendTimedEvents::SecondsLeftLocked(const std::string& owner, const std::string& eventId,
                                                        const Event&) const {
    std::int64_t next = 0;
    if (auto rest = globalRest_.find(eventId); rest != globalRest_.end()) next = rest->second;
    if (auto activations = nextActivations_.find(owner); activations != nextActivations_.end()) {
        if (auto own = activations->second.find(eventId); own != activations->second.end())
            next = std::max(next, own->second);
    }
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, next - ServerNow()));
}

user::GetTimedEventsResponse TestBackendTimedEvents::AnswerList(int connectionIndex) {
    std::lock_guard lock(mutex_);
    ++listRequests_;
    user::GetTimedEventsResponse answer;
    // An empty event set is a failure, not an empty success, yet the request is still counted.
    if (events_.empty()) {
        answer.mutable_failure()->set_reason(user::GetTimedEventsResponse::Failure::NO_EVENTS);
        return answer;
    }
    const std::string owner = OwnerOf(connectionIndex);
    auto* success = answer.mutable_success();
    for (const auto& [id, event] : events_) {
        user::TimedEvent* listed = success->add_timed_events();
        listed->set_event_id(id);
        listed->set_seconds_to_next_activation(SecondsLeftLocked(owner, id, event));
    }
    return answer;
}

user::ActivateTimedEventResponse TestBackendTimedEvents::AnswerActivate(
    const user::ActivateTimedEventRequest& request, int connectionIndex) {
    std::lock_guard lock(mutex_);
    activateRequests_.push_back(request);
    user::ActivateTimedEventResponse answer;
    answer.set_event_id(request.event_id());
    auto found = events_.find(request.event_id());
    if (found == events_.end()) {
        answer.mutable_failure()->set_reason(user::ActivateTimedEventResponse::Failure::NOT_FOUND);
        return answer;
    }
    const Event& event = found->second;
    const std::string owner = OwnerOf(connectionIndex);
    // An early attempt reports the remaining wait and returns before the cooldown is written, so
    // retrying does not prolong it.
    if (const std::uint32_t left = SecondsLeftLocked(owner, found->first, event); left > 0) {
        answer.set_seconds_to_next_activation(left);
        answer.mutable_failure()->set_reason(user::ActivateTimedEventResponse::Failure::NOT_AVAILABLE);
        return answer;
    }
    // The cooldown starts whether or not the wallet applies the reward.
    nextActivations_[owner][found->first] = ServerNow() + event.CooldownSeconds;
    answer.set_seconds_to_next_activation(event.CooldownSeconds);
    // These bytes are sent when there is no wallet, no user for the connection, or no update from
    // ApplyChange.
    std::string walletBytes = event.RewardBytes;
    if (wallet_ != nullptr) {
        if (const std::optional<std::string> userId = wallet_->UserOf(connectionIndex)) {
            if (auto update = wallet_->ApplyChange(*userId, event.RewardValue, event.RewardAmount))
                walletBytes = update->SerializeAsString();
        }
    }
    answer.mutable_success()->set_qbx_opaque_data(walletBytes);
    return answer;
}

}  // namespace CorvaTest
