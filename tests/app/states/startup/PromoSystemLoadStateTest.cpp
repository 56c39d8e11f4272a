/*
 * Tests the start-up state that shows the loading window, registers the purchase handler, starts
 * the promotion engine and waits for its two loads. The hooks it installs, a clock advance per
 * frame and a save on pause, outlive the state's exit. They go with the static reset, with a later
 * entry that takes them over, or with the object that holds them, and one object at most should
 * hold them. Tests steer the fakes' flags, call Start to enter the state, and compare counters
 * before and after running frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace LoadChainTest {
namespace {

using Corvalis::States::GdprState;
using Corvalis::States::MainMenuState;
using Corvalis::States::PromoSystemLoadState;

class PromoSystemLoad : public LoadChainTest {
protected:
    void Listen() override {
        manager->AddEnterEventListener<PromoSystemLoadState>(
            this, [this](const Orvex::StatesManager::StateEventArgs& args, ZQStatesManager&) {
                // Kept in order of entry, so a test can ask an earlier object whether it still
                // holds the hooks. The container that made the objects keeps them alive after the
                // machine has moved on.
                entered.push_back(dynamic_cast<PromoSystemLoadState*>(args.State));
            });
    }
    // Both loads are done at once: each pass runs straight to the main menu.
    void LoadsDone() {
        promo.configurationsLoaded = true;
        promo.displayTypesLoaded = true;
    }
    void ReachMainMenu() {
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_TRUE(FramesUntil([&] { return SettledIn(typeid(MainMenuState)); }, 50));
    }
    // What the disconnect resolver does before the chain runs again.
    void Reconnect() {
        // The reset has to come before the transition. Otherwise the new entry finds the earlier
        // object's hooks still installed and has to remove them itself, with a warning.
        PromoSystemLoadState::ResetPromoSystemLoadState();
        manager->TransitionTo<PromoSystemLoadState>();
        ReachMainMenu();
    }
    // The clock advances over `frames` frames and the saves of one pause and
    // one resume.
    void ExpectOneClockAndOneSave(int frames = 5) {
        // Differences are compared because the counters run on through the whole test. If two
        // objects held hooks, five frames would give 10 advances and one pause 2 saves.
        const int clock = promo.clockAdvances;
        Frames(frames);
        EXPECT_EQ(promo.clockAdvances - clock, frames) << "one promotion clock advance per frame";
        const int saves = promo.saves;
        GetEngine().SetApplicationPause(true);
        EXPECT_EQ(promo.saves - saves, 1) << "a pause saves the promotion state once";
        GetEngine().SetApplicationPause(false);
        EXPECT_EQ(promo.saves - saves, 1) << "a resume saves nothing";
    }

    std::vector<PromoSystemLoadState*> entered;
};

TEST_F(PromoSystemLoad, StartsTheEngineBehindTheLoadingWindowAndWaitsForBothLoadsWhicheverIsLast) {
    for (const bool configurationsFirst : {true, false}) {
        SCOPED_TRACE(configurationsFirst ? "configurations first" : "display types first");
        promo.configurationsLoaded = false;
        promo.displayTypesLoaded = false;
        // Holding the window stops the entry at its first step, so the test can see that nothing
        // else has started yet.
        seams.windows.holdLoading = true;
        if (configurationsFirst) {
            Start();
        } else {
            PromoSystemLoadState::ResetPromoSystemLoadState();
            // Cleared after the reset, so neither the first pass nor the reset itself leaves
            // entries in the exact comparison below.
            seams.log.Clear();
            manager->TransitionTo<PromoSystemLoadState>();
        }
        Frames(3);
        ASSERT_EQ(seams.log.WithPrefix("promo."), std::vector<std::string>{})
            << "nothing before the window shows";
        // In the second pass this also shows that the reset undid the registration made in the
        // first.
        EXPECT_EQ(purchases.registrations, 0);
        seams.windows.ReleaseLoading();
        Frames(1);
        // The order matters as well as the content: the handler is registered before the engine
        // starts, and the configuration is requested only after Initialize.
        EXPECT_EQ(seams.log.entries,
                  (std::vector<std::string>{"windows.ShowLoading", "purchases.RegisterToQbx",
                                            "promo.Initialize", "promo.RequestConfiguration"}));
        EXPECT_EQ(seams.windows.loadingTexts.back(), "") << "the loading window shows no text";

        Frames(30);
        (configurationsFirst ? promo.configurationsLoaded : promo.displayTypesLoaded) = true;
        Frames(30);
        EXPECT_EQ(manager->InternalState(), ZQStatesManager::InternalStates::EnteringState)
            << "no time limit, and one load is still missing";
        EXPECT_FALSE(seams.log.Contains("windows.HideLoading"));
        (configurationsFirst ? promo.displayTypesLoaded : promo.configurationsLoaded) = true;
        ReachMainMenu();
        // The log was cleared for the second pass, so the count is 2 in both. The initialisation
        // counter is not cleared and goes from 1 to 2.
        EXPECT_EQ(seams.log.Count("windows.HideLoading"), 2) << "the state's exit, then the main menu";
        EXPECT_EQ(promo.initializations, configurationsFirst ? 1 : 2);
    }
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_NE(entered[0], entered[1]) << "a new object at each entry";
    EXPECT_TRUE(entered[1]->HasHooksInstalled());
    EXPECT_FALSE(entered[0]->HasHooksInstalled());
}

TEST_F(PromoSystemLoad, HandsTheEngineTheBoundDelegates) {
    LoadsDone();
    Start();
    ReachMainMenu();
    const auto& given = promo.lastDelegates;
    // Addresses are compared, so the engine must receive the very objects bound in the container,
    // not others of the same type.
    EXPECT_EQ(given.ActionDelegate.get(), delegates.Action.get());
    EXPECT_EQ(given.ProductInfoDelegate.get(), delegates.ProductInfo.get());
    EXPECT_EQ(given.DataAccessDelegate.get(), delegates.DataAccess.get());
    EXPECT_EQ(given.DeliveryDelegate.get(), delegates.Delivery.get());
    EXPECT_EQ(given.UpdatableLayoutDelegate.get(), delegates.Layout.get());
    EXPECT_EQ(given.AnalyticsDelegate.get(), delegates.Analytics.get());
    EXPECT_EQ(given.LocalizationDelegate.get(), delegates.Localization.get());
    EXPECT_EQ(given.EventsDelegate.get(), delegates.Events.get());
}

TEST_F(PromoSystemLoad, AfterTheStateWasLeftTheClockRunsAndAPauseSavesUntilTheReset) {
    LoadsDone();
    Start();
    ReachMainMenu();
    // The main menu is active by now, so these advances and this save come from hooks whose state
    // has already been left.
    ExpectOneClockAndOneSave();

    PromoSystemLoadState::ResetPromoSystemLoadState();
    EXPECT_EQ(promo.resets, 1);
    EXPECT_EQ(purchases.registrations, 0);
    const int clock = promo.clockAdvances;
    const int saves = promo.saves;
    Frames(5);
    GetEngine().SetApplicationPause(true);
    EXPECT_EQ(promo.clockAdvances, clock) << "the reset removed the clock";
    EXPECT_EQ(promo.saves, saves) << "the reset removed the pause save";
}

TEST_F(PromoSystemLoad, AResetBeforeTheEngineIsInitialisedSavesNothingButRemovesTheHooks) {
    // No state object at all yet: nothing to save or remove.
    PromoSystemLoadState::ResetPromoSystemLoadState();
    EXPECT_EQ(promo.resets, 0);

    seams.windows.holdLoading = true;
    Start();
    Frames(2);
    seams.windows.ReleaseLoading();
    Frames(1);
    ASSERT_EQ(purchases.registrations, 1);
    // The flag is lowered by hand once the entry has registered its handler. The reset then skips
    // the engine's save and clean-up but must still remove the registration, the clock and the
    // pause save.
    promo.initialized = false;  // the engine did not come up
    PromoSystemLoadState::ResetPromoSystemLoadState();
    EXPECT_EQ(promo.resets, 0) << "nothing to save or clean up";
    EXPECT_EQ(promo.saves, 0);
    EXPECT_EQ(purchases.registrations, 0);
    EXPECT_FALSE(entered.at(0)->HasHooksInstalled());
    const int clock = promo.clockAdvances;
    Frames(3);
    GetEngine().SetApplicationPause(true);
    EXPECT_EQ(promo.clockAdvances, clock);
    EXPECT_EQ(promo.saves, 0);
}

TEST_F(PromoSystemLoad, AfterReconnectionsOneObjectDrivesTheClockAndThePauseSave) {
    LoadsDone();
    Start();
    ReachMainMenu();
    // Hooks left behind would add up: five frames would advance the clock 10 times after the first
    // reconnection and 15 after the second.
    for (int reconnect = 1; reconnect <= 3; ++reconnect) {
        SCOPED_TRACE(reconnect);
        Reconnect();
        ExpectOneClockAndOneSave();
        EXPECT_EQ(purchases.registrations, 1) << "the pending-purchase handler is registered once";
    }
    // The first start and three reconnections make four entries, but only the reconnections reset
    // the engine, hence 3 resets.
    EXPECT_EQ(entered.size(), 4u);
    EXPECT_EQ(promo.resets, 3);
}

TEST_F(PromoSystemLoad, TheResetReachesTheInstallerWhicheverObjectItIsCalledThrough) {
    LoadsDone();
    Start();
    ReachMainMenu();
    Reconnect();
    ASSERT_EQ(entered.size(), 2u);
    ASSERT_TRUE(entered[1]->HasHooksInstalled());
    // Through the first object, whose hooks are long gone.
    entered[0]->ResetPromoSystemLoadState();
    EXPECT_FALSE(entered[1]->HasHooksInstalled());
    EXPECT_EQ(purchases.registrations, 0);
    const int clock = promo.clockAdvances;
    Frames(3);
    EXPECT_EQ(promo.clockAdvances, clock);
}

TEST_F(PromoSystemLoad, AnEntryWithoutAResetTakesTheHooksOverFromTheEarlierObject) {
    LoadsDone();
    Start();
    ReachMainMenu();
    // No reset comes first, so the entry itself must remove the earlier object's hooks before
    // installing its own. The warning carries the prefix of the new object, the second in the
    // list.
    manager->TransitionTo<PromoSystemLoadState>();
    ReachMainMenu();
    ExpectOneClockAndOneSave();
    EXPECT_EQ(purchases.registrations, 1);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     entered.at(1)->LogPrefix() +
                         "the promotion hooks of an earlier entry were still installed; they are removed."));
}

TEST_F(PromoSystemLoad, AnObjectDestroyedWithItsHooksRemovesThem) {
    LoadsDone();
    Start();
    ReachMainMenu();
    // Separate from the fixture's handler, so its count belongs to the local state alone. It is
    // declared outside the block because the state's destruction must still be able to unregister
    // from it.
    CorvaTest::FakePendingPurchaseHandler handler;
    {
        // Built by hand, outside the container, so the end of the block is what destroys it.
        PromoSystemLoadState state(*manager, seams.windows, handler, promo, {});
        Platform::Task<void> entering = state.InternalOnStateEnter();
        // Both loads are already done, so a single frame completes the entry.
        Frames(1);
        ASSERT_TRUE(entering.IsCompleted());
        entering.GetResult();
        ASSERT_TRUE(state.HasHooksInstalled()) << "it took the hooks over";
        ASSERT_EQ(handler.registrations, 1);
        ReachMainMenu();
    }
    EXPECT_EQ(handler.registrations, 0);
    // The hooks do not fall back to the object they were taken from; after the destruction nobody
    // holds them and the clock stands still.
    EXPECT_FALSE(entered.at(0)->HasHooksInstalled());
    const int clock = promo.clockAdvances;
    Frames(3);
    EXPECT_EQ(promo.clockAdvances, clock);
    PromoSystemLoadState::ResetPromoSystemLoadState();
    // The count is 1 after this call, so destroying the hook holder removed its hooks without
    // resetting the engine.
    EXPECT_EQ(promo.resets, 1) << "the engine still resets through a live object";
}

}  // namespace
}  // namespace LoadChainTest
