// The tracker against the real match driver: event sequences fed on the
// driver's game-event queue over a prepared match, the wall-clock duration,
// the draw-limit update and the bot details.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatchStatsFixture.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/Actions.h"
#include "simulation/bots/BotState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/ScoreInfo.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameState.h"
#include "simulation/state/PlayerState.h"

namespace MatchStatsTest {
namespace {

namespace GameEvents = Events::Game::GameEvents;
namespace S = Corvalis::Simulation;
using Corvalis::Services::BotMatchOutcome;
using Corvalis::Services::BreakConsumable;
using Corvalis::Services::MatchStatistics;
using Orvex::Tornel::Physics::ZRFloat;

// What a case feeds: the game events of a match, each raised as the
// simulation would, over the prepared match's current state.
class Feed {
public:
    Feed(Corvalis::Match::MatchManager& driver, GameState& now) : driver(driver), now(now) {}

    // `actor` plays `action`: it becomes the actor's last action, then the
    // event is raised.
    void Act(std::int32_t actor, std::shared_ptr<S::AAction> action) {
        PlayerState& player = GameStateExtensions::GetPlayerState(now, actor);
        player.LastTriggeredAction = action;
        now.BallState.LastPlayerIdToTouch = actor;
        driver.GameEvents().Publish(GameEvents::ActionTriggered(action, player));
    }
    void JumpSmash(std::int32_t actor) { Act(actor, std::make_shared<S::JumpSmashAction>()); }
    // `scorer` gets a point while `lastTouch` touched the shuttle last.
    void Point(std::int32_t scorer, std::int32_t lastTouch) {
        now.BallState.LastPlayerIdToTouch = lastTouch;
        PlayerState& player = GameStateExtensions::GetPlayerState(now, scorer);
        ++player.Score;
        driver.GameEvents().Publish(
            GameEvents::ScoreChanged({scorer, Gameplay::Controllers::ScoreType::Point}, player.Score));
    }
    // The stamina of `player` goes from `before` to `after` (fractions of the bar).
    void Stamina(std::int32_t player, ZRFloat before, ZRFloat after) {
        const auto& state = GameStateExtensions::GetPlayerState(now, player).StaminaState();
        state->BarState.Current = after;
        driver.GameEvents().Publish(GameEvents::StaminaChanged(state, before));
    }
    [[nodiscard]] ZRFloat Threshold(std::int32_t player) const {
        const auto& state = GameStateExtensions::GetPlayerStateReadonly(now, player).StaminaState();
        return ZRFloat::FromNumber(Orvex::Corvalis::Debug::StaminaParameters::StaminaLowThreshold().Value()) *
               state->BarState.Maximum();
    }
    // A drink raises the stamina of `player` from `before` to `after` in break `breakNumber`.
    void Drink(std::int32_t player, std::int32_t breakNumber, const std::string& id, std::int32_t before,
               std::int32_t after) {
        const auto& state = GameStateExtensions::GetPlayerState(now, player).StaminaState();
        state->BarState.Current = ZRFloat(after);
        driver.GameEvents().Publish(
            GameEvents::ConsumableDrinkUsed(breakNumber, player, id, "rare", before, state));
    }
    void Snack(std::int32_t player, std::int32_t breakNumber, std::int32_t before, std::int32_t after) {
        const auto& state = GameStateExtensions::GetPlayerState(now, player).AbilityState();
        state->NumberOfCharges = after;
        driver.GameEvents().Publish(GameEvents::ConsumableSnackUsed(breakNumber, player, "CommonEnergySnack",
                                                                    "common", before, state));
    }
    // A set ends `playerPoints`-`opponentPoints`, won by `winner`.
    void SetEnd(std::int32_t winner, std::int32_t playerPoints, std::int32_t opponentPoints,
                std::int32_t playerStamina, std::int32_t opponentStamina) {
        ++GameStateExtensions::GetPlayerState(now, winner).SetScore;
        driver.GameEvents().Publish(
            GameEvents::SetEnded(playerPoints, playerStamina, opponentPoints, opponentStamina));
    }
    void Ability(std::int32_t player) {
        const auto& state = GameStateExtensions::GetPlayerState(now, player).AbilityState();
        driver.GameEvents().Publish(GameEvents::AbilityCharged(state));
        driver.GameEvents().Publish(GameEvents::AbilityEnabled(state));
        driver.GameEvents().Publish(GameEvents::AbilityDisabled(state));
    }

private:
    Corvalis::Match::MatchManager& driver;
    GameState& now;
};

using Corvalis::Services::ConsumableUsages;

// The log entry under (break, id), or a record with UsedAmount -1.
ConsumableUsages Entry(const Corvalis::Services::ConsumableLog& log, std::int32_t breakNumber,
                       const std::string& id) {
    auto found = log.find({breakNumber, id});
    return found != log.end() ? found->second : ConsumableUsages{0, "", "", -1, 0, 0};
}

class TrackerEvents : public MatchStatsTest {
protected:
    TrackerEvents() {
        Prepare();
        GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{});
    }
};

TEST_F(TrackerEvents, SequencesOfGameEvents) {
    struct Case {
        const char* name;
        std::function<void(Feed&)> play;
        std::function<void(const MatchStatistics&, Feed&)> check;
    };
    const Case cases[] = {
        {"the same drink twice in a break is one record; in another break a second",
         [](Feed& f) {
             f.Drink(0, 1, "RareStaminaDrink", 40, 70);
             f.Drink(0, 1, "RareStaminaDrink", 70, 95);
             f.Drink(0, 2, "RareStaminaDrink", 50, 80);
             f.Drink(1, 1, "RareStaminaDrink", 30, 60);
             f.Snack(0, 1, 0, 1);
         },
         [](const MatchStatistics& s, Feed&) {
             const auto first = Entry(s.ConsumableUsages, 1, "RareStaminaDrink");
             EXPECT_EQ(first.UsedAmount, 2);
             EXPECT_EQ(first.ValueBeforeUsage, 40);
             EXPECT_EQ(first.ValueAfterUsage, 95);
             EXPECT_EQ(first.Rarity, "rare");
             EXPECT_EQ(first.Break, 1);
             const auto second = Entry(s.ConsumableUsages, 2, "RareStaminaDrink");
             EXPECT_EQ(second.UsedAmount, 1);
             EXPECT_EQ(second.ValueBeforeUsage, 50);
             EXPECT_EQ(second.ValueAfterUsage, 80);
             const auto snack = Entry(s.ConsumableUsages, 1, "CommonEnergySnack");
             EXPECT_EQ(snack.UsedAmount, 1);
             EXPECT_EQ(snack.ValueBeforeUsage, 0);
             EXPECT_EQ(snack.ValueAfterUsage, 1) << "the charges after the use";
             EXPECT_EQ(s.ConsumableUsages.size(), 3u);
             ASSERT_EQ(s.OpponentConsumableUsages.size(), 1u);
             EXPECT_EQ(Entry(s.OpponentConsumableUsages, 1, "RareStaminaDrink").ValueAfterUsage, 60);
         }},
        {"a fall to exactly the threshold counts once, staying below nothing, a new fall again, the bot's "
         "too",
         [](Feed& f) {
             const ZRFloat t = f.Threshold(0);
             const ZRFloat step = ZRFloat(1);
             f.Stamina(0, t + step, t);  // counts
             f.Stamina(0, t, t - step);  // already at the threshold
             f.Stamina(0, t - step, t - step - step);
             f.Stamina(0, t - step, t + step);                            // rises above
             f.Stamina(0, t + step, t - step);                            // counts
             f.Stamina(1, f.Threshold(1) + step, f.Threshold(1) - step);  // the bot's, counts
             f.Stamina(1, f.Threshold(1) + step, f.Threshold(1) + step);
         },
         [](const MatchStatistics& s, Feed&) { EXPECT_EQ(s.StaminaBellowThresholdLevelCount, 3); }},
        {"a jump smash winning as the last touch; a point lost after one's own jump smash",
         [](Feed& f) {
             f.JumpSmash(0);
             f.Point(0, 0);  // successful for the player
             f.JumpSmash(0);
             f.Point(1, 0);  // into the net: the player touched last
             f.JumpSmash(1);
             f.Act(0, std::make_shared<S::ClearOverheadAction>());
             f.Point(1, 0);  // the bot's smash was answered: no outcome for it
         },
         [](const MatchStatistics& s, Feed&) {
             ASSERT_EQ(s.JumpShotTrackers.size(), 2u);
             EXPECT_EQ(s.JumpShotTrackers[0].SuccessfulJumpSmash, 1);
             EXPECT_EQ(s.JumpShotTrackers[0].UnsuccessfulJumpSmash, 1);
             EXPECT_EQ(s.JumpShotTrackers[0].JumpSmashCount, 2);
             EXPECT_EQ(s.JumpShotTrackers[1].SuccessfulJumpSmash, 0);
             EXPECT_EQ(s.JumpShotTrackers[1].UnsuccessfulJumpSmash, 0);
             EXPECT_EQ(s.JumpShotTrackers[1].ReturnedJumpSmashes, 1);
             ASSERT_EQ(s.MatchSetResults.size(), 1u);
             EXPECT_EQ(s.MatchSetResults[0].PlayerScore, 1);
             EXPECT_EQ(s.MatchSetResults[0].OpponentScore, 2);
         }},
        {"a jump smash answered by a serve is not returned; by a shot it is",
         [](Feed& f) {
             f.JumpSmash(1);
             f.Act(0, std::make_shared<S::ClearServeAction>());
             f.JumpSmash(1);
             f.Act(0, std::make_shared<S::DropServeAction>());
             f.JumpSmash(1);
             f.Act(0, std::make_shared<S::JumpShotAction>());
         },
         [](const MatchStatistics& s, Feed&) {
             EXPECT_EQ(s.JumpShotTrackers[1].ReturnedJumpSmashes, 1);
             EXPECT_EQ(s.JumpShotTrackers[1].JumpSmashCount, 3);
             EXPECT_EQ(s.JumpShotTrackers[0].JumpShotCount, 1);
             EXPECT_EQ(s.JumpShotTrackers[0].JumpSmashCount, 0);
         }},
        {"the ability's jump smash counts as a jump smash; ability bar, press and end per side",
         [](Feed& f) {
             f.Act(0, std::make_shared<S::JumpSmashAbilityAction>());
             f.Point(0, 0);
             f.Ability(0);
             f.Ability(0);
             f.Ability(1);
         },
         [](const MatchStatistics& s, Feed&) {
             EXPECT_EQ(s.JumpShotTrackers[0].JumpSmashCount, 1);
             EXPECT_EQ(s.JumpShotTrackers[0].SuccessfulJumpSmash, 1);
             ASSERT_EQ(s.MatchAbilitiesInfo.size(), 2u);
             EXPECT_EQ(s.MatchAbilitiesInfo[0].Performer, Corvalis::Services::PerformerType::User);
             EXPECT_EQ(s.MatchAbilitiesInfo[0].ReadyAmount, 2);
             EXPECT_EQ(s.MatchAbilitiesInfo[0].TimesPressed, 2);
             EXPECT_EQ(s.MatchAbilitiesInfo[0].TimesUsed, 2);
             EXPECT_EQ(s.MatchAbilitiesInfo[1].Performer, Corvalis::Services::PerformerType::Bot);
             EXPECT_EQ(s.MatchAbilitiesInfo[1].TimesUsed, 1);
             EXPECT_FALSE(s.MatchAbilitiesInfo[0].ProductID.empty());
         }},
        {"two sets: two results, stamina records for breaks 1 and 2 in both logs",
         [](Feed& f) {
             f.SetEnd(0, 4, 2, 61, 55);
             f.SetEnd(0, 3, 1, 48, 40);
             GlobalEventDispatcher::Publish(MatchEvents::Ended(true));
         },
         [](const MatchStatistics& s, Feed&) {
             ASSERT_EQ(s.MatchSetResults.size(), 2u);
             EXPECT_EQ(s.MatchSetResults[0].PlayerScore, 4);
             EXPECT_EQ(s.MatchSetResults[0].OpponentScore, 2);
             EXPECT_EQ(s.MatchSetResults[1].PlayerScore, 3);
             for (const std::int32_t b : {1, 2}) {
                 SCOPED_TRACE(b);
                 const auto mine = Entry(s.ConsumableUsages, b, "stamina");
                 EXPECT_EQ(mine.Rarity, "none");
                 EXPECT_EQ(mine.UsedAmount, 0);
                 EXPECT_EQ(mine.ValueBeforeUsage, mine.ValueAfterUsage);
                 EXPECT_EQ(mine.ValueBeforeUsage, b == 1 ? 61 : 48);
                 EXPECT_EQ(Entry(s.OpponentConsumableUsages, b, "stamina").ValueAfterUsage, b == 1 ? 55 : 40);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a match of its own: opponent-found starts new records.
        GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{});
        Now().PlayerOne.Score = Now().PlayerTwo.Score = 0;
        Now().PlayerOne.SetScore = Now().PlayerTwo.SetScore = 0;
        Feed feed(*driver, Now());
        c.play(feed);
        c.check(tracker->Current(), feed);
    }
}

TEST_F(TrackerEvents, EndDropsTheTrailingSetAndUnsubscribes) {
    Feed feed(*driver, Now());
    feed.Point(0, 0);
    GlobalEventDispatcher::Publish(MatchEvents::Ended(false));
    EXPECT_TRUE(tracker->MatchSetResults().empty()) << "the set in progress when the match was left";
    GlobalEventDispatcher::Publish(MatchEvents::Ended(false));
    EXPECT_TRUE(tracker->MatchSetResults().empty());
    feed.JumpSmash(0);
    feed.Point(0, 0);
    EXPECT_EQ(tracker->JumpShotTrackers()[0].JumpSmashCount, 0) << "no game events after the end";
    EXPECT_TRUE(tracker->MatchSetResults().empty());
}

// A new match gets new records; those handed out before keep their values.
TEST_F(TrackerEvents, OpponentFoundStartsNewRecords) {
    Feed feed(*driver, Now());
    feed.Drink(0, 1, "RareStaminaDrink", 40, 70);
    feed.JumpSmash(0);
    const MatchStatistics before = tracker->Current();
    GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{});
    const MatchStatistics after = tracker->Current();
    EXPECT_EQ(before.ConsumableUsages.size(), 1u);
    EXPECT_EQ(before.JumpShotTrackers[0].JumpSmashCount, 1);
    EXPECT_TRUE(after.ConsumableUsages.empty());
    EXPECT_EQ(after.JumpShotTrackers[0].JumpSmashCount, 0);
    ASSERT_EQ(after.MatchSetResults.size(), 1u);
    EXPECT_EQ(after.MatchSetResults[0].PlayerScore, 0);
    // One subscription per match: a point counts once.
    feed.Point(0, 0);
    EXPECT_EQ(tracker->MatchSetResults()[0].PlayerScore, Now().PlayerOne.Score);
    feed.JumpSmash(0);
    EXPECT_EQ(tracker->JumpShotTrackers()[0].JumpSmashCount, 1);
}

// The ratings and the one bot-details entry of the match; a second entry for
// a difficulty update.
TEST_F(TrackerEvents, RatingsAndBotDetailsOfTheMatch) {
    const S::BotState* bot = driver->CurrentBotState();
    ASSERT_NE(bot, nullptr);
    const MatchStatistics s = tracker->Current();
    ASSERT_EQ(s.BotMatchBotDetails.size(), 1u);
    EXPECT_EQ(s.BotMatchBotDetails[0].BotId, bot->Settings().Id());
    EXPECT_EQ(s.BotMatchBotDetails[0].BotDifficulty, bot->Settings().Difficulty().value_or(""));
    EXPECT_EQ(s.BotMatchBotDetails[0].MaxStamina, Now().PlayerTwo.Stamina.Value().IntValue());
    EXPECT_GT(s.BotMatchBotDetails[0].MaxStamina, 0);
    EXPECT_EQ(s.PlayerRating, Now().PlayerOne.GetAvatarRating());
    EXPECT_GT(s.BotRatingPhysical, 0);
    GlobalEventDispatcher::Publish(MatchEvents::OnBotDifficultyUpdate{});
    EXPECT_EQ(tracker->BotMatchBotDetails().size(), 2u);
}

// Ratings arriving with no bot state (no match driver): no entry.
TEST_F(MatchStatsTest, NoBotStateGivesNoBotDetailsEntry) {
    ASSERT_EQ(driver->CurrentBotState(), nullptr);
    GlobalEventDispatcher::Publish(MatchEvents::RatingsDefined(120, 90, 100));
    EXPECT_TRUE(tracker->Current().BotMatchBotDetails.empty());
    EXPECT_EQ(tracker->PlayerRating(), 120);
    EXPECT_EQ(tracker->BotRatingVisual(), 90);
    EXPECT_EQ(tracker->BotRatingPhysical(), 100);
}

// Wall-clock seconds: time in the background counts, and the duration stops
// at the end.
TEST_F(MatchStatsTest, DurationCountsBackgroundTimeOnTheWallClock) {
    Prepare();
    Grant();
    PlayUntilStarted();
    EXPECT_EQ(tracker->MatchDuration(), 0);
    wallClock.Advance(std::chrono::seconds(7));
    Frames(1);
    EXPECT_EQ(tracker->MatchDuration(), 7);
    // In the background: the engine's clock stands still, the wall clock goes on.
    GetEngine().SetApplicationPause(true);
    wallClock.Advance(std::chrono::seconds(300));
    GetEngine().SetApplicationPause(false);
    Frames(1);
    EXPECT_EQ(tracker->MatchDuration(), 307);
    driver->EndMatch(false, false);
    ASSERT_TRUE(FramesUntil([this] { return !driver->IsPlaying; }, 200));
    const std::int32_t atEnd = tracker->MatchDuration();
    EXPECT_EQ(atEnd, 307) << "the wall clock stood still while the match ended";
    wallClock.Advance(std::chrono::seconds(60));
    Frames(3);
    EXPECT_EQ(tracker->MatchDuration(), atEnd);
}

// The draw-limit update: a match that ends after the limit on the wall
// clock (time away) but before it on the engine clock keeps its final
// outcome; the update does not fire later, nor after the scene is gone.
TEST_F(MatchStatsTest, NoTokenUpdateAfterTheMatchHasEnded) {
    Prepare();
    Grant("ended");
    PlayUntilStarted();
    EXPECT_TRUE(tracker->IsDrawLimitUpdatePending());
    wallClock.Advance(std::chrono::seconds(static_cast<int>(DrawLimit()) + 100));
    driver->EndMatch(false, true);
    ASSERT_TRUE(FramesUntil([this] { return !driver->IsPlaying; }, 200));
    EXPECT_FALSE(tracker->IsDrawLimitUpdatePending());
    claims->UpdateLastRewardToken(true, true, false);
    ASSERT_EQ(Record().rewardTokenOutcomes.size(), 1u);
    ASSERT_EQ(Record().rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win);
    Frames(static_cast<int>(DrawLimit() / 0.02f) + 50);
    EXPECT_EQ(Record().rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win);
}

TEST_F(MatchStatsTest, SceneUnloadCancelsTheDrawLimitUpdate) {
    Prepare();
    Grant("left");
    PlayUntilStarted();
    ASSERT_TRUE(tracker->IsDrawLimitUpdatePending());
    GetEngine().UnloadScene(Corvalis::Match::MatchScene::SceneName);
    Frames(2);
    EXPECT_FALSE(tracker->IsDrawLimitUpdatePending());
}

// A match cut off by the connection publishes no end: its update does
// nothing once the limit passes, and the next match found drops it.
TEST_F(MatchStatsTest, ACutOffMatchsUpdateNeverReachesItsToken) {
    Prepare();
    Grant("cut off");
    PlayUntilStarted();
    ASSERT_TRUE(tracker->IsDrawLimitUpdatePending());
    GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(0));
    Frames(2);
    ASSERT_FALSE(driver->IsPlaying);
    EXPECT_TRUE(tracker->IsDrawLimitUpdatePending());
    GlobalEventDispatcher::Publish(MatchEvents::OpponentFound{});
    EXPECT_FALSE(tracker->IsDrawLimitUpdatePending());

    // Left to the limit on a new start, it still checks its own match.
    GlobalEventDispatcher::Publish(MatchEvents::Started{});
    ASSERT_TRUE(tracker->IsDrawLimitUpdatePending());
    Record().rewardTokenOutcomes[0].Outcome = BotMatchOutcome::Win;
    wallClock.Advance(std::chrono::seconds(static_cast<int>(DrawLimit()) + 5));
    Frames(static_cast<int>(DrawLimit() / 0.02f) + 50);
    EXPECT_FALSE(tracker->IsDrawLimitUpdatePending());
    EXPECT_EQ(Record().rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win)
        << "the closed match is not updated";
}

// While the match is on, the limit's update stores the provisional outcome:
// past the limit on the wall clock, a player who left.
TEST_F(MatchStatsTest, DrawLimitUpdateRecordsTheRunningMatch) {
    Prepare();
    Grant("running");
    PlayUntilStarted();
    ASSERT_EQ(Record().rewardTokenOutcomes.size(), 1u);
    Record().rewardTokenOutcomes[0].Outcome = BotMatchOutcome::Win;
    // The match's steps stop (the match itself goes on), so that no point
    // updates the token before the limit does.
    wallClock.Advance(std::chrono::seconds(static_cast<int>(DrawLimit()) + 5));
    Frames(1);
    driver->Stop();
    Frames(static_cast<int>(DrawLimit() / 0.02f) + 50);
    EXPECT_FALSE(tracker->IsDrawLimitUpdatePending());
    EXPECT_EQ(Record().rewardTokenOutcomes[0].Outcome, BotMatchOutcome::PlayerLeft);
}

}  // namespace
}  // namespace MatchStatsTest
