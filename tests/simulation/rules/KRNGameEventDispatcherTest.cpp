/*
 * Pins down how the event queue treats frame stamps. Enqueue keeps insertion order, OnUpdate
 * delivers the events stamped at or below the given frame, and OnLateUpdate then drops the events
 * up to that frame, delivered or not. CancelGameEvents trims later stamps from the tail of the
 * queue. The simple tests stamp their events by hand, while the last one lets a match driver run
 * real steps to show where the stamps come from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "support/SimulationFakes.h"

using Events::Game::AGameEvent;
using Events::Game::KRNGameEventDispatcher;
using namespace Events::Game::GameEvents;

namespace {

std::shared_ptr<PlayerDirectionChanged> At(std::int32_t keyFrame, std::int32_t id) {
    auto event = std::make_shared<PlayerDirectionChanged>(id);
    // An event made without a history has frame 0, so the wanted stamp is written afterwards.
    event->KeyFrame = keyFrame;
    return event;
}

// The queue's events as "frame:id".
std::vector<std::string> Stamps(const KRNGameEventDispatcher& queue) {
    std::vector<std::string> stamps;
    for (const auto& event : queue.QueuedEvents()) {
        // The cast to a reference throws on any other event type, so this helper suits only queues
        // filled with PlayerDirectionChanged.
        const auto& direction = dynamic_cast<const PlayerDirectionChanged&>(*event);
        stamps.push_back(std::to_string(event->KeyFrame) + ":" + std::to_string(direction.PlayerId));
    }
    return stamps;
}

class GameEventQueue : public ::testing::Test {
protected:
    GameEventQueue() {
        // The last argument identifies the subscriber; the destructor passes the same pointer to
        // remove it.
        queue.AddSubscriber<PlayerDirectionChanged>(
            [this](const PlayerDirectionChanged& event) { delivered.push_back(event.PlayerId); }, this);
    }
    ~GameEventQueue() override { queue.RemoveSubscriber<PlayerDirectionChanged>(this); }

    KRNGameEventDispatcher queue;
    std::vector<std::int32_t> delivered;
};

}  // namespace

TEST_F(GameEventQueue, DeliversInQueueOrderUpToTheFrameAndDropsAtTheEndOfIt) {
    queue.Enqueue(At(3, 1));
    queue.Enqueue(At(1, 2));
    queue.Enqueue(At(5, 3));
    queue.Enqueue(At(2, 4));

    queue.OnUpdate(3);
    // Ids 1, 2 and 4 carry frames 3, 1 and 2: delivery follows the order of queuing and does not
    // sort by stamp. Frame 5 is skipped without holding up the event behind it.
    EXPECT_EQ(delivered, (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(queue.QueuedEvents().size(), 4u) << "delivered events stay until the late update";

    queue.OnLateUpdate();
    EXPECT_EQ(Stamps(queue), std::vector<std::string>{"5:3"});
    // Frame 5 is still ahead of 4, so the remaining event waits and the count stays at 3.
    queue.OnUpdate(4);
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(GameEventQueue, AnEventQueuedDuringDeliveryAtOrBelowTheFrameIsDeliveredInTheSamePass) {
    queue.AddSubscriber<BallGroundCollided>(
        [this](const BallGroundCollided&) {
            // Grows the queue while OnUpdate is walking it, so the walk has to cope with
            // additions. The event at frame 2 is picked up in this pass; the one at frame 9 stays
            // queued.
            queue.Enqueue(At(2, 20));
            queue.Enqueue(At(9, 90));
        },
        this);
    auto ground = std::make_shared<BallGroundCollided>();
    ground->KeyFrame = 2;
    queue.Enqueue(ground);

    queue.OnUpdate(2);

    EXPECT_EQ(delivered, std::vector<std::int32_t>{20});
    queue.RemoveSubscriber<BallGroundCollided>(this);
}

TEST_F(GameEventQueue, AnEventQueuedAfterTheDeliveryWithAnOldStampIsDroppedUndelivered) {
    queue.OnUpdate(4);
    queue.Enqueue(At(4, 7));
    // The drop goes by the stamp and the frame of the last OnUpdate, not by whether a handler ever
    // saw the event. An event at frame 4 queued after OnUpdate(4) is therefore lost.
    queue.OnLateUpdate();
    EXPECT_TRUE(queue.QueuedEvents().empty());
    EXPECT_TRUE(delivered.empty());
}

TEST_F(GameEventQueue, CancelRemovesOnlyTheTrailingRunStampedLater) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> stamps;
        std::int32_t lowest;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"empty", {}, 3, {}},
        {"all later", {4, 5, 6}, 3, {}},
        {"last at the frame", {1, 5, 3}, 3, {"1:0", "5:1", "3:2"}},
        {"trailing run", {1, 3, 4, 6}, 3, {"1:0", "3:1"}},
        {"a later one before an earlier one stays", {5, 2, 4}, 3, {"5:0", "2:1"}},
    };
    // Cancelling works back from the end and stops at the first stamp not above the limit. With
    // {1, 3, 4, 6} and limit 3 it removes 6 and 4 and stops at 3. With {5, 2, 4} it removes 4 and
    // stops at 2, so the 5 in front survives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRNGameEventDispatcher cancelled;
        for (std::size_t i = 0; i < c.stamps.size(); ++i) {
            // The id is the index in the case, so "5:1" names the second event queued.
            cancelled.Enqueue(At(c.stamps[i], static_cast<std::int32_t>(i)));
        }
        cancelled.CancelGameEvents(c.lowest);
        EXPECT_EQ(Stamps(cancelled), c.left);
    }
}

TEST_F(GameEventQueue, DeliveryIsByExactType) {
    std::vector<std::string> seen;
    // The two handlers use different addresses as their keys; here delivered lends only its
    // address and receives nothing.
    queue.AddSubscriber<ConsumableUsed>([&](const ConsumableUsed&) { seen.push_back("base"); }, &seen);
    queue.AddSubscriber<ConsumableDrinkUsed>(
        [&](const ConsumableDrinkUsed& e) { seen.push_back(e.ConsumableId); }, &delivered);
    queue.Enqueue(std::make_shared<ConsumableDrinkUsed>(1, 0, "RareStaminaDrink", "rare", 40, nullptr));
    queue.Enqueue(std::make_shared<ConsumableSnackUsed>(1, 0, "CommonEnergySnack", "common", 1, nullptr));

    queue.OnUpdate(0);

    // The drink reaches only the handler for its own type, so "base" is absent. The snack has no
    // handler of its own type and leaves no trace.
    EXPECT_EQ(seen, std::vector<std::string>{"RareStaminaDrink"});
    queue.RemoveSubscriber<ConsumableUsed>(&seen);
    queue.RemoveSubscriber<ConsumableDrinkUsed>(&delivered);
}

TEST_F(GameEventQueue, EventsMadeWithoutAHistoryCarryFrameZero) {
    const PlayerDirectionChanged lonely(0);
    EXPECT_EQ(lonely.KeyFrame, 0);
    EXPECT_EQ(lonely.GameStateKeyFrame, 0);
    EXPECT_EQ(lonely.GameState(), nullptr);

    queue.Enqueue(std::make_shared<PlayerDirectionChanged>(5));
    // Frame 0 is an ordinary stamp: the event is held back at -1 and delivered at 0.
    queue.OnUpdate(-1);
    EXPECT_TRUE(delivered.empty());
    queue.OnUpdate(0);
    EXPECT_EQ(delivered, std::vector<std::int32_t>{5});
}

class GameEventStamps : public CorvaTest::SimulationTest {};

TEST_F(GameEventStamps, EventsOfAStepCarryTheFrameSimulatedFromAndTheFrameWritten) {
    CorvaTest::FakeMatchDriver driver;
    std::vector<std::shared_ptr<PlayerDirectionChanged>> raised;
    Corvalis::Simulation::GameControllerHooks hooks;
    hooks.RulesStep = [&](GameState&, KRNGameEventDispatcher& events) {
        // The size is read before the push, so the three steps raise ids 0, 1 and 2.
        raised.push_back(std::make_shared<PlayerDirectionChanged>(static_cast<std::int32_t>(raised.size())));
        events.Enqueue(raised.back());
    };
    GameState initial = CorvaTest::MakeMatchState();
    initial.BallState.Position.Set(-4, 5);
    Corvalis::Simulation::StatesManager& history = driver.Prepare(initial, std::move(hooks));
    std::vector<std::int32_t> delivered;
    driver.GameEvents().AddSubscriber<PlayerDirectionChanged>(
        [&](const PlayerDirectionChanged& event) { delivered.push_back(event.PlayerId); }, &delivered);

    // Three fixed steps in one rendered frame, then that frame's delivery.
    for (int i = 0; i < 3; ++i) history.UpdateNextFrame();
    // One delivery covers all three steps, since their stamps are at or below the last key frame.
    driver.GameEvents().OnUpdate(driver.LastKeyFrame());

    ASSERT_EQ(raised.size(), 3u);
    // The third step reads frame 2 and writes frame 3, so KeyFrame is 2 and GameStateKeyFrame is
    // 3.
    EXPECT_EQ(raised[2]->KeyFrame, 2);
    EXPECT_EQ(raised[2]->GameStateKeyFrame, 3);
    // Compares addresses: the event points at the history's own state, not at a copy.
    EXPECT_EQ(raised[2]->GameState(), &history.GetState(3));
    EXPECT_EQ(delivered, (std::vector<std::int32_t>{0, 1, 2}));
    // The handler holds a reference to delivered, which is destroyed before the driver, so it is
    // removed first.
    driver.GameEvents().RemoveSubscriber<PlayerDirectionChanged>(&delivered);
}
