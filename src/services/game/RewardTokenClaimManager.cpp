/*
 * Claims the rewards of stored bot-match tokens from the backend, one at a time, on a retry timer.
 * A token arriving on the event bus goes into the saved record, and the match's statistics are
 * added to it later. TryToClaimReward only starts the timer; when the wait ends,
 * OnCountingFinished picks an entry and Claim sends it, and ParseResponse then deletes the token,
 * retries or goes on to the next. Initialize must run on each new connection, because a close or
 * logout empties subscriptions_, and an empty list is how the answer handlers know the manager is
 * inert.
 */
#include "services/game/RewardTokenClaimManager.h"

#include <exception>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "services/game/GameNetworkServicesManager.h"
#include "simulation/tuning/ParameterSets.h"
#include "tables/GameTables.h"

namespace Corvalis::Services {

namespace {

namespace game = brelmont::vorlink::user_proto;
using Orvex::Core::GlobalEventDispatcher;
namespace Events = Orvex::Corvalis::Events;

// A missing table row is logged and read as all zeros, so the caller still gets a timing to set up
// with: no wait, no growth and a maximum of 0 attempts.
[[nodiscard]] RewardTokenClaimTiming RowTiming(
    const std::shared_ptr<Corvalis::Configuration::RewardTokenClaimSetting>& row, const char* rowId) {
    if (!row) {
        Platform::Log::Error(std::string("[RewardTokenClaimManager] No reward claim settings row ") + rowId);
        return {};
    }
    return RewardTokenClaimTiming{row->InitialValue(), row->IncreaseRate(), row->MaxAttempts()};
}

// Appends one message per usage in the map's order. The map key is not sent, as each usage carries
// its own break and consumable id.
void AddConsumables(const ConsumableLog& usages,
                    google::protobuf::RepeatedPtrField<game::ConsumableDetails>& out) {
    for (const auto& [key, usage] : usages) {
        game::ConsumableDetails& details = *out.Add();
        // The generated setter ends in an underscore because "break" is a C++ keyword.
        details.set_break_(usage.Break);
        details.set_consumable(usage.ConsumableID);
        details.set_rarity(usage.Rarity);
        details.set_used_amount(usage.UsedAmount);
        details.set_stats_before(usage.ValueBeforeUsage);
        details.set_stats_after(usage.ValueAfterUsage);
    }
}

}  // namespace

// ---- timers ---------------------------------------------------------------------------------

void RewardTokenClaimTimeCounterBase::Setup() {
    // The counter is made once and kept, so later Setup calls rearm the same object on which
    // Initialize registered its callbacks.
    if (!counter_) counter_ = std::make_unique<Orvex::Core::TimeCounter>();
}

// Does nothing before the first Setup, when there is no counter yet.
void RewardTokenClaimTimeCounterBase::Retry() {
    if (counter_) counter_->Retry();
}

void RewardTokenClaimConstantTimeCounter::Setup() {
    // The base goes first: it makes the counter that the lines below use without a null check.
    RewardTokenClaimTimeCounterBase::Setup();
    const RewardTokenClaimTiming timing = Timing();
    TimeCounterImplementation()->Setup(
        Orvex::Core::TimerCounterData(timing.MaxAttempts, timing.InitialValue));
}

RewardTokenClaimTiming RewardTokenClaimConstantTimeCounter::TableTiming() const {
    return RowTiming(Corvalis::Configuration::RewardTokenClaimSettings::MatchRewardConstantRequest(), RowId);
}

void RewardTokenClaimExponentialTimeCounter::Setup() {
    RewardTokenClaimTimeCounterBase::Setup();
    const RewardTokenClaimTiming timing = Timing();
    TimeCounterImplementation()->Setup(
        Orvex::Core::TimerCounterData(timing.MaxAttempts, timing.InitialValue));
    // Kept here because the counter is given only the attempts and the duration; Retry needs the
    // rate later.
    increaseRate_ = timing.IncreaseRate;
}

// Lengthens the wait, then lets the base retry count it. With an initial value of 2 s and a rate
// of 3 s, the waits are 2, 5 and 8 s.
void RewardTokenClaimExponentialTimeCounter::Retry() {
    Orvex::Core::TimeCounter* counter = TimeCounterImplementation();
    if (counter == nullptr) return;
    // Rearmed with the remaining attempts, not the maximum, or every retry would refill the budget
    // and the maximum would not be reached. This has to precede the base Retry, which starts
    // counting with the new duration.
    counter->Setup(Orvex::Core::TimerCounterData(counter->RemainingAttempts(),
                                                 counter->InitialDuration() + increaseRate_));
    RewardTokenClaimTimeCounterBase::Retry();
}

RewardTokenClaimTiming RewardTokenClaimExponentialTimeCounter::TableTiming() const {
    return RowTiming(Corvalis::Configuration::RewardTokenClaimSettings::MatchRewardExponentialRequest(),
                     RowId);
}

// ---- the manager -------------------------------------------------------------------------------

RewardTokenClaimManager::~RewardTokenClaimManager() = default;

// Until this has run there is no backend pointer, and OnCountingFinished returns without claiming.
// The services manager is borrowed, not owned.
void RewardTokenClaimManager::Construct(GameNetworkServicesManager& gameNetworkServicesManager,
                                        RewardClaimDependencies dependencies) {
    gameNetworkServicesManager_ = &gameNetworkServicesManager;
    dependencies_ = std::move(dependencies);
}

// Looked up on every call, so the fallback instance is touched only when no record was injected.
SaveData& RewardTokenClaimManager::Record() const {
    return dependencies_.Record != nullptr ? *dependencies_.Record : SaveData::Instance();
}

// May return null, and callers check for it. The node is searched at most once, and the search
// counts as done only when a game object was there to search, so a call made before the manager is
// attached does not use it up.
RewardTokenClaimTimeCounterBase* RewardTokenClaimManager::TimeCounter() {
    if (!timeCounter_ && !searchedTimeCounter_ && GetGameObject() != nullptr) {
        searchedTimeCounter_ = true;
        timeCounter_ = GetGameObject()->GetComponent<RewardTokenClaimTimeCounterBase>();
    }
    return timeCounter_.Get();
}

// Can be called repeatedly: the old callbacks and subscriptions are dropped before new ones are
// added, so one event is not handled twice.
void RewardTokenClaimManager::Initialize() {
    isAwaitingResponse_ = false;
    StopAndUnsubscribe();
    if (RewardTokenClaimTimeCounterBase* timer = TimeCounter()) {
        // Setup has to come before the counter is fetched, since the counter is null until then.
        timer->Setup();
        Orvex::Core::TimeCounter* counter = timer->TimeCounterImplementation();
        // These callbacks hold a plain pointer to the manager, which is why OnDestroy resets them
        // even though the timer is a separate component.
        counter->RegisterOnCountingFinished([this] { OnCountingFinished(); });
        counter->RegisterOnMaxAttemptReached([this] { OnMaxAttemptReached(); });
    }
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Events::Match::BotMatchTokenReceived>(
        [this](const Events::Match::BotMatchTokenReceived& event) { OnTokenReceived(event.Token); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Events::Network::OnConnectionClosingEvent>(
        [this](const Events::Network::OnConnectionClosingEvent&) { StopAndUnsubscribe(); }));
    subscriptions_.push_back(GlobalEventDispatcher::Subscribe<Events::Network::OnLogout>(
        [this](const Events::Network::OnLogout&) { StopAndUnsubscribe(); }));
}

// Leaves subscriptions_ empty, which doubles as the inert mark: the handlers of a late answer test
// it before they restart or retry the timer.
void RewardTokenClaimManager::StopAndUnsubscribe() {
    CancelRewardCollection();
    subscriptions_.clear();
}

void RewardTokenClaimManager::OnDestroy() {
    // Only the callbacks go: the counter's frame subscription ends with its
    // timer, and stopping it here could reach engine services already gone.
    if (RewardTokenClaimTimeCounterBase* timer = TimeCounter(); timer && timer->TimeCounterImplementation()) {
        timer->TimeCounterImplementation()->ResetEvents();
    }
    subscriptions_.clear();
    // From here on a claim in flight fails to lock its weak reference and ends without touching
    // the manager.
    self_.reset();
}

// The token is kept in Base64, the form stored entries use, so that NextClaimableToken can compare
// the two directly. currentToken_ stays after the match, while tokenInPlay_ is cleared once the
// outcome is final.
void RewardTokenClaimManager::OnTokenReceived(const std::string& tokenBytes) {
    currentToken_ = ToBase64(tokenBytes);
    tokenInPlay_ = currentToken_;
    Record().HandleBotMatchTokenReceived(tokenBytes);
}

// Returns a copy, so the entry stays usable if the record changes during the claim. With A, B and
// C stored in that order and C in play, the answer is B, or A when B is not valid, or nothing when
// neither is.
std::optional<OutcomeData> RewardTokenClaimManager::NextClaimableToken() {
    std::optional<OutcomeData> next = Record().GetNextStoredToken();
    if (!next || tokenInPlay_.empty() || next->RewardToken != tokenInPlay_) return next;
    // The newest is the running match's: the next older valid one instead.
    const std::vector<OutcomeData>& stored = Record().rewardTokenOutcomes;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        if (it->RewardToken != tokenInPlay_ && SaveData::IsTokenValid(*it)) return *it;
    }
    return std::nullopt;
}

// Starts only the wait; the claim goes out from OnCountingFinished. It does nothing without a
// set-up timer, during a wait or a claim, or with no claimable token, so it can be called at any
// of those times.
void RewardTokenClaimManager::TryToClaimReward() {
    RewardTokenClaimTimeCounterBase* timer = TimeCounter();
    if (timer == nullptr || timer->TimeCounterImplementation() == nullptr) return;
    Orvex::Core::TimeCounter* counter = timer->TimeCounterImplementation();
    // A running counter is not started a second time (it would step twice a frame).
    if (isAwaitingResponse_ || counter->IsCounterActive()) return;
    if (!NextClaimableToken()) return;
    counter->StartCounter();
}

void RewardTokenClaimManager::OnCountingFinished() {
    if (gameNetworkServicesManager_ == nullptr || !gameNetworkServicesManager_->IsConnected()) return;
    // Raised before the counter stops, so that TryToClaimReward is held back by one of its two
    // guards throughout.
    isAwaitingResponse_ = true;
    TimeCounter()->TimeCounterImplementation()->StopCounter();
    // Chosen now rather than when the wait began, as tokens may have arrived or been settled
    // meanwhile. With none left the flag must drop again, or no later claim could start.
    std::optional<OutcomeData> entry = NextClaimableToken();
    if (!entry) {
        isAwaitingResponse_ = false;
        return;
    }
    // Built before the entry is moved away. The entry travels with the claim because its token
    // tells the answer handlers what to delete.
    Request request = CreateRequest(*entry);
    (void)Claim(std::move(request), std::move(*entry));
}

// Takes its arguments by value so they live in the coroutine across the wait. An exception while
// sending or waiting becomes a null answer, so ParseResponse still runs and clears the awaiting
// flag.
Platform::Task<void> RewardTokenClaimManager::Claim(Request request, OutcomeData entry) {
    // Taken before the first suspension: the manager may be destroyed during the wait, and after
    // it members may be reached only through a successful lock.
    std::weak_ptr<RewardTokenClaimManager*> weak = self_;
    std::shared_ptr<const Response> answer;
    try {
        Platform::Task<std::shared_ptr<const Response>> sent =
            gameNetworkServicesManager_->GetVorlinkProtocolManager().TryToClaimRewardToken(
                std::move(request));
        answer = co_await sent;
    } catch (...) {
        answer = nullptr;  // logged on the way; handled as no answer
    }
    auto self = weak.lock();
    if (!self) co_return;
    (*self)->ParseResponse(answer, entry);
}

void RewardTokenClaimManager::ParseResponse(const std::shared_ptr<const Response>& answer,
                                            const OutcomeData& entry) {
    // Cleared before any branch, because the branches that go on to the next token call
    // TryToClaimReward, which refuses while an answer is awaited.
    isAwaitingResponse_ = false;
    if (answer) {
        switch (answer->result_case()) {
            case Response::kSuccess:
                DeleteTokenAndRestartForNext(entry);
                return;
            case Response::kRetry:
                RetryClaim();
                return;
            case Response::kFailure:
                if (answer->failure().reason() == Response::Failure::ALREADY_COLLECTED) {
                    SettleAlreadyCollected(entry);
                    return;
                }
                GlobalEventDispatcher::Publish(Events::Network::OnUnableToCollectMatchRewardEvent{});
                DeleteTokenAndRestartForNext(entry);
                return;
            case Response::RESULT_NOT_SET:
                break;  // unreadable: as no answer
        }
    }
    // The connection closed (or a logout made the manager inert) before the
    // answer came: the token stays stored and is claimed on the next
    // connection, whose start-up initialises the manager again.
    const bool connected =
        gameNetworkServicesManager_ != nullptr && gameNetworkServicesManager_->IsConnected();
    // Only a missing answer can end here, and it costs no attempt. A null answer on a live
    // connection with the manager still subscribed, such as after a failed send, falls through to
    // the retry, as does an answer with no result set.
    if (!answer && (subscriptions_.empty() || !connected)) {
        Platform::Log::Info(ClosedBeforeAnswerMessage);
        return;
    }
    Platform::Log::Error(ParseErrorMessage);
    RetryClaim();
}

void RewardTokenClaimManager::SettleAlreadyCollected(const OutcomeData& entry) {
    Platform::Log::Info(AlreadyCollectedMessage);
    // Deleted before the next claim is looked for, or the same token could be picked again.
    Record().DeleteToken(entry.RewardToken);
    if (gameNetworkServicesManager_ != nullptr) {
        // A count, not a flag: the next token can be answered the same way while this read still
        // runs. After two such answers it is 2, and IsSettling stays true until both reads have
        // ended.
        ++recordReadsInFlight_;
        Platform::Task<void> read = ReadPaidRecordsAndAnnounce(
            gameNetworkServicesManager_->GetVorlinkProtocolManager(), entry.RewardToken);
        std::weak_ptr<RewardTokenClaimManager*> weak = self_;
        (void)read.ContinueWith([weak](const Platform::Task<void>&) {
            if (auto self = weak.lock()) --(*self)->recordReadsInFlight_;
        });
    }
    // An inert manager still has the paid records read, but starts no further claim.
    if (subscriptions_.empty()) return;
    if (RewardTokenClaimTimeCounterBase* timer = TimeCounter()) timer->Setup();
    TryToClaimReward();
}

// Static, so the read does not depend on the manager staying alive. The event is published after
// the wait, so its listeners run once the read has finished; if the wait throws, no event is sent.
Platform::Task<void> RewardTokenClaimManager::ReadPaidRecordsAndAnnounce(VorlinkProtocolManager& requests,
                                                                         std::string rewardToken) {
    Platform::Task<void> read = requests.ReadPaidRecordsAgain();
    co_await read;
    GlobalEventDispatcher::Publish(
        Events::Network::OnMatchRewardAlreadyCollectedEvent{std::move(rewardToken)});
}

// Which wait follows depends on the attached timer, as Retry is virtual.
void RewardTokenClaimManager::RetryClaim() {
    // A close or logout meanwhile made the manager inert until the next Initialize.
    if (subscriptions_.empty()) return;
    if (RewardTokenClaimTimeCounterBase* timer = TimeCounter()) timer->Retry();
}

void RewardTokenClaimManager::DeleteTokenAndRestartForNext(const OutcomeData& entry) {
    Record().DeleteToken(entry.RewardToken);
    if (subscriptions_.empty()) return;
    // A fresh Setup gives the next token the full number of attempts and the initial wait instead
    // of what the last one left over.
    if (RewardTokenClaimTimeCounterBase* timer = TimeCounter()) timer->Setup();
    TryToClaimReward();
}

// Publishes the same event as a refused claim, but deletes nothing and starts nothing.
void RewardTokenClaimManager::OnMaxAttemptReached() {
    GlobalEventDispatcher::Publish(Events::Network::OnUnableToCollectMatchRewardEvent{});
}

// Also drops the counter's callbacks, so no claim is sent afterwards until Initialize registers
// them again. The bus subscriptions are left alone, so new tokens are still recorded.
void RewardTokenClaimManager::CancelRewardCollection() {
    RewardTokenClaimTimeCounterBase* timer = TimeCounter();
    if (timer == nullptr || timer->TimeCounterImplementation() == nullptr) return;
    timer->TimeCounterImplementation()->StopCounter();
    timer->TimeCounterImplementation()->ResetEvents();
}

// The order of the tests decides. With a draw limit of 60 s, a match of 60 s is a Draw even for a
// winner, one of 61 s that has not reached its end is PlayerLeft, and one of 61 s that has is a
// Win or Loss. A forfeit comes before all of these.
BotMatchOutcome RewardTokenClaimManager::CalculateOutcome(bool isWinner, bool hasReachedMatchEnd,
                                                          bool playerForfeit,
                                                          std::int32_t matchDurationSeconds,
                                                          float drawLimitSeconds) {
    if (playerForfeit) return BotMatchOutcome::PlayerLeft;
    if (drawLimitSeconds >= static_cast<float>(matchDurationSeconds)) return BotMatchOutcome::Draw;
    if (!hasReachedMatchEnd) return BotMatchOutcome::PlayerLeft;
    return isWinner ? BotMatchOutcome::Win : BotMatchOutcome::Loss;
}

void RewardTokenClaimManager::UpdateLastRewardToken(bool isWinner, bool hasReachedMatchEnd,
                                                    bool playerForfeit) {
    // Without a tracker the duration is 0, so with a limit of 0 or more anything but a forfeit
    // counts as a Draw.
    const std::int32_t duration = dependencies_.Tracker ? dependencies_.Tracker->Current().MatchDuration : 0;
    const float drawLimit =
        dependencies_.DrawLimitSeconds
            ? dependencies_.DrawLimitSeconds()
            : Orvex::Corvalis::Debug::GeneralParameters::MaximumDurationOfMatchForDraw().Value();
    // May be called during the match with both end flags false: at 90 s with a limit of 60 s it
    // stores PlayerLeft, which a later call can replace. The outcome is saved before the token is
    // released, so a released token carries its final one.
    SaveMatchAnalyticsToRewardToken(
        CalculateOutcome(isWinner, hasReachedMatchEnd, playerForfeit, duration, drawLimit));
    // The match's real outcome is in: its token may be claimed from now on.
    if (hasReachedMatchEnd || playerForfeit) tokenInPlay_.clear();
}

void RewardTokenClaimManager::SaveMatchAnalyticsToRewardToken(BotMatchOutcome outcome) {
    // Without a tracker the lists are empty, the counts 0 and the three ratings -1.
    const MatchStatistics statistics =
        dependencies_.Tracker ? dependencies_.Tracker->Current() : MatchStatistics{};
    // No token is set here; SaveMatchAnalyticsToLastToken decides which stored entry receives the
    // data.
    OutcomeData data;
    data.Outcome = outcome;
    data.MatchDurationInSeconds = statistics.MatchDuration;
    if (dependencies_.UserSettings != nullptr)
        data.CharacterID = dependencies_.UserSettings->GetUserSetting(CharacterIdSetting);
    data.UsedAbilities = statistics.MatchAbilitiesInfo;
    data.EquipmentsInfo = statistics.LocalPlayerMatchEquipmentInfo;
    data.BotDetails = statistics.BotMatchBotDetails;
    data.SetResults = statistics.MatchSetResults;
    data.StaminaBelowThresholdCount = statistics.StaminaBellowThresholdLevelCount;
    data.ConsumableUsages = statistics.ConsumableUsages;
    data.OpponentConsumableUsages = statistics.OpponentConsumableUsages;
    data.JumpShotTrackers = statistics.JumpShotTrackers;
    data.PlayerRating = statistics.PlayerRating;
    data.BotRatingPhysical = statistics.BotRatingPhysical;
    data.BotRatingVisual = statistics.BotRatingVisual;
    Record().SaveMatchAnalyticsToLastToken(data);
}

// Reads nothing but the entry, so a retry after a restart can rebuild the request from the saved
// record.
RewardTokenClaimManager::Request RewardTokenClaimManager::CreateRequest(const OutcomeData& entry) {
    Request request;
    std::string token;
    // A token that cannot be decoded is sent empty rather than with partly decoded bytes; the rest
    // of the request is still filled.
    if (!FromBase64(entry.RewardToken, token)) token.clear();
    request.set_reward_token(token);
    // Cast by number: the stored enum and the protocol's must keep equal values. The performer
    // casts below rely on the same.
    request.set_outcome(static_cast<game::BotMatchOutcome>(entry.Outcome));
    request.set_match_duration(entry.MatchDurationInSeconds);
    request.set_character_id(entry.CharacterID);
    request.set_stamina(entry.StaminaBelowThresholdCount);
    request.set_player_rating(entry.PlayerRating);
    request.set_bot_rating_physical(entry.BotRatingPhysical);
    request.set_bot_rating_visual(entry.BotRatingVisual);

    if (entry.UsedAbilities.empty()) {
        game::MatchAbilityInfo& error = *request.add_used_abilities();
        error.set_performer(game::MatchAbilityInfo::USER);
        error.set_ability("error");
        error.set_ready_amount(-1);
        error.set_used_amount(-1);
        error.set_pressed_amount(-1);
    }
    // Runs zero times when the "error" entry was added, so the two never mix.
    for (const MatchUsedAbilityInfo& ability : entry.UsedAbilities) {
        game::MatchAbilityInfo& info = *request.add_used_abilities();
        info.set_performer(static_cast<game::MatchAbilityInfo::Performer>(ability.Performer));
        info.set_ability(ability.ProductID);
        info.set_ready_amount(ability.ReadyAmount);
        info.set_used_amount(ability.TimesUsed);
        info.set_pressed_amount(ability.TimesPressed);
    }
    for (const MatchEquipmentInfo& equipment : entry.EquipmentsInfo) {
        game::MatchEquipmentInfo& info = *request.add_used_equipments();
        info.set_equipment_id(equipment.EquipmentId);
        info.set_equipment_slot(equipment.EquipmentSlot);
    }
    if (entry.BotDetails.empty()) {
        game::MatchBotDetail& error = *request.add_bot_details();
        error.set_bot_id(-1);
        error.set_bot_difficulty("error");
        error.set_bot_level(-1);
        error.set_max_stamina(-1);
    }
    for (const MatchBotDetail& bot : entry.BotDetails) {
        game::MatchBotDetail& detail = *request.add_bot_details();
        detail.set_bot_id(bot.BotId);
        detail.set_bot_difficulty(bot.BotDifficulty);
        detail.set_bot_level(bot.BotLevel);
        detail.set_max_stamina(bot.MaxStamina);
    }
    for (const MatchSetResult& set : entry.SetResults) {
        game::MatchSetDetails& details = *request.add_set_details();
        details.set_user_points(set.PlayerScore);
        details.set_opponent_points(set.OpponentScore);
    }
    if (entry.JumpShotTrackers.empty()) {
        game::JumpShotDetails& error = *request.add_jump_shot_details();
        error.set_performer(game::JumpShotDetails::USER);
        error.set_jump_shot(-1);
        error.set_jump_smash(-1);
        error.set_successful(-1);
        error.set_unsuccessful(-1);
        error.set_returned(-1);
    }
    for (const JumpShotTracker& tracker : entry.JumpShotTrackers) {
        game::JumpShotDetails& details = *request.add_jump_shot_details();
        details.set_performer(static_cast<game::JumpShotDetails::Performer>(tracker.playerType));
        details.set_jump_shot(tracker.JumpShotCount);
        details.set_jump_smash(tracker.JumpSmashCount);
        details.set_successful(tracker.SuccessfulJumpSmash);
        details.set_unsuccessful(tracker.UnsuccessfulJumpSmash);
        details.set_returned(tracker.ReturnedJumpSmashes);
    }
    AddConsumables(entry.ConsumableUsages, *request.mutable_consumable_details());
    AddConsumables(entry.OpponentConsumableUsages, *request.mutable_opponent_consumable_details());
    return request;
}

}  // namespace Corvalis::Services
