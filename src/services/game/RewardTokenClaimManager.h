#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "characters/CharacterServices.h"
#include "core/runtime/SingletonComponent.h"
#include "core/runtime/TimeCounter.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "services/SaveData.h"
#include "services/game/GameServiceSeams.h"

namespace Corvalis::Services {

class GameNetworkServicesManager;
class VorlinkProtocolManager;

// The timing of a claim timer: the first wait, its growth per retry (the
// exponential kind only) and the claims per token before the maximum.
struct RewardTokenClaimTiming {
    float InitialValue = 0;  // seconds
    float IncreaseRate = 0;  // seconds
    std::int32_t MaxAttempts = 0;
};

// The base of a reward claim's retry timer: a component that makes its one
// TimeCounter on the first Setup. Main thread.
class RewardTokenClaimTimeCounterBase : public Platform::Component {
public:
    // Null before the first Setup.
    [[nodiscard]] Orvex::Core::TimeCounter* TimeCounterImplementation() const noexcept {
        return counter_.get();
    }
    virtual void Setup();
    // The counter's retry: one attempt fewer, counting again while any is left.
    virtual void Retry();

    // The timing used by Setup; when none is set, the kind's row of the
    // "RewardTokenClaimSettings" table.
    void SetTiming(std::optional<RewardTokenClaimTiming> timing) { timing_ = timing; }

protected:
    [[nodiscard]] virtual RewardTokenClaimTiming TableTiming() const = 0;
    [[nodiscard]] RewardTokenClaimTiming Timing() const { return timing_ ? *timing_ : TableTiming(); }

private:
    std::unique_ptr<Orvex::Core::TimeCounter> counter_;
    std::optional<RewardTokenClaimTiming> timing_;
};

// Row "matchRewardConstantRequest": every retry claims again on the next frame.
class RewardTokenClaimConstantTimeCounter final : public RewardTokenClaimTimeCounterBase {
public:
    static constexpr const char* RowId = "matchRewardConstantRequest";
    void Setup() override;

protected:
    [[nodiscard]] RewardTokenClaimTiming TableTiming() const override;
};

// Row "matchRewardExponentialRequest": the waits grow by increaseRate with
// every retry (initialValue, + increaseRate, + 2 x increaseRate, ...).
class RewardTokenClaimExponentialTimeCounter final : public RewardTokenClaimTimeCounterBase {
public:
    static constexpr const char* RowId = "matchRewardExponentialRequest";
    void Setup() override;
    void Retry() override;

protected:
    [[nodiscard]] RewardTokenClaimTiming TableTiming() const override;

private:
    float increaseRate_ = 0;
};

// What the claim manager reads besides the backend; borrowed, outliving the
// manager. Null ones: the record's own instance, no statistics (zeros), no
// character id.
struct RewardClaimDependencies {
    SaveData* Record = nullptr;
    IMatchStatisticsTracker* Tracker = nullptr;
    Characters::IUserSettings* UserSettings = nullptr;
    // The draw limit in seconds; empty: the match tuning's
    // MaximumDurationOfMatchForDraw.
    std::function<float()> DrawLimitSeconds;
};

// Keeps every bot-match reward token in the saved game record until a claim
// for it is answered for good, and claims them, newest first, on the
// attached retry timer while the backend session is up.
//
// Answers: success deletes the token and goes on with the next after a fresh
// wait; retry uses one attempt (the token stays); failure publishes
// Network.OnUnableToCollectMatchRewardEvent, then deletes the token and goes
// on; no answer, another type or an answer with no result case logs
// "An error occured on parsing response" and retries. Attempts used up
// publish the same event and keep the token.
//
// A failure ALREADY_COLLECTED means the server paid the token before (the
// paid answer was lost, e.g. with a dropped connection): it is logged at
// info level, the token is deleted as claimed, the manager goes on with the
// next, and the records the payment changed are read again
// (VorlinkProtocolManager::ReadPaidRecordsAgain), after which
// Network.OnMatchRewardAlreadyCollectedEvent names the token. No unable event.
// A claim left without an answer because the connection closed (the manager
// is inert by then) logs ClosedBeforeAnswerMessage at info level and keeps
// the token for the next connection.
//
// The token of the match being played (from its grant until its outcome is
// recorded at the end or at a forfeit) is never claimed: its mid-match
// outcome is provisional.
//
// A close of the connection or a logout stops the timer and drops the bus
// subscriptions until the next Initialize. Tokens and their bytes are never
// logged. Main thread.
class RewardTokenClaimManager final : public Orvex::Core::SingletonComponent<RewardTokenClaimManager> {
public:
    using Request = brelmont::vorlink::user_proto::CollectBotMatchRewardRequest;
    using Response = brelmont::vorlink::user_proto::CollectBotMatchRewardResponse;

    static constexpr const char* ParseErrorMessage = "An error occured on parsing response";
    static constexpr const char* AlreadyCollectedMessage =
        "[RewardTokenClaimManager] The reward was collected before: the token is settled and the paid "
        "records "
        "are read again";
    static constexpr const char* ClosedBeforeAnswerMessage =
        "[RewardTokenClaimManager] The connection closed before the claim was answered: the token is claimed "
        "again on the next connection";
    static constexpr const char* CharacterIdSetting = "character_id";

    ~RewardTokenClaimManager() override;

    void Construct(GameNetworkServicesManager& gameNetworkServicesManager,
                   RewardClaimDependencies dependencies = {});
    // The timer attached next to the manager; found on the manager's node when
    // none is set. Held weakly: a destroyed timer reads as none.
    void SetTimeCounter(RewardTokenClaimTimeCounterBase* timeCounter) { timeCounter_ = timeCounter; }

    void Initialize();
    void TryToClaimReward();
    void UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd, bool playerForfeit);
    void CancelRewardCollection();

    [[nodiscard]] bool IsAwaitingResponse() const noexcept { return isAwaitingResponse_; }
    // A claim awaits its answer, or the records a collected-before payment
    // changed are being read again: what the player holds may still change.
    [[nodiscard]] bool IsSettling() const noexcept { return isAwaitingResponse_ || recordReadsInFlight_ > 0; }
    [[nodiscard]] const std::string& CurrentToken() const noexcept { return currentToken_; }

    // Forfeit: PlayerLeft; a duration within the draw limit: Draw; not at
    // the end: PlayerLeft; else Win or Loss.
    [[nodiscard]] static BotMatchOutcome CalculateOutcome(bool isWinner, bool hasReachedMatchEnd,
                                                          bool playerForfeit,
                                                          std::int32_t matchDurationSeconds,
                                                          float drawLimitSeconds);
    // The claim of a stored entry. A list that a played match always fills
    // (abilities, bots, jump shots) and that is empty was not stored: it is
    // sent as one "error" entry of -1 values.
    [[nodiscard]] static Request CreateRequest(const OutcomeData& entry);

protected:
    void OnDestroy() override;

private:
    [[nodiscard]] SaveData& Record() const;
    [[nodiscard]] RewardTokenClaimTimeCounterBase* TimeCounter();
    [[nodiscard]] std::optional<OutcomeData> NextClaimableToken();
    void OnTokenReceived(const std::string& tokenBytes);
    void OnCountingFinished();
    [[nodiscard]] Platform::Task<void> Claim(Request request, OutcomeData entry);
    void ParseResponse(const std::shared_ptr<const Response>& answer, const OutcomeData& entry);
    void RetryClaim();
    void DeleteTokenAndRestartForNext(const OutcomeData& entry);
    void SettleAlreadyCollected(const OutcomeData& entry);
    // The requests object outlives the task (it belongs to the game's
    // backend services, which live for the whole run).
    [[nodiscard]] static Platform::Task<void> ReadPaidRecordsAndAnnounce(VorlinkProtocolManager& requests,
                                                                         std::string rewardToken);
    void OnMaxAttemptReached();
    void SaveMatchAnalyticsToRewardToken(BotMatchOutcome outcome);
    void StopAndUnsubscribe();

    GameNetworkServicesManager* gameNetworkServicesManager_ = nullptr;
    RewardClaimDependencies dependencies_;
    Platform::Handle<RewardTokenClaimTimeCounterBase> timeCounter_;
    bool searchedTimeCounter_ = false;  // a destroyed timer is not looked for again
    bool isAwaitingResponse_ = false;
    // Reads of paid records after an ALREADY_COLLECTED answer, not yet ended.
    int recordReadsInFlight_ = 0;
    std::string currentToken_;
    // The Base64 token of the match being played; empty when none is.
    std::string tokenInPlay_;
    std::vector<Platform::Subscription> subscriptions_;
    // Reached weakly by a claim in flight, which finds no manager once it is gone.
    std::shared_ptr<RewardTokenClaimManager*> self_ = std::make_shared<RewardTokenClaimManager*>(this);
};

}  // namespace Corvalis::Services
