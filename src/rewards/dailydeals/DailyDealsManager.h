#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"
#include "zr_daily_deals.pb.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
class IChannel;
class ChannelCloseReason;
}  // namespace Orvex::Net
namespace Orvex::Qbx {
class IProductPropertyValueChange;
}

namespace Orvex::DailyDeals {

using ProductChanges = std::vector<std::shared_ptr<const Qbx::IProductPropertyValueChange>>;

struct DailyDealExchangeable {
    explicit DailyDealExchangeable(const zr_daily_deals::proto::DailyDealExchangeable& dealExchangeable);
    std::string ProductID;
    std::string ProductPropertyID;
    std::uint32_t ProductPropertyDelta = 0;
};

struct DailyDeal {
    explicit DailyDeal(const zr_daily_deals::proto::DailyDeal& deal);
    std::uint32_t Index = 0;
    DailyDealExchangeable Reward;
    DailyDealExchangeable Cost;
    bool WasClaimed = false;
};

// The current deals, by their index. Building them from an answer with an
// index repeated, or outside 1..N, is ArgumentOutOfRangeException.
class DailyDeals {
public:
    explicit DailyDeals(const zr_daily_deals::proto::GetDailyDealsResponse::Success& response);
    // Stores the deal under its index, adding or replacing.
    void UpdateDeal(const DailyDeal& dailyDeal);

    std::map<std::int32_t, DailyDeal> DailyDealsInfo;
    double EndTimestamp = 0;
};

// Turns daily-deals carriers (field 104) into typed answers. The carrier
// listener stays registered (permanent) for the life of this object; the
// message id is not used. Main thread; the events are safe to subscribe to
// from any thread.
class DailyDealsNetworkManager {
public:
    explicit DailyDealsNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);
    ~DailyDealsNetworkManager();
    DailyDealsNetworkManager(const DailyDealsNetworkManager&) = delete;
    DailyDealsNetworkManager& operator=(const DailyDealsNetworkManager&) = delete;

    // Parses the carrier's bytes; false (nothing changes) when they do not.
    [[nodiscard]] static bool IsValidServerResponse(const vorlink::user_proto::DailyDeals& messageReceived,
                                                    zr_daily_deals::proto::FromServer& serverResponse);
    // The listener's work for one carrier.
    void Receive(const vorlink::user_proto::DailyDeals& messageReceived);

    Platform::EventSource<const zr_daily_deals::proto::GetDailyDealsResponse&> GetDailyDealsResponse;
    Platform::EventSource<const zr_daily_deals::proto::ClaimDailyDealResponse&> ClaimDailyDealsResponse;

private:
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    std::shared_ptr<Net::MessagesListenerHandle> listener_;
    // A listener call queued to the main thread may run after this object
    // is gone: the listener reaches it through this token, weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class DailyDealsManager;

// Builds the deals of each successful get answer.
class GetDailyDealsHandler {
public:
    GetDailyDealsHandler(DailyDealsManager& manager, DailyDealsNetworkManager& networkManager);
    void Handle(const zr_daily_deals::proto::GetDailyDealsResponse& response);

    // (ok, the new deals or null).
    Platform::EventSource<bool, const std::shared_ptr<DailyDeals>&> OnGetDailyDealsRequest;

private:
    DailyDealsManager& manager_;
    Platform::Subscription subscription_;
};

// Follows claim answers and the claims in flight.
class ClaimDailyDealsHandler {
public:
    ClaimDailyDealsHandler(DailyDealsManager& manager, DailyDealsNetworkManager& networkManager,
                           GetDailyDealsHandler& getHandler);
    void Handle(const zr_daily_deals::proto::ClaimDailyDealResponse& response);
    void ResetClaimingStates();

    // (the deal after the answer, the wallet changes of a success or none).
    Platform::EventSource<const DailyDeal&, const std::optional<ProductChanges>&> ClaimDailyDealsResponse;
    // Element i: a claim of deal i + 1 in flight. Empty before the first
    // successful get; a game that sends a claim sets its element.
    std::vector<bool> claimingDeal;

private:
    DailyDealsManager& manager_;
    Platform::Subscription subscription_;
    Platform::Subscription getSubscription_;
};

// The receive-only daily-deals client. Abstract: the wallet half of a claim
// (ParseRewards) belongs to the embedding game's subclass. Answers that break
// the model's limits are logged and change nothing: a get answer with a
// repeated or out-of-range index keeps the held deals; a claim answer for an
// index outside the flags clears no flag; a claim answer before any deals
// are held changes no deal. Main thread only; the connection is shared.
class DailyDealsManager {
public:
    explicit DailyDealsManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);
    virtual ~DailyDealsManager();
    DailyDealsManager(const DailyDealsManager&) = delete;
    DailyDealsManager& operator=(const DailyDealsManager&) = delete;

    // Called for every claim answer whose case is success.
    [[nodiscard]] virtual ProductChanges ParseRewards(
        const zr_daily_deals::proto::ClaimDailyDealResponse& success) = 0;
    void OnChannelClose(Net::IChannel& channel, const std::shared_ptr<const Net::ChannelCloseReason>& reason);

    [[nodiscard]] const std::shared_ptr<DailyDeals>& CurrentDeals() const noexcept { return currentDeals; }
    [[nodiscard]] DailyDealsNetworkManager& NetworkManager() noexcept { return networkManager_; }
    [[nodiscard]] GetDailyDealsHandler& GetHandler() noexcept { return getDailyDealsHandler_; }
    [[nodiscard]] ClaimDailyDealsHandler& ClaimHandler() noexcept { return claimDailyDealsHandler_; }

private:
    friend class GetDailyDealsHandler;
    friend class ClaimDailyDealsHandler;

    DailyDealsNetworkManager networkManager_;
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    GetDailyDealsHandler getDailyDealsHandler_;
    ClaimDailyDealsHandler claimDailyDealsHandler_;
    std::shared_ptr<DailyDeals> currentDeals;
    Platform::Subscription channelClosed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Orvex::DailyDeals
