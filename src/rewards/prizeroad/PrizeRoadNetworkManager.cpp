/*
 * Packs prize-road requests as opaque bytes into a user-protocol carrier, sends them over the
 * shared connection and unpacks the reply. Both public requests fill one case of FromClient, go
 * through Send and pick their own case out of the parsed FromServer. The reset scheduler further
 * down is independent of this: it runs one cancellable wait and calls back at its end. Both
 * classes guard their callbacks with a weak pointer, since a callback may run after its owner is
 * gone.
 */
#include "rewards/prizeroad/PrizeRoadNetworkManager.h"

#include <limits>
#include <utility>

#include "core/runtime/FixedStepTimer.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"

namespace Orvex::PrizeRoad {

namespace user = vorlink::user_proto;
namespace proto = zr_prize_road::proto;

PrizeRoadNetworkManager::PrizeRoadNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : vorlinkComm_(std::move(vorlinkComm)) {
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
    // alive_ gets its value from its member initializer before this body runs, so the weak copy
    // taken here refers to a live token.
    sessionListener_ =
        vorlinkComm_
            ->CreateMessageListener<user::CreateSessionResponse>(
                [this, alive = std::weak_ptr<int>(alive_)](const user::CreateSessionResponse&) {
                    // Has to come before any use of this, which dangles once the token has
                    // expired.
                    if (alive.expired()) return;
                    // The loop runs over a copy, so a callback may add to or clear OnCreateSession
                    // without invalidating it; such changes count from the next session response.
                    const auto callbacks = OnCreateSession;
                    for (const auto& callback : callbacks) {
                        // Calling an empty std::function would throw and cut off the callbacks
                        // after it.
                        if (callback) callback();
                    }
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

PrizeRoadNetworkManager::~PrizeRoadNetworkManager() {
    // The registration is permanent, so it has to be ended here; a call already queued is stopped
    // by the expired token.
    if (sessionListener_) sessionListener_->Unregister();
}

user::PrizeRoad PrizeRoadNetworkManager::WrapClientRequest(const std::string& byteStringRequest) {
    user::PrizeRoad carrier;
    carrier.set_prize_road_opaque_data(byteStringRequest);
    return carrier;
}

proto::FromServer PrizeRoadNetworkManager::Parse(const std::string& bytes) {
    proto::FromServer message;
    // ParseFromArray takes an int length, so a size above the int maximum is refused before the
    // cast could change it.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw PrizeRoadParseException("Prize-road bytes do not hold a FromServer (" +
                                      std::to_string(bytes.size()) + " bytes).");
    }
    return message;
}

bool PrizeRoadNetworkManager::IsValidServerResponse(const user::PrizeRoad* messageReceived,
                                                    proto::FromServer& serverResponse) {
    if (messageReceived == nullptr) return false;
    // If Parse throws, the assignment does not happen and serverResponse keeps its earlier value.
    serverResponse = Parse(messageReceived->prize_road_opaque_data());
    return true;
}

// Code after the wait uses locals and static functions but no members, and the two callers below
// do the same. Keep it so: this object may be destroyed while a request is waiting.
Platform::Task<std::optional<proto::FromServer>> PrizeRoadNetworkManager::Send(proto::FromClient request) {
    Platform::Task<std::shared_ptr<const user::PrizeRoad>> sent =
        vorlinkComm_->SendRequestAsync<user::PrizeRoad>(
            Net::Object::Make(WrapClientRequest(request.SerializeAsString())));
    std::shared_ptr<const user::PrizeRoad> reply = co_await sent;
    proto::FromServer response;
    if (!IsValidServerResponse(reply.get(), response)) co_return std::nullopt;
    co_return response;
}

Platform::Task<std::optional<proto::GetPrizeRoadResponse>> PrizeRoadNetworkManager::SendGetPrizeRoadRequest(
    std::string prizeRoadId) {
    proto::FromClient request;
    request.mutable_get_prize_road_request()->set_prize_road_id(std::move(prizeRoadId));
    Platform::Task<std::optional<proto::FromServer>> sent = Send(std::move(request));
    std::optional<proto::FromServer> response = co_await sent;
    // An answer of another case counts as none. A get response without a success is still
    // returned, and the manager checks for that.
    if (!response || !response->has_get_prize_road_response()) co_return std::nullopt;
    co_return response->get_prize_road_response();
}

Platform::Task<std::optional<proto::ClaimPrizeResponse>> PrizeRoadNetworkManager::SendClaimPrizeRequest(
    std::string prizeRoadId, std::uint32_t tierId) {
    proto::FromClient request;
    auto* claim = request.mutable_claim_prize_request();
    claim->set_prize_road_id(std::move(prizeRoadId));
    claim->set_tier(tierId);
    // The type is fixed here, so a caller chooses the road and the tier but not the kind of claim.
    claim->set_type(proto::ClaimPrizeRequest::FREE);
    Platform::Task<std::optional<proto::FromServer>> sent = Send(std::move(request));
    std::optional<proto::FromServer> response = co_await sent;
    if (!response || !response->has_claim_prize_response()) co_return std::nullopt;
    co_return response->claim_prize_response();
}

// ---- PrizeRoadResetScheduler ---------------------------------------------------

PrizeRoadResetScheduler::PrizeRoadResetScheduler(std::function<void()> slotTimerFinished)
    : shared_(std::make_shared<Shared>(Shared{std::move(slotTimerFinished)})) {}

PrizeRoadResetScheduler::~PrizeRoadResetScheduler() {
    // Cancels the source directly, since Cancel() would also create a new one that nobody needs.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
}

// The old source stays cancelled for the wait that holds its token, while the fresh one is there
// for Schedule to take.
void PrizeRoadResetScheduler::Cancel() {
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_ = std::make_shared<Platform::CancellationTokenSource>();
}

Platform::Task<void> PrizeRoadResetScheduler::Schedule(double timeLeftInSeconds) {
    Cancel();
    // The callback keeps its own reference to this wait's source, to tell whether the member still
    // belongs to this wait or a later Schedule has replaced it.
    std::shared_ptr<Platform::CancellationTokenSource> source = cancellationTokenSource_;
    std::weak_ptr<Shared> weak = shared_;
    return Framework::Routines::WaitUnscaledAtFixedStep(timeLeftInSeconds, source->Token(),
                                                        [this, weak, source] {
                                                            // shared_ goes away with the scheduler, so a failed
                                                            // lock means that this must not be touched. A
                                                            // successful lock keeps the function alive while it
                                                            // runs, even if it destroys the scheduler.
                                                            std::shared_ptr<Shared> shared = weak.lock();
                                                            if (!shared) return;
                                                            // The source is dropped first, so that the
                                                            // callback may schedule again.
                                                            if (cancellationTokenSource_ == source)
                                                                cancellationTokenSource_.reset();
                                                            if (shared->slotTimerFinished)
                                                                shared->slotTimerFinished();
                                                        });
}

}  // namespace Orvex::PrizeRoad
