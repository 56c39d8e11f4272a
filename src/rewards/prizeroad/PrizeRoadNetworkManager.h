#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support~/zr_prize_road_protocol/src/zr_prize_road.pb.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net

namespace Orvex::PrizeRoad {

// Bytes that are not a prize-road server message.
class PrizeRoadParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The prize-road requests over the backend connection: a prize-road
// FromClient carried as the prize_road_opaque_data of a
// Vorlink.UserProto.PrizeRoad (field 105 of the envelope). A request
// completes with the first prize-road carrier after the send, whatever it
// answers, parsed: the case of the request's kind, or none (another case, no
// answer: send failed, no session, connection closed). Bytes that do not
// parse fault the task with PrizeRoadParseException. No time-out, no retry.
//
// Session responses raise OnCreateSession (a permanent listener, removed
// with this object). Main thread only; the connection is shared.
class PrizeRoadNetworkManager {
public:
    explicit PrizeRoadNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);
    ~PrizeRoadNetworkManager();
    PrizeRoadNetworkManager(const PrizeRoadNetworkManager&) = delete;
    PrizeRoadNetworkManager& operator=(const PrizeRoadNetworkManager&) = delete;

    [[nodiscard]] Platform::Task<std::optional<zr_prize_road::proto::GetPrizeRoadResponse>>
    SendGetPrizeRoadRequest(std::string prizeRoadId);
    [[nodiscard]] Platform::Task<std::optional<zr_prize_road::proto::ClaimPrizeResponse>>
    SendClaimPrizeRequest(std::string prizeRoadId, std::uint32_t tierId);

    [[nodiscard]] static vorlink::user_proto::PrizeRoad WrapClientRequest(
        const std::string& byteStringRequest);
    // False for no carrier; otherwise parses its bytes into serverResponse
    // (PrizeRoadParseException when they do not parse) and gives true.
    [[nodiscard]] static bool IsValidServerResponse(const vorlink::user_proto::PrizeRoad* messageReceived,
                                                    zr_prize_road::proto::FromServer& serverResponse);
    [[nodiscard]] static zr_prize_road::proto::FromServer Parse(const std::string& bytes);

    std::vector<std::function<void()>> OnCreateSession;

    [[nodiscard]] Net::VorlinkComm& Comm() const noexcept { return *vorlinkComm_; }

private:
    [[nodiscard]] Platform::Task<std::optional<zr_prize_road::proto::FromServer>> Send(
        zr_prize_road::proto::FromClient request);

    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    std::shared_ptr<Net::MessagesListenerHandle> sessionListener_;
    // A listener call queued to the main thread may run after this object
    // is gone: the listener reaches it through this token, weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The pending reset of the road: one wait at a time on the unscaled clock,
// ending at the fixed-step stage of a later frame; a new Schedule replaces
// the pending one. Destroying the scheduler cancels the wait. Main thread.
class PrizeRoadResetScheduler {
public:
    explicit PrizeRoadResetScheduler(std::function<void()> slotTimerFinished);
    ~PrizeRoadResetScheduler();
    PrizeRoadResetScheduler(const PrizeRoadResetScheduler&) = delete;
    PrizeRoadResetScheduler& operator=(const PrizeRoadResetScheduler&) = delete;

    Platform::Task<void> Schedule(double timeLeftInSeconds);
    void Cancel();
    [[nodiscard]] bool IsPending() const noexcept { return static_cast<bool>(cancellationTokenSource_); }

private:
    struct Shared {
        std::function<void()> slotTimerFinished;
    };
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Platform::CancellationTokenSource> cancellationTokenSource_;
};

}  // namespace Orvex::PrizeRoad
