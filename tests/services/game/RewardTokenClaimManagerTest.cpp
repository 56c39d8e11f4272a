// Reward-token claims against the loopback backend on the manual clock: the
// outcome rule, the request, both timer kinds, the answers, the connection
// gate and the running match's token.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "GameServicesFixture.h"
#include "platform/engine/GameObject.h"
#include "qbx.proto/qbx.pb.h"
#include "services/game/RewardTokenClaimManager.h"
#include "support/BundledEconomy.h"

namespace GameServicesTest {
namespace {

namespace game = brelmont::vorlink::user_proto;
using Corvalis::Services::BotMatchOutcome;
using Corvalis::Services::OutcomeData;
using Corvalis::Services::RewardTokenClaimManager;
using Corvalis::Services::RewardTokenClaimTiming;
using Answer = game::CollectBotMatchRewardResponse;

// Answers a single setting, the character id, and gives an empty string for every other one.
// "char_7" is the value the claim tests expect back in the request's character_id.
class FakeUserSettings final : public Corvalis::Characters::IUserSettings {
public:
    std::string GetUserSetting(const std::string& settingId) override {
        return settingId == "character_id" ? "char_7" : "";
    }
    void SetUserSetting(const std::string&, const std::string&, bool) override {}
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
};

// Tests write the statistics field directly. Current() hands out a copy, so a change made after an
// outcome was recorded shows only in the next recording.
class FakeTracker final : public Corvalis::Services::IMatchStatisticsTracker {
public:
    Corvalis::Services::MatchStatistics Current() const override { return statistics; }
    Corvalis::Services::MatchStatistics statistics;
};

// The claims the backend received, and the answers it gives them in turn
// (success once the script is used up). Safe from the backend's threads.
class ClaimScript {
public:
    // Appends behind the answers not yet used, so a test can script in several steps without
    // losing any.
    void Script(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }
    // The claim is recorded and its answer picked under one lock, so the first scripted answer
    // belongs to the first entry of Claims(), the second to the second, and so on.
    Answer Next(const game::CollectBotMatchRewardRequest& request) {
        std::lock_guard lock(mutex_);
        claims_.push_back(request);
        Answer answer;
        if (answers_.empty()) {
            // Touching the success message is what selects the result case. An Answer left as
            // constructed has no case set, which the manager treats as a parse error and retries.
            answer.mutable_success();
        } else {
            answer = answers_.front();
            answers_.pop_front();
        }
        return answer;
    }
    // Returns a copy, so a test can walk the list after the lock is released while the backend may
    // still be adding to it.
    std::vector<game::CollectBotMatchRewardRequest> Claims() const {
        std::lock_guard lock(mutex_);
        return claims_;
    }

private:
    // Mutable so that the const Claims() can lock it too.
    mutable std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<game::CollectBotMatchRewardRequest> claims_;
};

Answer Retry() {
    Answer answer;
    answer.mutable_retry()->set_reason(Answer::Retry::COLLECT_RATE_EXCEEDED);
    return answer;
}
// The reason matters to the caller: EXPIRED ends in the unable event and the token's deletion,
// while ALREADY_COLLECTED settles the token as paid and makes the manager read the paid records
// again.
Answer Failure(Answer::Failure::Reason reason = Answer::Failure::EXPIRED) {
    Answer answer;
    answer.mutable_failure()->set_reason(reason);
    return answer;
}

// The cases fix the order of the checks. A forfeit wins over everything, a duration up to and
// including the limit is a draw, an unfinished match past the limit counts as left, and only then
// does the winner flag choose Win or Loss.
TEST(RewardTokenClaimOutcome, ForfeitThenDrawLimitThenEndThenWinner) {
    struct Case {
        bool winner, reachedEnd, forfeit;
        std::int32_t duration;
        BotMatchOutcome expected;
    };
    constexpr float limit = 30;
    const Case cases[] = {
        {true, true, true, 10, BotMatchOutcome::PlayerLeft},  // a forfeit is never a draw
        {false, false, true, 200, BotMatchOutcome::PlayerLeft},
        {false, false, false, 29, BotMatchOutcome::Draw},  // not finished, within the limit
        {false, false, false, 31, BotMatchOutcome::PlayerLeft},
        {true, true, false, 31, BotMatchOutcome::Win},
        {false, true, false, 31, BotMatchOutcome::Loss},
        {true, true, false, 30, BotMatchOutcome::Draw},  // exactly the limit
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace names the failing row by its flags and
        // duration.
        SCOPED_TRACE(::testing::Message() << c.winner << c.reachedEnd << c.forfeit << " " << c.duration);
        EXPECT_EQ(
            RewardTokenClaimManager::CalculateOutcome(c.winner, c.reachedEnd, c.forfeit, c.duration, limit),
            c.expected);
    }
}

// Abilities, bot details and jump shots each go out with one placeholder entry of "error" and -1
// when nothing was stored, while sets and equipment stay empty. The stored token is base64 and the
// request carries its raw bytes: "AQL/" becomes 01 02 FF.
TEST(RewardTokenClaimRequest, MissingListsGoOutAsErrorEntriesAndStoredOnesInOrder) {
    OutcomeData missing;
    missing.RewardToken = "AQL/";
    missing.CharacterID = "char_1";
    const auto request = RewardTokenClaimManager::CreateRequest(missing);
    EXPECT_EQ(request.reward_token(), std::string("\x01\x02\xFF", 3));
    ASSERT_EQ(request.used_abilities_size(), 1);
    EXPECT_EQ(request.used_abilities(0).performer(), game::MatchAbilityInfo::USER);
    EXPECT_EQ(request.used_abilities(0).ability(), "error");
    EXPECT_EQ(request.used_abilities(0).ready_amount(), -1);
    EXPECT_EQ(request.used_abilities(0).used_amount(), -1);
    EXPECT_EQ(request.used_abilities(0).pressed_amount(), -1);
    ASSERT_EQ(request.bot_details_size(), 1);
    EXPECT_EQ(request.bot_details(0).bot_id(), -1);
    EXPECT_EQ(request.bot_details(0).bot_difficulty(), "error");
    ASSERT_EQ(request.jump_shot_details_size(), 1);
    EXPECT_EQ(request.jump_shot_details(0).returned(), -1);
    EXPECT_EQ(request.set_details_size(), 0);
    EXPECT_EQ(request.used_equipments_size(), 0);

    OutcomeData stored = missing;
    // The last three numbers are the ready, pressed and used amounts. Pressed and used differ (2
    // and 1), so swapping them while filling the request would fail the checks below.
    stored.UsedAbilities = {{Corvalis::Services::PerformerType::User, "smash", 3, 2, 1},
                            {Corvalis::Services::PerformerType::Bot, "dash", 1, 5, 4}};
    // Added as a match adds them: set 1's stamina record when the set ends,
    // then a drink in the break after it.
    stored.ConsumableUsages[{1, "stamina"}] = {1, "stamina", "none", 0, 55, 55};
    // In key order "drink" would come before "stamina" within set 1. The request has to follow the
    // order of insertion instead, so stamina is expected first.
    stored.ConsumableUsages[{1, "drink"}] = {1, "drink", "rare", 1, 55, 80};
    stored.ConsumableUsages[{2, "drink"}] = {2, "drink", "rare", 1, 40, 70};
    const auto full = RewardTokenClaimManager::CreateRequest(stored);
    ASSERT_EQ(full.used_abilities_size(), 2);
    EXPECT_EQ(full.used_abilities(1).performer(), game::MatchAbilityInfo::BOT);
    EXPECT_EQ(full.used_abilities(0).pressed_amount(), 2);
    EXPECT_EQ(full.used_abilities(0).used_amount(), 1);
    ASSERT_EQ(full.consumable_details_size(), 3);
    EXPECT_EQ(full.consumable_details(0).consumable(), "stamina") << "in the order the records were added";
    EXPECT_EQ(full.consumable_details(1).consumable(), "drink");
    EXPECT_EQ(full.consumable_details(1).break_(), 1);
    EXPECT_EQ(full.consumable_details(2).stats_after(), 70);
}

// Common ground for the claim tests. A test usually connects, builds the manager with MakeManager,
// stores tokens with PlayMatch, scripts the answers and calls TryToClaimReward; frames then run
// the countdown until the claim goes out.
class RewardTokenClaimManagerTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        Start();
        // The handler takes its own shared reference to the script, so the script lives as long as
        // the handler that may be called on a backend thread.
        backend->On<game::CollectBotMatchRewardRequest>(
            [script = script](const game::CollectBotMatchRewardRequest& request,
                              CorvaTest::BackendExchange& exchange) {
                const Answer answer = script->Next(request);
                exchange.Reply(answer);
            });
    }
    void TearDown() override {
        // The pointer does not own the component, which was created through its node, so it is
        // only cleared here and not deleted.
        manager = nullptr;
        GameServicesFixture::TearDown();
    }

    // The manager with a timer of the given kind next to it.
    template <class Timer>
    void MakeManager(RewardTokenClaimTiming timing) {
        // Manager and timer sit on the same node, and the timer has its timing before Construct
        // and Initialize run. The timing reads as first wait in seconds, growth per retry in
        // seconds, and number of attempts: {5, 10, 3} waits 5, 15 and 25 seconds.
        Platform::GameObject* node = Platform::GameObject::Create("RewardTokenClaimManager");
        manager = node->AddComponent<RewardTokenClaimManager>();
        node->AddComponent<Timer>()->SetTiming(timing);
        // The manager gets the addresses of this fixture's members. The last argument supplies the
        // draw limit of 30 seconds, so PlayMatch's default of 90 seconds is long enough to count
        // as a win.
        manager->Construct(*services, {&record, &tracker, &userSettings, [] { return 30.0f; }});
        manager->Initialize();
    }

    // A granted match played to its end: its token is stored with its outcome.
    std::string PlayMatch(const std::string& tokenBytes, std::int32_t duration = 90) {
        // The token has to be in the record before its outcome can be stored, and the duration has
        // to be set before UpdateLastRewardToken, since the outcome is worked out from it. The
        // result is the base64 form the record is searched by, not the raw bytes a claim carries.
        Orvex::Core::GlobalEventDispatcher::Publish(Events::Match::BotMatchTokenReceived(tokenBytes));
        tracker.statistics.MatchDuration = duration;
        manager->UpdateLastRewardToken(true, true, false);
        return Corvalis::Services::ToBase64(tokenBytes);
    }

    // 20 ms frames until a claim goes out; the frames it took.
    int FramesUntilClaim(int maxFrames = 2000) {
        // Gives 0 if a claim is already out, and maxFrames without failing if none goes out. The
        // default of 2000 frames is 40 seconds, above the longest wait used here (25 seconds).
        // Callers that ignore the count rely on their later checks.
        int frames = 0;
        while (!manager->IsAwaitingResponse() && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    void AwaitAnswer() {
        // Pump runs zero-length frames, so waiting for the answer takes nothing off the next
        // countdown and the frame counts stay exact. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(Pump([&] { return !manager->IsAwaitingResponse(); }));
    }

    // These are the raw token bytes in order of arrival, so tests compare them with the plain
    // names passed to PlayMatch.
    [[nodiscard]] std::vector<std::string> ClaimedTokens() const {
        std::vector<std::string> claimed;
        for (const auto& claim : script->Claims()) claimed.push_back(claim.reward_token());
        return claimed;
    }
    // Expects the base64 form, as returned by PlayMatch.
    [[nodiscard]] bool Stored(const std::string& base64) const { return record.AlreadyContainsToken(base64); }

    std::shared_ptr<ClaimScript> script = std::make_shared<ClaimScript>();
    Corvalis::Services::SaveData record;
    FakeTracker tracker;
    FakeUserSettings userSettings;
    RewardTokenClaimManager* manager = nullptr;
};

// The frames of 20 ms a claim's countdown takes. The counter subtracts the
// frame's float delta, 0.02f (a little under 0.02), from a float duration
// until nothing is left, and the claim goes out in that frame's Update:
// 5 s - 250 * 0.02f leaves 4e-6 s in float arithmetic, so the 5 s wait ends
// in the 251st frame; 15 s and 25 s come out at 750 and 1250 frames (their
// rounding falls the other way).
constexpr int FiveSecondClaimFrames = 251;
constexpr int FifteenSecondClaimFrames = 750;
constexpr int TwentyFiveSecondClaimFrames = 1250;

// The timer base with no settings row of its own.
class BareClaimTimer final : public Corvalis::Services::RewardTokenClaimTimeCounterBase {
protected:
    // An empty timing will do, because the test below sets up the counter itself.
    [[nodiscard]] RewardTokenClaimTiming TableTiming() const override { return {}; }
};

TEST_F(RewardTokenClaimManagerTest, TheTimerBaseMakesItsCounterOnceAndRetriesThroughIt) {
    auto* timer = Platform::GameObject::Create("Timer")->AddComponent<BareClaimTimer>();
    timer->Retry();  // before any Setup: nothing to retry
    EXPECT_EQ(timer->TimeCounterImplementation(), nullptr);
    timer->Setup();
    Orvex::Core::TimeCounter* counter = timer->TimeCounterImplementation();
    ASSERT_NE(counter, nullptr);
    // Three attempts of one second each. The counter starts with all three remaining, and each
    // Retry through the timer uses one.
    counter->Setup(Orvex::Core::TimerCounterData(3, 1.0f));
    // A later Setup (after a claimed token was deleted) keeps the counter and its callbacks.
    timer->Setup();
    // The same address alone would not rule out a counter that was rebuilt or reset, so the
    // untouched attempt count is checked as well.
    EXPECT_EQ(timer->TimeCounterImplementation(), counter);
    EXPECT_EQ(counter->RemainingAttempts(), 3);
    timer->Retry();
    EXPECT_EQ(counter->RemainingAttempts(), 2);
}

TEST_F(RewardTokenClaimManagerTest, TheNewestTokenIsClaimedFirstAndTheOlderAfterAFreshWait) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimExponentialTimeCounter>({5, 10, 3});
    const std::string older = PlayMatch("older");
    const std::string newer = PlayMatch("newer");
    // This only starts the countdown. The request leaves in a later frame, once the wait has run
    // out.
    manager->TryToClaimReward();
    EXPECT_EQ(FramesUntilClaim(), FiveSecondClaimFrames);
    AwaitAnswer();
    ASSERT_EQ(ClaimedTokens(), std::vector<std::string>{"newer"});
    EXPECT_FALSE(Stored(newer));
    const auto first = script->Claims().front();
    EXPECT_EQ(first.outcome(), game::WIN);
    EXPECT_EQ(first.character_id(), "char_7");
    EXPECT_EQ(first.match_duration(), 90);

    // TryToClaimReward is not called again: settling one token makes the manager start on the next
    // by itself. Had the growth of 10 seconds been applied, this wait would take 750 frames
    // instead of 251.
    EXPECT_EQ(FramesUntilClaim(), FiveSecondClaimFrames) << "a fresh initialValue wait, not a grown one";
    AwaitAnswer();
    EXPECT_EQ(ClaimedTokens(), (std::vector<std::string>{"newer", "older"}));
    EXPECT_FALSE(Stored(older));
    EXPECT_EQ(collected.size(), 2u);
    // 600 frames are 12 seconds, more than two full waits, so a third claim would have shown up.
    Frames(600);
    EXPECT_EQ(script->Claims().size(), 2u) << "idle once no token is left";
}

// The third retry uses up the last of the three attempts. The manager then reports once that it
// could not collect and stops, but keeps the token, since no answer has settled it.
TEST_F(RewardTokenClaimManagerTest, ExponentialWaitsGrowToTheMaximumThenOneUnableEventKeepsTheToken) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimExponentialTimeCounter>({5, 10, 3});
    const std::string token = PlayMatch("token");
    script->Script({Retry(), Retry(), Retry()});
    manager->TryToClaimReward();
    // Waits of 5, 5 + 10 and 5 + 2 * 10 seconds.
    for (const int expected :
         {FiveSecondClaimFrames, FifteenSecondClaimFrames, TwentyFiveSecondClaimFrames}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(FramesUntilClaim(), expected);
        AwaitAnswer();
    }
    EXPECT_EQ(unableToCollect, 1);
    EXPECT_TRUE(Stored(token));
    // 40 seconds, longer than the longest wait, to show that neither a fourth claim nor a second
    // report follows.
    Frames(2000);
    EXPECT_EQ(script->Claims().size(), 3u);
    EXPECT_EQ(unableToCollect, 1);
}

// With a growth of 0 the wait after a retry is zero seconds long, so even a frame of zero length
// completes it. The second claim finds the script used up and gets a success.
TEST_F(RewardTokenClaimManagerTest, TheConstantTimerClaimsAgainOnTheNextFrameAfterARetry) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({5, 0, 3});
    const std::string token = PlayMatch("token");
    script->Script({Retry()});
    manager->TryToClaimReward();
    EXPECT_EQ(FramesUntilClaim(), FiveSecondClaimFrames);
    // Only zero-length frames from here: no engine time passes.
    ASSERT_TRUE(Pump([&] { return script->Claims().size() == 2 && !manager->IsAwaitingResponse(); }));
    EXPECT_FALSE(Stored(token));
}

TEST_F(RewardTokenClaimManagerTest, AFailurePublishesTheEventWhileTheTokenIsStillStoredThenDeletesIt) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string token = PlayMatch("token");
    // A list rather than a flag, so that a missing event and a repeated one both fail the
    // comparison with a single true.
    std::vector<bool> storedAtEvent;
    auto watch =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Network::OnUnableToCollectMatchRewardEvent>(
            [&](const Events::Network::OnUnableToCollectMatchRewardEvent&) {
                storedAtEvent.push_back(Stored(token));
            });
    script->Script({Failure()});
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    EXPECT_EQ(storedAtEvent, std::vector<bool>{true});
    EXPECT_FALSE(Stored(token));
}

// The manager is built before there is a session. The 1 second wait ends well within the 200
// frames (4 seconds), yet the claim is held back rather than sent or dropped.
TEST_F(RewardTokenClaimManagerTest, ADueClaimWaitsForTheSessionAndGoesOutOnTheFirstConnectedFrame) {
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    PlayMatch("token");
    manager->TryToClaimReward();
    Frames(200);
    EXPECT_FALSE(manager->IsAwaitingResponse());
    EXPECT_TRUE(script->Claims().empty());
    // The connect and everything after it run on zero-length frames: the due
    // claim goes out as soon as the session is up, with no further wait.
    ASSERT_TRUE(Connect().first);
    ASSERT_TRUE(Pump([&] { return !script->Claims().empty() && !manager->IsAwaitingResponse(); }));
    EXPECT_EQ(ClaimedTokens(), std::vector<std::string>{"token"});
}

TEST_F(RewardTokenClaimManagerTest, TheRunningMatchsTokenIsNotClaimedUntilItsOutcomeIsRecorded) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    PlayMatch("older");
    // The next match is granted and, mid-match, its provisional outcome stored.
    Orvex::Core::GlobalEventDispatcher::Publish(Events::Match::BotMatchTokenReceived(std::string("running")));
    // 12 seconds is within the draw limit, so the provisional outcome is a draw. The final one, at
    // 95 seconds with the end reached, is a loss, which lets the last check tell which of the two
    // was sent.
    tracker.statistics.MatchDuration = 12;
    manager->UpdateLastRewardToken(false, false, false);
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    // Four seconds, several times the 1 second wait, in which the running match's token must stay
    // unclaimed although it is the newest.
    Frames(200);
    EXPECT_EQ(ClaimedTokens(), std::vector<std::string>{"older"});
    EXPECT_TRUE(Stored(Corvalis::Services::ToBase64("running")));

    tracker.statistics.MatchDuration = 95;
    // The end is now reached, so the outcome is final and the token may be claimed.
    manager->UpdateLastRewardToken(false, true, false);
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    ASSERT_EQ(ClaimedTokens(), (std::vector<std::string>{"older", "running"}));
    EXPECT_EQ(script->Claims().back().outcome(), game::LOSS) << "the real outcome, not the mid-match one";
}

TEST_F(RewardTokenClaimManagerTest, AnAnswerWithNoResultCaseIsLoggedAndRetried) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string token = PlayMatch("token");
    // A response with no result case selected is neither success, retry nor failure. The claim
    // that follows gets the default success.
    script->Script({Answer{}});
    manager->TryToClaimReward();
    FramesUntilClaim();
    ASSERT_TRUE(Pump([&] { return script->Claims().size() == 2 && !manager->IsAwaitingResponse(); }));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "An error occured on parsing response"));
    EXPECT_FALSE(Stored(token));
}

TEST_F(RewardTokenClaimManagerTest, APaidClaimWhoseProgressionDoesNotDecodeSettlesTheTokenAsCollected) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string token = PlayMatch("token");
    Answer paid;
    // Each of the three bytes announces a further byte that does not come, so this cannot parse as
    // a protobuf message, while the answer around it stays valid.
    paid.mutable_success()->set_user_progression(std::string("\xFF\xFF\xFF", 3));
    paid.mutable_success()->set_qbx_opaque_data("wallet-bytes");
    // A second claim of the same token would find it collected.
    script->Script({paid, Failure(Answer::Failure::ALREADY_COLLECTED)});
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    Frames(200);
    EXPECT_EQ(script->Claims().size(), 1u) << "not claimed again";
    EXPECT_FALSE(Stored(token));
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].RewardToken, token);
    EXPECT_EQ(unableToCollect, 0);
    // The wallet bytes came in the same answer as the broken progression and must be applied
    // regardless of it.
    ASSERT_EQ(remoteWallet.received.size(), 1u) << "the wallet change is applied";
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, "An error occured on parsing response"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "[VorlinkProtocolManager] Skipped the collected reward's progression: A user "
                             "progression update does not decode"));
}

TEST_F(RewardTokenClaimManagerTest, AnAlreadyCollectedAnswerSettlesTheTokenAndReadsThePaidRecordsAgain) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string older = PlayMatch("older");
    const std::string paid = PlayMatch("paid");
    script->Script({Failure(Answer::Failure::ALREADY_COLLECTED)});
    manager->TryToClaimReward();
    FramesUntilClaim();
    // Waits for the announcement rather than for the answer, because the announcement follows only
    // after the profile has been read again.
    ASSERT_TRUE(Pump([&] { return !alreadyCollected.empty(); }));
    EXPECT_EQ(alreadyCollected, std::vector<std::string>{paid});
    EXPECT_FALSE(Stored(paid)) << "settled as claimed";
    EXPECT_EQ(unableToCollect, 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, RewardTokenClaimManager::AlreadyCollectedMessage));
    // What the payment changed, read again: the wallet's state, the road's
    // points at their next read, and the profile before the announcement.
    EXPECT_EQ(remoteWallet.walletStateRequests, 1);
    EXPECT_EQ(prizeRoad.staleMarks, 1);
    const auto announced = std::find(effects.begin(), effects.end(), "already-collected");
    // The search stops at the announcement, so a profile effect that came after it would not
    // count.
    EXPECT_NE(std::find(effects.begin(), announced, "profile"), announced) << "the profile came first";

    // The next token goes out after a fresh wait and is paid as usual.
    FramesUntilClaim();
    AwaitAnswer();
    EXPECT_EQ(ClaimedTokens(), (std::vector<std::string>{"paid", "older"}));
    EXPECT_FALSE(Stored(older));
    // Only the older token is reported as collected; the one paid before appears in
    // alreadyCollected alone.
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].RewardToken, older);
}

// The token of a collected-before answer is settled at once, but what the
// player holds changes only once the paid records are read again: until
// then the manager is still settling.
TEST_F(RewardTokenClaimManagerTest, TheManagerIsSettlingUntilThePaidRecordsHaveBeenReadAgain) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string paid = PlayMatch("paid");
    std::mutex heldMutex;
    std::optional<std::string> heldProfile;  // the context id of the profile request held back
    // Set after Connect, so only profile requests from here on are held back. The handler keeps
    // the request's context id and sends no reply, under the lock because it runs apart from the
    // test's thread.
    backend->On<vorlink::user_proto::GetUserProfileRequest>(
        [&](const vorlink::user_proto::GetUserProfileRequest&, CorvaTest::BackendExchange& exchange) {
            std::lock_guard lock(heldMutex);
            heldProfile = exchange.ContextId();
        });
    script->Script({Failure(Answer::Failure::ALREADY_COLLECTED)});
    manager->TryToClaimReward();
    FramesUntilClaim();
    ASSERT_TRUE(Pump([&] {
        std::lock_guard lock(heldMutex);
        return heldProfile.has_value();
    }));
    EXPECT_FALSE(Stored(paid));
    // The claim itself has been answered, so only IsSettling shows that work is still going on.
    EXPECT_FALSE(manager->IsAwaitingResponse());
    EXPECT_TRUE(manager->IsSettling()) << "the paid records are still being read";

    vorlink::user_proto::GetUserProfileResponse profile;
    profile.mutable_success()->set_id("guest-1");
    {
        std::lock_guard lock(heldMutex);
        // The response carries the held request's context id, which ties it to the read the
        // manager is waiting for.
        backend->LatestConnection()->Send(CorvaTest::TestBackend::ServerMessage(profile, *heldProfile));
    }
    ASSERT_TRUE(Pump([&] { return !alreadyCollected.empty(); }));
    ASSERT_TRUE(Pump([&] { return !manager->IsSettling(); }));
}

TEST_F(RewardTokenClaimManagerTest, AClaimCutOffByAClosedConnectionIsNotAParseErrorAndIsClaimedOnTheNext) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    const std::string token = PlayMatch("token");
    // The backend takes the claim and never answers it.
    std::atomic<int> unanswered{0};
    // Takes the place of the scripted handler, so the claim is counted but stays open until the
    // connection closes. The counter is atomic because the backend raises it while the test polls
    // it.
    backend->On<game::CollectBotMatchRewardRequest>(
        [&unanswered](const game::CollectBotMatchRewardRequest&, CorvaTest::BackendExchange&) {
            ++unanswered;
        });
    manager->TryToClaimReward();
    FramesUntilClaim();
    ASSERT_TRUE(Pump([&] { return unanswered.load() == 1; }));
    services->CloseConnection();
    // Closing the connection has to end the open claim; otherwise the manager would go on waiting
    // for an answer that cannot come.
    ASSERT_TRUE(Pump([&] { return !manager->IsAwaitingResponse(); }));
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, RewardTokenClaimManager::ParseErrorMessage));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, RewardTokenClaimManager::ClosedBeforeAnswerMessage));
    EXPECT_TRUE(Stored(token));

    backend->On<game::CollectBotMatchRewardRequest>(
        [script = script](const game::CollectBotMatchRewardRequest& request,
                          CorvaTest::BackendExchange& exchange) { exchange.Reply(script->Next(request)); });
    ASSERT_TRUE(Connect().first);
    // A closed connection stops the claims, and connecting again does not resume them. Initialize
    // has to come first, then TryToClaimReward.
    manager->Initialize();
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    EXPECT_FALSE(Stored(token));
    EXPECT_EQ(collected.size(), 1u);
}

TEST_F(RewardTokenClaimManagerTest, AClosedConnectionStopsTheClaimsUntilTheNextInitialize) {
    ASSERT_TRUE(Connect().first);
    MakeManager<Corvalis::Services::RewardTokenClaimConstantTimeCounter>({1, 0, 3});
    PlayMatch("token");
    manager->TryToClaimReward();
    services->CloseConnection();
    ASSERT_TRUE(Connect().first);
    // Four seconds on the new connection against a 1 second wait: the countdown begun before the
    // close must not fire here.
    Frames(200);
    EXPECT_TRUE(script->Claims().empty());
    manager->Initialize();
    manager->TryToClaimReward();
    FramesUntilClaim();
    AwaitAnswer();
    EXPECT_EQ(ClaimedTokens(), std::vector<std::string>{"token"});
}

// The whole road over the game script: the grant's token, the claim's reward
// in the wallet, and the same token claimed again.
class RewardTokenClaimGameTest : public GameServicesFixture {};

// Here the game script answers the claims instead of a ClaimScript, so the token, the prize and
// the second claim's refusal come from the backend's own record of the match.
TEST_F(RewardTokenClaimGameTest, AGrantedTokenIsCollectedOnceAndASecondClaimIsAlreadyCollected) {
    Start();
    Fund("guest-1", 100);
    ASSERT_TRUE(Connect().first);
    Corvalis::Services::SaveData record;
    FakeTracker tracker;
    tracker.statistics.MatchDuration = 80;
    FakeUserSettings userSettings;
    Platform::GameObject* node = Platform::GameObject::Create("RewardTokenClaimManager");
    RewardTokenClaimManager* manager = node->AddComponent<RewardTokenClaimManager>();
    node->AddComponent<Corvalis::Services::RewardTokenClaimConstantTimeCounter>()->SetTiming(
        RewardTokenClaimTiming{1, 0, 3});
    manager->Construct(*services, {&record, &tracker, &userSettings, [] { return 30.0f; }});
    manager->Initialize();

    const auto entered = Await(services->GetGameNetworkProtocolManager().EnterMatchmaking("tier1"));
    ASSERT_EQ(entered.Type(), std::type_index(typeid(duvessa::user_proto::EnterLobbyResponse)));
    // The token is awaited separately from the lobby response, and CurrentToken is read only once
    // it has arrived.
    ASSERT_TRUE(Pump([&] { return !tokens.empty(); }));
    const std::string token = manager->CurrentToken();
    EXPECT_EQ(token, Corvalis::Services::ToBase64(tokens[0]));
    manager->UpdateLastRewardToken(true, true, false);
    manager->TryToClaimReward();
    // 100 frames are 2 seconds, twice the timer's 1 second wait.
    ASSERT_TRUE(FramesUntil([&] { return manager->IsAwaitingResponse(); }, 100));
    ASSERT_TRUE(Pump([&] { return !manager->IsAwaitingResponse(); }));
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].RewardToken, token);
    EXPECT_FALSE(record.AlreadyContainsToken(token));
    qbx::proto::FromServer reward;
    ASSERT_TRUE(reward.ParseFromString(remoteWallet.received.back().Bytes));
    // The expected prize is read from the bundled tiers, so the check follows the content when a
    // prize changes.
    EXPECT_EQ(reward.wallet_update().wallet_product_changes(0).changes(0).delta(),
              CorvaTest::ReadBundledTiers(CORVA_CONTENT_DIR).at("tier1").Prize)
        << "the won tier's prize";

    // The same token again: the server has already paid it, so the claim
    // settles without an unable report once the profile was read again.
    record.HandleBotMatchTokenReceived(tokens[0]);
    manager->UpdateLastRewardToken(true, true, false);
    manager->TryToClaimReward();
    ASSERT_TRUE(FramesUntil([&] { return manager->IsAwaitingResponse(); }, 100));
    // Once the announcement is in, the profile has been read again, so the last entry of profiles
    // checked below is the one that includes the first claim's payment.
    ASSERT_TRUE(Pump([&] { return !alreadyCollected.empty(); }));
    EXPECT_EQ(unableToCollect, 0);
    EXPECT_EQ(alreadyCollected, std::vector<std::string>{token});
    ASSERT_FALSE(profiles.empty());
    ASSERT_TRUE(profiles.back()->Progression);
    EXPECT_EQ(profiles.back()->Progression->FinalXp, 30u) << "the experience the first claim paid";
    EXPECT_FALSE(record.AlreadyContainsToken(token));
    // Both claims reached the backend, so the second was settled by its answer and not skipped on
    // the client.
    EXPECT_EQ(game->Claims().size(), 2u);
}

}  // namespace
}  // namespace GameServicesTest
