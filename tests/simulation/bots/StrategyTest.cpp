#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BotTestSupport.h"
#include "platform/engine/Time.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/bots/BotConfigurator.h"
#include "simulation/bots/BotStrategies.h"
#include "simulation/bots/StrategySelector.h"
#include "simulation/player/ActionSettings.h"
#include "simulation/player/PlayerPhysics.h"
#include "simulation/player/ReachCalculator.h"
#include "simulation/stamina/StaminaController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace {

using namespace Corvalis::Simulation;
using Corvalis::Configuration::BotsSetting;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Corvalis::Debug::BallParameters;
using Orvex::Corvalis::Debug::OptionValue;

// A plan as text: the move keys (direction, first and last frame), the shot
// key (its flag, or "none" for a key without one) and the Lock frame, all
// counted from frame 0, where the look-ahead starts.
std::string Describe(const BotInputList& keys) {
    std::string moves, shot, lock;
    std::int32_t first = 0, last = 0, count = 0;
    bool right = false;
    for (const auto& key : keys) {
        const std::int32_t frame = key->keyFrame;
        if (key->Right || key->Left) {
            if (count++ == 0) first = frame, right = key->Right;
            last = frame;
        } else if (key->Lock) {
            lock = "lock " + std::to_string(frame);
        } else {
            const char* flag = key->ClearShot   ? "clear"
                               : key->DropShot  ? "drop"
                               : key->JumpShot  ? "jump"
                               : key->SmartShot ? "smart"
                                                : "none";
            shot = std::string(flag) + " " + std::to_string(frame) + " | ";
        }
    }
    if (count > 0) {
        moves = std::string(right ? "R " : "L ") + std::to_string(first) + "-" + std::to_string(last) + " (" +
                std::to_string(count) + ") | ";
    }
    return moves + shot + lock;
}

// One strategy at a time over a scripted match state: the bot (player 1) at
// (3, -3) with speed 4 towards the net (0.08 a frame) and 2 away from it, the
// opponent's last touch, a shuttle that hangs nearly still (a gravity of
// -0.01) and a jump that rises 2 (jump force 0.2 under that gravity). The
// court: the net at 0, the middle of the bot's half at 3, 2 from the net the
// near-net line. Both stamina bars are full; the row is id 2's, with
// missChance 1, so every shot skips the flight test.
class StrategyTest : public CorvaTest::BotTest {
protected:
    StrategyTest() {
        BallParameters::BallGravity().SetValue(OptionValue(-0.01f));
        GameSettings::BallSettings.BaseRadius = ZRFloat::FromNumber(0.1f);
        CorvaTest::AvatarValues values;
        values.jump = 0.2f;
        avatar = std::make_shared<CorvaTest::FakeCorvaAvatar>(values);
        GameState state = CorvaTest::MakeMatchState(avatar, avatar);
        state.GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Playing);
        state.BallState.LastPlayerIdToTouch = 0;
        state.BallState.Velocity.Set(0, 0);
        states = &driver->Prepare(state);
        states->LastKeyFrame = states->CurrentKeyFrame = 0;
        StaminaSystem::StaminaController::Initialize(Current().PlayerOne, driver->GameEvents());
        StaminaSystem::StaminaController::Initialize(Current().PlayerTwo, driver->GameEvents());
        ReachCalculator::Initialize();
        info.ReachCalculator = &*ReachCalculator::PlayersReachCalculator[1];
        row = &UseBotRow(2).Settings();
        row->SetMissChance(1);
    }

    GameState& Current() { return states->GetState(states->CurrentKeyFrame); }
    PlayerState& Bot() { return Current().PlayerTwo; }
    BallState& Shuttle() { return Current().BallState; }
    void PlaceShuttle(FixedVector2 position) { Shuttle().Position = position; }
    static ZRFloat F(float value) { return ZRFloat::FromNumber(value); }

    template <class T>
    std::shared_ptr<T> Make() {
        auto strategy = std::make_shared<T>();
        strategy->ReconstructValues(info);
        return strategy;
    }
    // Evaluates the strategy with the evaluation's random number r first in the script.
    template <class T>
    PredictionResult Evaluate(T& strategy, float r, std::vector<float> draws = {}) {
        random.values.assign(draws.begin(), draws.end());
        random.values.push_front(r);
        return strategy.Evaluate(1, *row);
    }
    std::string Plan(IBotStrategy& strategy) { return Describe(strategy.GenerateInput(1, *states)); }

    // Where the shuttle must be for the bot to hit it standing at standX with
    // that aim offset, at the aim point's height less `below`.
    FixedVector2 ShuttleFor(float standX, FixedVector2 offset, float below = 0.1f) {
        return FixedVector2(F(standX), Bot().Position.Y()) + offset - FixedVector2(ZRFloat::Zero, F(below));
    }
    FixedVector2 Aim(ShotQuadrant quadrant) {
        return APredictionStrategy::GetQuadrantCenterOffset(Bot().RegularSettings(), 1, quadrant);
    }

    std::shared_ptr<CorvaTest::FakeCorvaAvatar> avatar;
    CorvaTest::FakeStatsEnvironment stats;
    StatesManager* states = nullptr;
    BotsSetting* row = nullptr;
    StrategyInfo info;
};

// ---- the clear and the drop ------------------------------------------------

TEST_F(StrategyTest, TheClearAndTheDropWalkToTheFirstAimPointTheBotCanReachAndSwingAWindUpEarlier) {
    struct Case {
        const char* name;
        // The shuttle: standing at standX under that aim point hits it.
        float standX;
        ShotQuadrant quadrant;
        float below;
        std::int32_t lastTouch;
        float missChance;
        PredictionResult expected;
        std::string plan;  // with the shot key "<shot>"
    };
    // A walk of n frames ends at the shot key, which goes in the input's
    // wind-up (3 frames) before the contact; the plan lasts the input's 8
    // frames after its key.
    const Case cases[] = {
        {"front aim point, 0.9 towards the net", 2.1f, ShotQuadrant::OverheadFront, 0.1f, 0, 1,
         PredictionResult::Success, "L 0-12 (13) | <shot> 12 | lock 20"},
        {"standing under the front aim point: no walk, the back one", 3.0f, ShotQuadrant::OverheadFront, 0.1f,
         0, 1, PredictionResult::Success, "L 0-8 (9) | <shot> 8 | lock 16"},
        {"standing under the back aim point: the front one, away from the net", 3.6f,
         ShotQuadrant::OverheadFront, 0.1f, 0, 1, PredictionResult::Success,
         "R 0-15 (16) | <shot> 15 | lock 23"},
        {"above every aim point", 2.1f, ShotQuadrant::OverheadFront, -0.5f, 0, 1,
         PredictionResult::Inconclusive, ""},
        {"low enough for the underarm aim points: the nearer underarm front one", 2.1f,
         ShotQuadrant::OverheadFront, 2.0f, 0, 1, PredictionResult::Success,
         "L 0-9 (10) | <shot> 9 | lock 17"},
        {"below the reach of the nearest aim point, which is not the last: passed over", 3.5f,
         ShotQuadrant::OverheadFront, 2.0f, 0, 1, PredictionResult::Success,
         "L 0-5 (6) | <shot> 5 | lock 13"},
        {"on the opponent's half", -2.0f, ShotQuadrant::OverheadFront, 0.1f, 0, 1,
         PredictionResult::Inconclusive, ""},
        {"the bot touched it last", 2.1f, ShotQuadrant::OverheadFront, 0.1f, 1, 1, PredictionResult::Break,
         ""},
        {"flight test: no shot of the input from where the bot stands", 2.1f, ShotQuadrant::OverheadFront,
         0.1f, 0, 0, PredictionResult::Inconclusive, ""},
    };
    struct Kind {
        std::shared_ptr<IBotStrategy> strategy;
        std::string shot;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceShuttle(ShuttleFor(c.standX, Aim(c.quadrant), c.below));
        Shuttle().LastPlayerIdToTouch = c.lastTouch;
        row->SetMissChance(c.missChance);
        for (const Kind& kind :
             {Kind{Make<ClearShotStrategy>(), "clear"}, Kind{Make<DropShotStrategy>(), "drop"}}) {
            SCOPED_TRACE(kind.shot);
            ASSERT_EQ(Evaluate(*kind.strategy, 0.5f), c.expected);
            if (c.expected != PredictionResult::Success) continue;
            std::string plan = c.plan;
            plan.replace(plan.find("<shot>"), 6, kind.shot);
            EXPECT_EQ(Plan(*kind.strategy), plan);
        }
    }
}

// ---- the smashes -----------------------------------------------------------

TEST_F(StrategyTest, TheClearSmashTakesItsCircleWhenTheEvaluationsNumberIsWithinItsChance) {
    struct Case {
        const char* name;
        float below;  // under the clear-smash circle's centre
        float stamina;
        float r;
        PredictionResult expected;
    };
    // Row: clearSmashChance 0.45, lowStaminaSmashThreshold 0.35, lowStaminaSmashChance 0.35.
    const Case cases[] = {
        {"r at the chance: taken", 0.1f, 1, 0.45f, PredictionResult::Success},
        {"r above the chance", 0.1f, 1, 0.46f, PredictionResult::Break},
        {"above the circle's centre", -0.2f, 1, 0.1f, PredictionResult::Inconclusive},
        {"dropped below the circle", 0.8f, 1, 0.1f, PredictionResult::Break},
        {"low stamina, r below the low-stamina chance: taken", 0.1f, 0.2f, 0.3f, PredictionResult::Success},
        {"low stamina, r at the low-stamina chance", 0.1f, 0.2f, 0.35f, PredictionResult::Break},
        {"stamina at the threshold counts as enough", 0.1f, 0.35f, 0.4f, PredictionResult::Success},
    };
    const ActionSettings circle = Bot().ClearSmashSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceShuttle(ShuttleFor(2.1f, circle.GetPlayerCenterOffset(1), c.below));
        auto& bar = Bot().StaminaState()->BarState;
        bar.Current = bar.Maximum() * ZRFloat::FromNumber(c.stamina);
        auto smash = Make<ClearSmashStrategy>();
        ASSERT_EQ(Evaluate(*smash, c.r), c.expected);
        if (c.expected == PredictionResult::Success)
            EXPECT_EQ(Plan(*smash), "L 0-12 (13) | clear 12 | lock 20");
    }
}

TEST_F(StrategyTest, TheDropSmashIsPlannedOnlyNearTheNetAndDrawsAFreshNumberForItsChance) {
    struct Case {
        const char* name;
        float standX;
        float r;
        std::vector<float> draws;
        PredictionResult expected;
    };
    // Row: dropSmashChance 0.35; the near-net line at 2.
    const Case cases[] = {
        {"a fresh number below the chance, whatever r", 1.9f, 0.99f, {0.34f}, PredictionResult::Success},
        {"a fresh number at the chance, whatever r", 1.9f, 0.0f, {0.35f}, PredictionResult::Break},
        {"behind the near-net line", 2.1f, 0.0f, {0.0f}, PredictionResult::Inconclusive},
    };
    const ActionSettings circle = Bot().DropSmashSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceShuttle(ShuttleFor(c.standX, circle.GetPlayerCenterOffset(1)));
        auto smash = Make<DropSmashStrategy>();
        ASSERT_EQ(Evaluate(*smash, c.r, c.draws), c.expected);
        if (c.expected == PredictionResult::Success)
            EXPECT_EQ(Plan(*smash), "L 0-14 (15) | drop 14 | lock 22");
    }
}

TEST_F(StrategyTest, TheJumpSmashJumpsWhenTheShuttleSitsWithinTheJumpAboveTheCircle) {
    struct Case {
        const char* name;
        // How high the bot must jump for the shuttle to sit half a radius
        // above the circle's centre.
        float rise;
        float velocityY;
        float stamina;
        float r;
        PredictionResult expected;
    };
    // The jump rises 2 and the circle's radius is 0.8: a rise between 0.4
    // and 1.6 can be reached. Row: jumpSmashChance 0.25.
    const Case cases[] = {
        {"a rise of 1, r at the chance: taken", 1.0f, 0, 1, 0.25f, PredictionResult::Success},
        {"r above the chance", 1.0f, 0, 1, 0.26f, PredictionResult::Break},
        {"still rising", 1.0f, 0.5f, 1, 0.1f, PredictionResult::Inconclusive},
        {"too low for a jump", 0.3f, 0, 1, 0.1f, PredictionResult::Inconclusive},
        {"beyond the jump", 1.7f, 0, 1, 0.1f, PredictionResult::Inconclusive},
        {"low stamina, r below the low-stamina chance", 1.0f, 0, 0.2f, 0.2f, PredictionResult::Success},
        {"low stamina, r at the low-stamina chance", 1.0f, 0, 0.2f, 0.35f, PredictionResult::Break},
    };
    const FixedVector2 centre = Bot().JumpSmashSettings().GetPlayerCenterOffset(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bot must stand at 2.1: 12 frames of walking.
        PlaceShuttle(FixedVector2(F(2.1f), Bot().Position.Y() + F(c.rise + 0.4f)) + centre);
        Shuttle().Velocity.Set(0, F(c.velocityY));
        auto& bar = Bot().StaminaState()->BarState;
        bar.Current = bar.Maximum() * ZRFloat::FromNumber(c.stamina);
        auto smash = Make<JumpSmashStrategy>();
        ASSERT_EQ(Evaluate(*smash, c.r), c.expected);
        if (c.expected != PredictionResult::Success) continue;
        // The jump key goes in where the walk ends; the plan lasts the jump's 26 frames.
        EXPECT_EQ(Plan(*smash), "L 0-12 (13) | jump 12 | lock 38");
        // The landing test sees the bot where its jump meets the shuttle.
        EXPECT_EQ(smash->Info().PlayerState().Position, smash->PredictedPlayerPosition());
        EXPECT_EQ(smash->PredictedPlayerPosition().X(), F(2.1f));
    }
}

TEST_F(StrategyTest, TheJumpKeyGoesInAsManyFramesEarlierAsTheJumpNeedsToRiseThatHigh) {
    struct Case {
        float rise;
        std::int32_t frameInterval;
        bool reached;
        std::int32_t keyFrame;
    };
    // The jump rises 2 over 16 frames, eased: 1 after 5 frames, 1.4 after 8,
    // 1.99 only at the top.
    const Case cases[] = {{1.0f, 40, true, 35},  {1.4f, 40, true, 32}, {1.99f, 40, true, 24},
                          {1.0f, 5, true, 0},    {1.0f, 4, false, 4},  {2.1f, 40, false, 40},
                          {-0.1f, 40, false, 40}};
    const auto smash = Make<JumpSmashStrategy>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rise << " within " << c.frameInterval);
        PredictInfo frame;
        frame.GameState = Current();
        frame.PredictedFrame = c.frameInterval;
        EXPECT_EQ(smash->TryGetFramesToReachHeight(frame, F(c.rise)), c.reached);
        EXPECT_EQ(frame.PredictedFrame, c.keyFrame);
    }
}

TEST_F(StrategyTest, TheSmartShotTriesItsRandomAimPointFirstAndIsTakenOnlyWithinItsChance) {
    // With the same speed both ways, the two overhead aim points of this
    // shuttle are equally far: 4 frames behind the bot (front) and 4 before
    // it (back).
    Bot().BackwardsSpeed = Bot().Speed;
    PlaceShuttle(ShuttleFor(3.3f, Aim(ShotQuadrant::OverheadFront)));
    struct Case {
        const char* name;
        float r;
        std::int32_t quadrant;  // the random aim point
        PredictionResult expected;
        std::string plan;
    };
    // Row: smartShotChance 0.2. The drop's wind-up (3 frames, as long as the
    // clear's) and its 8 frames.
    const Case cases[] = {
        {"the random back aim point", 0.2f, 1, PredictionResult::Success, "L 0-4 (5) | smart 4 | lock 12"},
        {"the random front aim point", 0.2f, 0, PredictionResult::Success, "R 0-4 (5) | smart 4 | lock 12"},
        {"an unreachable random aim point: the first reachable", 0.2f, 3, PredictionResult::Success,
         "R 0-4 (5) | smart 4 | lock 12"},
        {"r above the chance", 0.21f, 1, PredictionResult::Break, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        random.ints.assign(20, c.quadrant);
        auto smart = Make<SmartShotStrategy>();
        ASSERT_EQ(Evaluate(*smart, c.r), c.expected);
        if (c.expected == PredictionResult::Success) EXPECT_EQ(Plan(*smart), c.plan);
    }
    // The plain clear takes the first aim point that works.
    auto clear = Make<ClearShotStrategy>();
    ASSERT_EQ(Evaluate(*clear, 0.5f), PredictionResult::Success);
    EXPECT_EQ(Plan(*clear), "R 0-4 (5) | clear 4 | lock 12");
}

// ---- walking without a shot ------------------------------------------------

TEST_F(StrategyTest, AfterItsOwnHitTheBotWalksOnceTowardsTheMiddleOfItsHalf) {
    struct Case {
        const char* name;
        float botX;
        float postShotOffset;
        float u;  // the drawn side, at every examined frame
        std::int32_t lastTouch;
        PredictionResult expected;
        float targetX;
        std::string plan;
    };
    // The middle is at 3 and the movement range spans 1.3 .. 5.62: an offset
    // of 0.25 moves the target 0.54 (a quarter of half the range); the bot
    // walks 0.04 a frame away from the net. The walk ends at the first frame
    // by which it can get there.
    const Case cases[] = {
        {"u above one half: behind the middle", 2, 0.25f, 0.51f, 1, PredictionResult::Success, 3.54f,
         "R 0-39 (40) | lock 39"},
        {"u of one half: before the middle", 2, 0.25f, 0.5f, 1, PredictionResult::Success, 2.46f,
         "R 0-12 (13) | lock 12"},
        {"no offset: the middle", 2, 0, 0.9f, 1, PredictionResult::Success, 3, "R 0-25 (26) | lock 25"},
        {"already in the middle", 3, 0, 0.9f, 1, PredictionResult::Inconclusive, 3, ""},
        {"the opponent touched it last", 2, 0.25f, 0.9f, 0, PredictionResult::Break, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bot().Position.SetX(F(c.botX));
        Shuttle().LastPlayerIdToTouch = c.lastTouch;
        row->SetPostShotOffset(c.postShotOffset);
        auto walk = Make<PostShotStrategy>();
        ASSERT_EQ(Evaluate(*walk, 0.5f, std::vector<float>(150, c.u)), c.expected);
        if (c.expected != PredictionResult::Success) continue;
        EXPECT_NEAR(walk->PredictedPlayerPosition().X().ToFloat(), c.targetX, 0.001);
        EXPECT_EQ(Plan(*walk), c.plan);
    }
}

TEST_F(StrategyTest, ThePostShotWalkIsMadeOnceUntilTheOpponentTouchesTheShuttle) {
    Bot().Position.SetX(F(2));
    Shuttle().LastPlayerIdToTouch = 1;
    auto walk = Make<PostShotStrategy>();
    EXPECT_EQ(Evaluate(*walk, 0.5f), PredictionResult::Success);
    EXPECT_EQ(Evaluate(*walk, 0.5f), PredictionResult::Break);
    Shuttle().LastPlayerIdToTouch = 0;
    EXPECT_EQ(Evaluate(*walk, 0.5f), PredictionResult::Break);
    Shuttle().LastPlayerIdToTouch = 1;
    EXPECT_EQ(Evaluate(*walk, 0.5f), PredictionResult::Success);
}

TEST_F(StrategyTest, TheOpponentsAbilityJumpSmashIsLetGoUnlessTheDrawTriesToReturnIt) {
    struct Case {
        const char* name;
        std::shared_ptr<AAction> action;  // the opponent's last
        std::int32_t lastTouch;
        std::vector<float> draws;  // one a frame
        PredictionResult expected;
        std::string plan;
    };
    // Row: responseSuperSmashAbilityChance 0.45. A Break at the first frame
    // is passed over, so the next frame draws again.
    const auto ability = std::make_shared<JumpSmashAbilityAction>();
    const Case cases[] = {
        {"a draw at the chance: let go", ability, 0, {0.45f}, PredictionResult::Success, "none 0 | lock 999"},
        {"below, then at: let go a frame later",
         ability,
         0,
         {0.44f, 0.45f},
         PredictionResult::Success,
         "none 1 | lock 1000"},
        {"below twice: returned by a later strategy", ability, 0, {0.1f, 0.2f}, PredictionResult::Break, ""},
        {"a plain jump smash", std::make_shared<JumpSmashAction>(), 0, {0.9f}, PredictionResult::Break, ""},
        {"no action yet", nullptr, 0, {0.9f}, PredictionResult::Break, ""},
        {"the bot touched it last", ability, 1, {0.9f}, PredictionResult::Break, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Current().PlayerOne.LastTriggeredAction = c.action;
        Shuttle().LastPlayerIdToTouch = c.lastTouch;
        auto letGo = Make<IgnoreSmashAbilityStrategy>();
        ASSERT_EQ(Evaluate(*letGo, 0.5f, c.draws), c.expected);
        if (c.expected == PredictionResult::Success) EXPECT_EQ(Plan(*letGo), c.plan);
    }
}

TEST_F(StrategyTest, TheChaseWalksTowardsTheShuttleFromFifteenFramesAheadOn) {
    struct Case {
        const char* name;
        float shuttleX;
        float blockedFor;  // seconds before the bot may act
        std::int32_t lastTouch;
        PredictionResult expected;
        std::string plan;
    };
    const Case cases[] = {
        {"nearer the net", 2, 0, 0, PredictionResult::Success, "L 0-15 (16) | lock 15"},
        {"behind the bot", 4, 0, 0, PredictionResult::Success, "R 0-15 (16) | lock 15"},
        {"the bot may act after 26 frames", 2, 0.51f, 0, PredictionResult::Success, "L 0-26 (27) | lock 26"},
        {"on the opponent's half", -2, 0, 0, PredictionResult::Inconclusive, ""},
        {"the bot touched it last", 2, 0, 1, PredictionResult::Break, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceShuttle(FixedVector2(F(c.shuttleX), F(3)));
        Shuttle().LastPlayerIdToTouch = c.lastTouch;
        Bot().NextActionBlockedUntilTime = F(Platform::Time::GameTime() + c.blockedFor);
        auto chase = Make<ChaseBallStrategy>();
        ASSERT_EQ(Evaluate(*chase, 0.5f), c.expected);
        if (c.expected == PredictionResult::Success) EXPECT_EQ(Plan(*chase), c.plan);
    }
}

TEST_F(StrategyTest, TheMirrorWalkGoesToTheOpponentsSpotMirroredThroughTheNet) {
    auto mirror = Make<MirrorPositionStrategy>();
    Current().PlayerOne.Position.SetX(F(-2.5f));
    ASSERT_EQ(Evaluate(*mirror, 0.5f), PredictionResult::Success);
    EXPECT_EQ(Plan(*mirror), "L 0-7 (8) | lock 7");
    Current().PlayerOne.Position.SetX(F(-2.75f));  // within 0.3 of the bot's spot
    EXPECT_EQ(Evaluate(*mirror, 0.5f), PredictionResult::Break);
}

// ---- the clear-or-drop choice and the list ---------------------------------

// A strategy that answers Success with a one-key plan of its own.
class NamedStrategy final : public IBotStrategy {
public:
    explicit NamedStrategy(float missValue) : missValue(missValue) {}
    float GetCalculatedMissChance() override { return missValue; }
    PredictionResult Evaluate(std::int32_t, const BotsSetting&) override { return PredictionResult::Success; }
    BotInputList GenerateInput(std::int32_t playerId, StatesManager&) override {
        return {std::make_shared<InputKey>(playerId, static_cast<std::int32_t>(missValue * 100))};
    }
    float missValue;
};

TEST_F(StrategyTest, TheConditionalStrategyTriesItsFirstWhenItsDrawIsAtMostTheChance) {
    struct Case {
        float firstChance;
        float u;
        bool first;
    };
    const Case cases[] = {{0.3f, 0.3f, true}, {0.3f, 0.31f, false}, {0.7f, 0.7f, true},  {0.7f, 0.71f, false},
                          {1.0f, 1.0f, true}, {0.0f, 0.0f, true},   {0.0f, 0.01f, false}};
    const auto first = std::make_shared<NamedStrategy>(0.1f);
    const auto second = std::make_shared<NamedStrategy>(0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstChance << " with " << c.u);
        ConditionalStrategy choice(first, second, c.firstChance);
        random.values = {c.u};
        EXPECT_EQ(choice.Evaluate(1, *row), PredictionResult::Success);
        const auto& chosen = c.first ? first : second;
        EXPECT_EQ(choice.SelectedStrategy(), chosen);
        EXPECT_EQ(choice.GetCalculatedMissChance(), chosen->missValue);
        EXPECT_EQ(choice.GenerateInput(1, *states)[0]->keyFrame, c.first ? 10 : 20);
    }
}

TEST_F(StrategyTest, TheListHoldsTenStrategiesInPriorityOrderOverTheSharedObjects) {
    row->SetClearShotChance(0.3f);
    row->SetOffensiveLevel(0.4f);
    const StrategySelector selector(info);
    const auto list = BotConfigurator::BuildStrategyList(selector, *row);
    const std::vector<const std::type_info*> expected = {
        &typeid(ServingStrategy),    &typeid(PostShotStrategy),    &typeid(IgnoreSmashAbilityStrategy),
        &typeid(ClearSmashStrategy), &typeid(DropSmashStrategy),   &typeid(JumpSmashStrategy),
        &typeid(SmartShotStrategy),  &typeid(ConditionalStrategy), &typeid(ConditionalStrategy),
        &typeid(ChaseBallStrategy)};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const IBotStrategy& entry = *list[i];
        EXPECT_EQ(typeid(entry), *expected[i]);
    }
    // The look-ahead strategies are the selector's shared objects.
    EXPECT_EQ(list[1], selector.GetStrategy<PostShotStrategy>());
    EXPECT_EQ(list[5], selector.GetStrategy<JumpSmashStrategy>());
    EXPECT_EQ(list[9], selector.GetStrategy<ChaseBallStrategy>());
    EXPECT_EQ(list[0]->GetCalculatedMissChance(), 0);

    // The numbers are copied when the list is built: later row changes wait
    // for the next match start.
    row->SetClearShotChance(0.9f);
    row->SetOffensiveLevel(0.0f);
    const auto clear = selector.GetStrategy<ClearShotStrategy>();
    const auto drop = selector.GetStrategy<DropShotStrategy>();
    struct Draw {
        std::size_t entry;
        float u;
        std::shared_ptr<IBotStrategy> chosen;
    };
    const Draw draws[] = {{7, 0.3f, clear}, {7, 0.31f, drop}, {8, 0.7f, clear}, {8, 0.71f, drop}};
    Current().GamePhase =
        std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Serving);  // the shots draw nothing
    for (const Draw& d : draws) {
        SCOPED_TRACE(testing::Message() << d.entry << " with " << d.u);
        random.values = {d.u};
        auto& choice = static_cast<ConditionalStrategy&>(*list[d.entry]);
        EXPECT_EQ(choice.Evaluate(1, *row), PredictionResult::Break);
        EXPECT_EQ(choice.SelectedStrategy(), d.chosen);
        EXPECT_TRUE(random.values.empty());
    }
    // The serve is still a drop below the level 0.4.
    random.values = {0.39f};
    const BotInputList serve = list[0]->GenerateInput(1, *states);
    EXPECT_TRUE(serve[0]->DropShot);
}

TEST_F(StrategyTest, EachStrategyTypeIsOneObjectRepointedAtTheLastSelectorsReachCalculator) {
    const ReachCalculator other(GameSettings::GetPlayerSettings(0));
    const auto chase = StrategySelector(info).GetStrategy<ChaseBallStrategy>();
    EXPECT_EQ(chase->ReachabilityCalculator, info.ReachCalculator);
    const auto again = StrategySelector(StrategyInfo{&other}).GetStrategy<ChaseBallStrategy>();
    EXPECT_EQ(again, chase);
    EXPECT_EQ(chase->ReachabilityCalculator, &other);
    EXPECT_NE(std::static_pointer_cast<IBotStrategy>(StrategySelector(info).GetStrategy<ClearShotStrategy>()),
              std::static_pointer_cast<IBotStrategy>(chase));
}

}  // namespace
