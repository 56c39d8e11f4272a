/*
 * Decodes daily-deals carriers and keeps the current deals and the claim flags in step with them.
 * The network manager parses a carrier and raises one of two typed events; the get handler
 * replaces the whole deal set, and the claim handler updates a single deal in it. The claim
 * handler also follows the get handler's event, so that its flags match the number of deals. Both
 * handlers write to the manager's currentDeals before raising their own events, so subscribers see
 * the new state. A channel close clears the flags but keeps the deals.
 */
#include "rewards/dailydeals/DailyDealsManager.h"

#include <limits>
#include <string>
#include <utility>

#include "core/runtime/MainThreadDispatcher.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::DailyDeals {

namespace user = vorlink::user_proto;
namespace proto = zr_daily_deals::proto;

DailyDealExchangeable::DailyDealExchangeable(const proto::DailyDealExchangeable& dealExchangeable)
    : ProductID(dealExchangeable.product_id()),
      ProductPropertyID(dealExchangeable.product_property_id()),
      ProductPropertyDelta(dealExchangeable.product_property_delta()) {}

// Any state other than CLAIMED, including one this code does not know, reads as not claimed.
DailyDeal::DailyDeal(const proto::DailyDeal& deal)
    : Index(deal.index()),
      Reward(deal.reward()),
      Cost(deal.cost()),
      WasClaimed(deal.state() == proto::DailyDeal::CLAIMED) {}

// N deals with distinct indexes within 1..N must fill that range exactly, so a finished object has
// no gaps. With three deals, indexes 1, 2, 2 fail because emplace refuses the repeat, and 1, 2, 4
// fail on the range.
DailyDeals::DailyDeals(const proto::GetDailyDealsResponse::Success& response)
    : EndTimestamp(static_cast<double>(response.end_timestamp())) {
    const auto count = static_cast<std::uint32_t>(response.daily_deals_size());
    for (const proto::DailyDeal& deal : response.daily_deals()) {
        const std::uint32_t index = deal.index();
        if (index < 1 || index > count ||
            !DailyDealsInfo.emplace(static_cast<std::int32_t>(index), DailyDeal(deal)).second) {
            throw Platform::ArgumentOutOfRangeException("Daily deal index " + std::to_string(index) +
                                                        " repeated or outside 1.." + std::to_string(count));
        }
    }
}

void DailyDeals::UpdateDeal(const DailyDeal& dailyDeal) {
    // DailyDeal has no default constructor, so operator[] could not be used here.
    DailyDealsInfo.insert_or_assign(static_cast<std::int32_t>(dailyDeal.Index), dailyDeal);
}

// ---- DailyDealsNetworkManager ---------------------------------------------------

DailyDealsNetworkManager::DailyDealsNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : vorlinkComm_(std::move(vorlinkComm)) {
    // Checked before the listener is created through it. The manager's constructor relies on this
    // as well: its network manager is built first, so a null connection throws before the manager
    // uses it.
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
    listener_ =
        vorlinkComm_
            ->CreateMessageListener<user::DailyDeals>(
                [this, alive = std::weak_ptr<int>(alive_)](const user::DailyDeals& carrier, Net::MessageId) {
                    if (!alive.expired()) Receive(carrier);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register();
}

DailyDealsNetworkManager::~DailyDealsNetworkManager() {
    if (listener_) listener_->Unregister();
}

bool DailyDealsNetworkManager::IsValidServerResponse(const user::DailyDeals& messageReceived,
                                                     proto::FromServer& serverResponse) {
    const std::string& bytes = messageReceived.daily_deals_opaque_data();
    // ParseFromArray takes an int length, so a larger size is refused before the cast could change
    // it.
    return bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
           serverResponse.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

void DailyDealsNetworkManager::Receive(const user::DailyDeals& messageReceived) {
    proto::FromServer response;
    if (!IsValidServerResponse(messageReceived, response)) {
        Platform::Log::Error("[DailyDealsNetworkManager] A daily-deals carrier does not hold a FromServer.");
        return;
    }
    // The events pass references into the local `response`; a subscriber that needs the answer
    // later must copy it. A carrier with no case set parses but raises nothing.
    switch (response.value_case()) {
        case proto::FromServer::kGetDailyDealsResponse:
            GetDailyDealsResponse.Raise(response.get_daily_deals_response());
            break;
        case proto::FromServer::kClaimDailyDealResponse:
            ClaimDailyDealsResponse.Raise(response.claim_daily_deal_response());
            break;
        case proto::FromServer::VALUE_NOT_SET:
            break;
    }
}

// ---- handlers -------------------------------------------------------------------

GetDailyDealsHandler::GetDailyDealsHandler(DailyDealsManager& manager,
                                           DailyDealsNetworkManager& networkManager)
    : manager_(manager),
      subscription_(networkManager.GetDailyDealsResponse.Subscribe(
          [this](const proto::GetDailyDealsResponse& response) { Handle(response); })) {}

void GetDailyDealsHandler::Handle(const proto::GetDailyDealsResponse& response) {
    // Stays null for an answer that is not a success and for one whose indexes are rejected; both
    // then raise (false, null) and leave the held deals alone.
    std::shared_ptr<DailyDeals> deals;
    if (response.has_success()) {
        try {
            deals = std::make_shared<DailyDeals>(response.success());
        } catch (const Platform::ArgumentOutOfRangeException& error) {
            Platform::Log::Error(std::string("[GetDailyDealsHandler] ") + error.what() +
                                 "; the held deals stay.");
        }
    }
    // Stored before the event, so that a subscriber reading CurrentDeals() already gets the new
    // set.
    if (deals) manager_.currentDeals = deals;
    OnGetDailyDealsRequest.Raise(deals != nullptr, deals);
}

ClaimDailyDealsHandler::ClaimDailyDealsHandler(DailyDealsManager& manager,
                                               DailyDealsNetworkManager& networkManager,
                                               GetDailyDealsHandler& getHandler)
    : manager_(manager),
      subscription_(networkManager.ClaimDailyDealsResponse.Subscribe(
          [this](const proto::ClaimDailyDealResponse& response) { Handle(response); })),
      getSubscription_(getHandler.OnGetDailyDealsRequest.Subscribe(
          [this](bool ok, const std::shared_ptr<DailyDeals>& deals) {
              // A successful get sizes the flags to the new set and clears them: three deals give
              // three false flags, even if a claim was marked. A failed get leaves them as they
              // were.
              if (ok && deals) claimingDeal.assign(deals->DailyDealsInfo.size(), false);
          })) {}

void ClaimDailyDealsHandler::Handle(const proto::ClaimDailyDealResponse& response) {
    const proto::DailyDeal* deal = nullptr;
    // Stays without a value for a failure, which subscribers can tell from a success whose list of
    // changes is empty.
    std::optional<ProductChanges> changes;
    switch (response.result_case()) {
        case proto::ClaimDailyDealResponse::kSuccess:
            // Runs before the check for an updated deal, so the rewards of a success are parsed
            // even when the answer carries no deal.
            changes = manager_.ParseRewards(response);
            if (response.success().has_updated_daily_deal()) deal = &response.success().updated_daily_deal();
            break;
        case proto::ClaimDailyDealResponse::kFailure:
            if (response.failure().has_updated_daily_deal()) deal = &response.failure().updated_daily_deal();
            break;
        case proto::ClaimDailyDealResponse::RESULT_NOT_SET:
            return;
    }
    // Without a deal there is no index to act on: deals and flags stay as they are and no event is
    // raised.
    if (deal == nullptr) return;
    const DailyDeal copied(*deal);
    if (manager_.currentDeals) {
        // Changes the shared object in place, so everyone holding the pointer from CurrentDeals()
        // or from the get event sees the update.
        manager_.currentDeals->UpdateDeal(copied);
    } else {
        Platform::Log::Warning("[ClaimDailyDealsHandler] A claim answer before any deals; no deal stored.");
    }
    // The lower bound matters because Index is unsigned: 0 - 1 would wrap to a huge position. With
    // three flags, deal 3 clears element 2, while deal 4 is only logged.
    if (copied.Index >= 1 && copied.Index <= claimingDeal.size()) {
        claimingDeal[copied.Index - 1] = false;
    } else {
        Platform::Log::Warning("[ClaimDailyDealsHandler] Claim answer for deal " +
                               std::to_string(copied.Index) + " outside the claim flags; no flag cleared.");
    }
    // Raised even when no deals are held or no flag matched, so subscribers still learn of the
    // answer.
    ClaimDailyDealsResponse.Raise(copied, changes);
}

// Keeps the number of flags, since the deals they stand for are still held.
void ClaimDailyDealsHandler::ResetClaimingStates() { claimingDeal.assign(claimingDeal.size(), false); }

// ---- DailyDealsManager ------------------------------------------------------------

DailyDealsManager::DailyDealsManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : networkManager_(vorlinkComm),
      vorlinkComm_(std::move(vorlinkComm)),
      getDailyDealsHandler_(*this, networkManager_),
      claimDailyDealsHandler_(*this, networkManager_, getDailyDealsHandler_) {
    // Without a channel at this point no close is followed.
    if (std::shared_ptr<Net::IChannel> channel = vorlinkComm_->Channel()) {
        // The close may be raised on the channel's read thread: the flags are
        // cleared on the main thread.
        std::weak_ptr<bool> alive = alive_;
        channelClosed_ = channel->SubscribeChannelClosed(
            [this, alive](Net::IChannel& closed,
                          const std::shared_ptr<const Net::ChannelCloseReason>& reason) {
                Net::IChannel* closedChannel = &closed;
                Core::MainThreadDispatcher::Invoke([this, alive, closedChannel, reason] {
                    // Tested when the queued call runs, not when it is queued, because the manager
                    // may be destroyed in between.
                    if (alive.lock()) OnChannelClose(*closedChannel, reason);
                });
            });
    }
}

// Members are destroyed in reverse order of declaration: alive_ expires first, and the handlers
// with their subscriptions go before the network manager whose events they follow. Keep that order
// when adding members.
DailyDealsManager::~DailyDealsManager() = default;

void DailyDealsManager::OnChannelClose(Net::IChannel&,
                                       const std::shared_ptr<const Net::ChannelCloseReason>&) {
    // The reason for the close makes no difference: every claim flag is cleared.
    claimDailyDealsHandler_.ResetClaimingStates();
}

}  // namespace Orvex::DailyDeals
