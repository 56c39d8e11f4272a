/*
 * Keeps one held road in state_, which three kinds of server answer can change. A get answer
 * replaces it whole and restarts the reset timer; a claim answer changes one tier's flag and
 * passes the prize bytes to the wallet; an add-points answer overwrites the points, or makes a
 * road without tiers when none is held. Requests go out through networkManager_, and their
 * coroutines come back to the manager through the self_ cell, since it may be gone when an answer
 * arrives. Initialize has to run before a request is sent, because it creates networkManager_.
 */
#include "rewards/prizeroad/PrizeRoadManager.h"

#include <any>
#include <string>
#include <vector>

#include "core/events/GlobalEventDispatcher.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "services/game/VorlinkConnectionManager.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Orvex::PrizeRoad {

namespace proto = zr_prize_road::proto;

// The self_ cell holds this object's address. Requests keep a weak pointer to it while they wait,
// so they do not keep the cell alive.
PrizeRoadManager::PrizeRoadManager()
    : resetScheduler_([this] { OnPrizeRoadFinish(); }), self_(std::make_shared<PrizeRoadManager*>(this)) {}

// A cell that is still locked somewhere outlives this object; the null address then tells its
// holder to stop.
PrizeRoadManager::~PrizeRoadManager() { *self_ = nullptr; }

void PrizeRoadManager::Initialize(Platform::DiContainer& resolver) {
    Net::VorlinkComm& comm = resolver.Resolve<Net::VorlinkComm>();
    // Takes a share in the connection rather than a bare reference, because the network manager
    // needs a shared_ptr.
    vorlinkComm_ = std::static_pointer_cast<Net::VorlinkComm>(comm.shared_from_this());
    dataProvider_ = &resolver.Resolve<IPrizeRoadDataProvider>();
    serverTimestampConverter_ = &resolver.Resolve<::Corvalis::Services::ServerTimestampConverter>();
    qbxServiceBackend_ = &resolver.Resolve<Qbx::IQbxServiceRemoteBackend>();
    qbxViewContainer_ = &resolver.Resolve<Qbx::IQbxViewContainer>();
    networkManager_ = std::make_unique<PrizeRoadNetworkManager>(vorlinkComm_);
    // The network manager is owned by this object and unregisters its session listener when
    // destroyed, so the captured pointer is not used after its time.
    networkManager_->OnCreateSession.push_back([this] { ResetState(); });
}

void PrizeRoadManager::ResetState() { state_.reset(); }

void PrizeRoadManager::OnPrizeRoadFinish() {
    // Dropped before publishing, because subscribers run at once and would otherwise still find
    // the expired road in State().
    state_.reset();
    Core::GlobalEventDispatcher::Publish(PrizeRoadEvents::OnPrizeRoadReset{});
}

std::shared_ptr<PrizeRoadState> PrizeRoadManager::BuildState(
    const proto::GetPrizeRoadResponse::Success& success) const {
    auto state = std::make_shared<PrizeRoadState>(serverTimestampConverter_);
    state->PrizeRoadId = success.prize_road_id();
    state->CurrentPoints = success.points();
    state->StarTimestamp = success.start_timestamp();
    const auto count = static_cast<std::size_t>(success.prizes_size());
    // N prizes, each within 1..N and none repeated, can only be tiers 1 to N, so the checks below
    // leave no element unfilled. The order is free: tiers 3, 1, 2 fill elements 2, 0, 1. Tiers 1,
    // 2, 2 fail as a repeat, and 1, 2, 4 as outside 1..3.
    state->PrizeRoadTiers.resize(count);
    std::vector<bool> present(count, false);
    for (const proto::PrizeState& prize : success.prizes()) {
        const std::uint32_t tier = prize.tier();
        // The range is tested before present is indexed; for tier 0 the unsigned tier - 1 would
        // wrap around to a huge index.
        if (tier < 1 || tier > count || present[tier - 1]) {
            throw Platform::ArgumentOutOfRangeException(
                "Prize-road tier " + std::to_string(tier) +
                (tier >= 1 && tier <= count ? " repeated" : " outside 1..") +
                (tier >= 1 && tier <= count ? "" : std::to_string(count)));
        }
        present[tier - 1] = true;
        PrizeRoadTierState& element = state->PrizeRoadTiers[tier - 1];
        // Before Initialize there is no provider: the tiers carry no configuration.
        if (dataProvider_ != nullptr)
            element.MaxPoints = dataProvider_->GetMaxPointsForTier(state->PrizeRoadId, tier);
        element.IsClaimed = prize.claimed();
        element.Tier = tier;
        if (dataProvider_ != nullptr) {
            element.PrizeRoadReward = dataProvider_->CreateRewardForTier(state->PrizeRoadId, tier);
        }
    }
    return state;
}

Platform::Task<PrizeRoadManager::Result> PrizeRoadManager::SendGetPrizeRoadRequest(std::string prizeRoadId) {
    // A held road that is not stale is handed back without a request. MarkPointsStale and a road
    // made from an add-points answer set NeedsRefresh; a newly built state starts with it false.
    if (state_ && !state_->NeedsRefresh) co_return Result{true, state_};
    std::weak_ptr<PrizeRoadManager*> weak = self_;
    Platform::Task<std::optional<proto::GetPrizeRoadResponse>> sent =
        networkManager_->SendGetPrizeRoadRequest(std::move(prizeRoadId));
    std::optional<proto::GetPrizeRoadResponse> answer = co_await sent;
    // From here on the manager is reached through the cell and not through this, as it may have
    // been destroyed during the wait.
    std::shared_ptr<PrizeRoadManager*> alive = weak.lock();
    if (!alive || *alive == nullptr) co_return Result{false, nullptr};
    co_return (*alive)->TakeGetAnswer(answer);
}

PrizeRoadManager::Result PrizeRoadManager::TakeGetAnswer(
    const std::optional<proto::GetPrizeRoadResponse>& answer) {
    // Without a success the held road stays as it was, NeedsRefresh included, so a stale road is
    // asked for again at the next get.
    if (!answer || !answer->has_success()) return Result{false, state_};
    std::shared_ptr<PrizeRoadState> state = BuildState(answer->success());
    // The Schedule call below replaces the previous road's timer. Its task can be discarded
    // because the end of the wait reaches OnPrizeRoadFinish through the callback.
    state_ = state;
    (void)resetScheduler_.Schedule(state->GetTimeLeftInSeconds());
    return Result{true, state};
}

void PrizeRoadManager::UpdateTier(PrizeRoadState& state, const proto::PrizeState& prize) const {
    const std::uint32_t tier = prize.tier();
    if (tier < 1 || tier > state.PrizeRoadTiers.size()) {
        Platform::Log::Warning("[PrizeRoadManager] Claim answer for tier " + std::to_string(tier) +
                               " outside 1.." + std::to_string(state.PrizeRoadTiers.size()) +
                               "; no tier changed.");
        return;
    }
    // Just the claimed flag is taken over; Tier, MaxPoints and the reward stay as BuildState set
    // them.
    state.PrizeRoadTiers[tier - 1].IsClaimed = prize.claimed();
}

void PrizeRoadManager::ApplyPrize(const std::string& details) {
    if (details.empty()) return;
    auto* remote = dynamic_cast<Qbx::IQbxServiceRemoteBackend*>(qbxServiceBackend_);
    if (remote == nullptr) return;
    // The answer was parsed out of a carrier's bytes: the connection holds no
    // context for it.
    std::optional<Qbx::QbxUpdate> update = remote->ReceiveMessage(0, details, std::nullopt);
    if (update && qbxViewContainer_ != nullptr) (void)qbxViewContainer_->Open(std::move(*update));
}

Platform::Task<PrizeRoadManager::Result> PrizeRoadManager::SendClaimRequest(std::string prizeRoadId) {
    // This points into the held state's tier list, so Tier is read before the wait, during which
    // another answer may replace that state. A road made from an add-points answer has no tiers
    // and cannot be claimed from until a get has succeeded.
    const PrizeRoadTierState* current = state_ ? state_->GetCurrentTierState() : nullptr;
    if (current == nullptr) {
        throw Platform::InvalidOperationException("There is no prize road with tiers to claim from.");
    }
    std::weak_ptr<PrizeRoadManager*> weak = self_;
    Platform::Task<std::optional<proto::ClaimPrizeResponse>> sent =
        networkManager_->SendClaimPrizeRequest(std::move(prizeRoadId), current->Tier);
    std::optional<proto::ClaimPrizeResponse> answer = co_await sent;
    std::shared_ptr<PrizeRoadManager*> alive = weak.lock();
    if (!alive || *alive == nullptr) co_return Result{false, nullptr};
    co_return (*alive)->TakeClaimAnswer(answer);
}

PrizeRoadManager::Result PrizeRoadManager::TakeClaimAnswer(
    const std::optional<proto::ClaimPrizeResponse>& answer) {
    if (!answer) return Result{false, state_};
    switch (answer->result_case()) {
        case proto::ClaimPrizeResponse::kFailure:
            // A refusal may still carry the server's view of the tier, which is taken over
            // although the result stays false.
            if (state_ && answer->failure().has_updated_prize())
                UpdateTier(*state_, answer->failure().updated_prize());
            return Result{false, state_};
        case proto::ClaimPrizeResponse::kSuccess: {
            const auto& success = answer->success();
            if (!state_) {
                Platform::Log::Warning(
                    "[PrizeRoadManager] Claim answered after the road was dropped; the prize is applied, no "
                    "tier "
                    "changed.");
                ApplyPrize(success.details());
                return Result{true, nullptr};
            }
            // The tier is updated before the wallet views are opened, so State() already shows the
            // claim when Open is called.
            if (success.has_updated_prize()) UpdateTier(*state_, success.updated_prize());
            ApplyPrize(success.details());
            return Result{true, state_};
        }
        case proto::ClaimPrizeResponse::RESULT_NOT_SET:
            break;
    }
    return Result{false, state_};
}

// The server sends a total, not a difference, so the gain is worked out against the held points:
// held 30 and total 50 give 20, held 90 and total 10 give 10. With no road held, the new state
// starts from 0 and the whole total counts.
std::uint32_t PrizeRoadManager::ReceiveAddPointsMessage(const std::string& serverMessage) {
    const proto::FromServer message = PrizeRoadNetworkManager::Parse(serverMessage);
    if (!message.has_add_points_response() || !message.add_points_response().has_success()) return 0;
    const auto& success = message.add_points_response().success();
    if (!state_) {
        state_ = std::make_shared<PrizeRoadState>(serverTimestampConverter_);
        state_->PrizeRoadId = success.prize_road_id();
        // This road has no tiers, so the next get must go to the server instead of returning it.
        state_->NeedsRefresh = true;
    }
    const std::uint32_t held = state_->CurrentPoints;
    const std::uint32_t total = success.points();
    state_->CurrentPoints = total;
    return total >= held ? total - held : total;
}

void PrizeRoadManager::MarkPointsStale() {
    if (state_) state_->NeedsRefresh = true;
}

}  // namespace Orvex::PrizeRoad
