#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/tasks/Task.h"
#include "rewards/prizeroad/PrizeRoadNetworkManager.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "services/IQbxViewContainer.h"
#include "services/game/GameServiceSeams.h"

namespace Platform {
class DiContainer;
}
namespace Orvex::Qbx {
class IQbxServiceBackend;
class IQbxServiceRemoteBackend;
}  // namespace Orvex::Qbx

namespace Orvex::PrizeRoad {

namespace PrizeRoadEvents {
// Published on the global event bus when the road's time ran out and the
// held road was dropped. Subscribers run at once, on the main thread.
struct OnPrizeRoadReset {};
}  // namespace PrizeRoadEvents

// The player's current prize road: asked for, claimed tier by tier (the
// prize's wallet bytes go to the remote wallet backend with message id 0 and
// the update to the wallet views, not awaited), filled by the add-points
// answers of collected bot-match rewards, and dropped when its time runs out
// (then OnPrizeRoadReset) or at each new session (silently; a pending reset
// still fires).
//
// Checks on the answers: a get answer whose tiers are not exactly 1..N, once
// each, fails with ArgumentOutOfRangeException before anything changes (the
// held state and pending reset stay); a claim answer naming a tier outside
// the held road changes no tier (logged). A claim answered after the road was
// dropped still hands its wallet bytes to the wallet (the server granted
// them), changes no tier and completes with (true, none). An add-points
// total below the held one (the server's road rolled over first) is a gain
// of the whole new total.
//
// States are handed out by shared reference; later answers change that same
// object until a new state replaces it. Main thread only. Initialize is
// called once, before anything else; what it resolves lives for the
// application.
class PrizeRoadManager final : public ::Corvalis::Services::IPrizeRoadPoints {
public:
    using Result = std::pair<bool, std::shared_ptr<PrizeRoadState>>;

    PrizeRoadManager();
    ~PrizeRoadManager() override;
    PrizeRoadManager(const PrizeRoadManager&) = delete;
    PrizeRoadManager& operator=(const PrizeRoadManager&) = delete;

    // Resolves the connection, the data provider, the timestamp converter,
    // the remote wallet backend and the wallet view container, in that order.
    void Initialize(Platform::DiContainer& resolver);

    [[nodiscard]] Platform::Task<Result> SendGetPrizeRoadRequest(std::string prizeRoadId);
    // Claims the current tier. Without a held road with tiers:
    // InvalidOperationException, before anything is sent.
    [[nodiscard]] Platform::Task<Result> SendClaimRequest(std::string prizeRoadId);
    // The points gained by an add-points success; 0 for anything else.
    // PrizeRoadParseException for bytes that do not parse.
    [[nodiscard]] std::uint32_t ReceiveAddPointsMessage(const std::string& serverMessage) override;
    // A held road is read from the server at its next get.
    void MarkPointsStale() override;

    // What a get or a claim does with its answer (none: no answer came), as
    // the requests run them once the answer is in. TakeGetAnswer throws
    // ArgumentOutOfRangeException for tiers that are not exactly 1..N, and
    // passes the data provider's errors on, before anything changes.
    [[nodiscard]] Result TakeGetAnswer(
        const std::optional<zr_prize_road::proto::GetPrizeRoadResponse>& answer);
    [[nodiscard]] Result TakeClaimAnswer(
        const std::optional<zr_prize_road::proto::ClaimPrizeResponse>& answer);

    // Drops the held state (each session response).
    void ResetState();
    // The reset's end: drops the state and publishes OnPrizeRoadReset.
    void OnPrizeRoadFinish();

    [[nodiscard]] const std::shared_ptr<PrizeRoadState>& State() const noexcept { return state_; }
    [[nodiscard]] const PrizeRoadResetScheduler& ResetScheduler() const noexcept { return resetScheduler_; }

private:
    [[nodiscard]] std::shared_ptr<PrizeRoadState> BuildState(
        const zr_prize_road::proto::GetPrizeRoadResponse::Success& success) const;
    void UpdateTier(PrizeRoadState& state, const zr_prize_road::proto::PrizeState& prize) const;
    void ApplyPrize(const std::string& details);

    std::unique_ptr<PrizeRoadNetworkManager> networkManager_;
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    IPrizeRoadDataProvider* dataProvider_ = nullptr;
    const ::Corvalis::Services::ServerTimestampConverter* serverTimestampConverter_ = nullptr;
    Qbx::IQbxServiceBackend* qbxServiceBackend_ = nullptr;
    Qbx::IQbxViewContainer* qbxViewContainer_ = nullptr;
    std::shared_ptr<PrizeRoadState> state_;
    PrizeRoadResetScheduler resetScheduler_;
    // Reached weakly by the requests in flight.
    std::shared_ptr<PrizeRoadManager*> self_;
};

}  // namespace Orvex::PrizeRoad
