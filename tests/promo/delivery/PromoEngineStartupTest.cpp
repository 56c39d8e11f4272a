/*
 * Runs the promo engine's start-up through its interface, the way an application's loading step
 * drives it. LoadStepDriver enters with a set of delegates, advances the engine's clock frame by
 * frame and moves on once both the configurations and the display types are loaded. The scripted
 * provider holds assets back until a test finishes them, which lets the tests choose the order of
 * the loads or make one fail. The fixture's clock and storage then show when the engine's time
 * advances and when it is saved: on a pause and on a reset, but not on a resume.
 */
#include <memory>
#include <string>

#include "DeliveryFixture.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"
#include "promo/engine/startup/IPromoEngineStartup.h"

namespace DeliveryTest {
namespace {

using Mode = ScriptedProvider::Mode;

// Adds nothing to its base; the tests read back through it the display types that the engine
// loaded.
struct GameLayout final : PS::UpdatableLayoutDelegate {};

// The promotion start-up step as the application runs it, over the seam:
// on entry it starts the engine and asks for the content, then every frame
// advances the clock and moves on once both loads are done; the pause save
// and the clock stay hooked after it moved on, until Reset.
class LoadStepDriver {
public:
    explicit LoadStepDriver(PS::IPromoEngineStartup& engine) : engine_(engine) {}

    // Leaves movedOn as it was, so a test that enters a second time has to clear it first.
    void Enter(const PS::PromoStartupDelegates& delegates) {
        hooked = true;
        engine_.Initialize(delegates);
        engine_.RequestConfiguration();
    }
    void Frame() {
        if (!hooked) return;
        // Comes before the check and does not depend on it, so time goes on after the step has
        // moved on.
        engine_.AdvanceClock();
        // Once set, the flag stays set until a test clears it; later frames no longer ask the
        // engine.
        if (!movedOn && engine_.AreConfigurationsLoaded() && engine_.AreDisplayTypesLoaded()) movedOn = true;
    }
    void Pause(bool paused) {
        if (hooked) engine_.OnApplicationPause(paused);
    }
    void Reset() {
        // The engine is reset while the hooks still count as installed; after that neither a frame
        // nor a pause reaches it.
        engine_.Reset();
        hooked = false;
    }

    bool hooked = false;
    bool movedOn = false;

private:
    PS::IPromoEngineStartup& engine_;
};

class PromoEngineStartupTest : public DeliveryTest {
protected:
    PromoEngineStartupTest() {
        // Lists a single campaign, so offers have to be added under "Spring" to be found by the
        // engine.
        AddText({"CampaignsInfo"}, "CampaignsInfo.json",
                R"({"Packages": [{"CampaignId": "Spring", "DownloadDate": 0, "ExpireDate": 0}]})");
        // The members are initialized before this body runs, so the delegates receive finished
        // objects.
        delegates.DeliveryDelegate = delivery;
        delegates.UpdatableLayoutDelegate = layout;
        delegates.EventsDelegate = events;
    }
    // Runs engine frames, driving the step once in each.
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // The engine frame runs first, so a load that completes in it is seen by the driver in
            // the same step.
            Frames(1);
            driver.Frame();
        }
    }

    std::shared_ptr<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate> delivery =
        std::make_shared<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate>();
    std::shared_ptr<GameLayout> layout = std::make_shared<GameLayout>();
    PS::PromoStartupDelegates delegates;
    // Must stay declared before the driver, which keeps a reference to it.
    PS::PromoManagerStartup engine;
    LoadStepDriver driver{engine};
};

TEST_F(PromoEngineStartupTest, MovesOnOnlyOnceBothLoadsAreDoneWhicheverFinishesLast) {
    for (const bool displayTypesFirst : {true, false}) {
        SCOPED_TRACE(displayTypesFirst ? "display types first" : "configurations first");
        // Both orders run in one test, so the second pass has to start from a stopped engine, a
        // new delivery delegate and a cleared flag.
        engine.Reset();
        delivery = std::make_shared<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate>();
        delegates.DeliveryDelegate = delivery;
        driver.movedOn = false;
        // A held asset stays under way until Finish is called with its name, however many frames
        // pass.
        AddOffer("Spring", "Sale", "{}", Mode::Hold);
        AddText({"UpdatableLayoutDelegateDisplayTypes"}, "DisplayTypes.json",
                R"({"displayTypes": [{"name": "Popup", "value": 1}]})", Mode::Hold);

        driver.Enter(delegates);
        EXPECT_TRUE(engine.IsInitialized());
        StepFrames(3);
        EXPECT_FALSE(driver.movedOn);
        // Finishes one of the two loads; the three frames that follow give the step ample chance
        // to move on too early.
        provider->Finish(displayTypesFirst ? "DisplayTypes.json" : "Spring/Sale.json");
        StepFrames(3);
        EXPECT_FALSE(driver.movedOn) << "one load is still under way";
        provider->Finish(displayTypesFirst ? "Spring/Sale.json" : "DisplayTypes.json");
        StepFrames(2);
        EXPECT_TRUE(driver.movedOn);
        EXPECT_TRUE(HasOffer("Sale"));
        EXPECT_EQ(layout->GetPromotionDisplayTypes().at(1), "Popup");
    }
}

// A display-types asset that failed to load (or did not read) is asked for
// again by the next start-up of the engine, as after a reconnect.
TEST_F(PromoEngineStartupTest, DisplayTypesThatFailedAreLoadedAgainByTheNextStart) {
    AddOffer("Spring", "Sale");
    AddText({"UpdatableLayoutDelegateDisplayTypes"}, "DisplayTypes.json",
            R"({"displayTypes": [{"name": "Popup", "value": 1}]})", Mode::Hold);
    driver.Enter(delegates);
    StepFrames(1);
    // The second argument makes the load end in failure. It still counts as done, so the step
    // moves on, just without display types.
    provider->Finish("DisplayTypes.json", false);
    StepFrames(2);
    ASSERT_TRUE(driver.movedOn) << "a failed load still lets start-up go on";
    EXPECT_TRUE(layout->GetPromotionDisplayTypes().empty());

    driver.Reset();
    driver.movedOn = false;
    driver.Enter(delegates);
    StepFrames(1);
    // One request for each start: the failed result of the first was not kept as an answer for the
    // second.
    EXPECT_EQ(provider->provided["DisplayTypes.json"], 2);
    // The asset is still a held one, so the second load has to be finished by hand as well.
    provider->Finish("DisplayTypes.json");
    StepFrames(2);
    EXPECT_TRUE(driver.movedOn);
    ASSERT_EQ(layout->GetPromotionDisplayTypes().count(1), 1u);
    EXPECT_EQ(layout->GetPromotionDisplayTypes().at(1), "Popup");
}

TEST_F(PromoEngineStartupTest, ClockRunsEveryFrameAndOnlyAPauseSavesAfterTheStepMovedOn) {
    AddOffer("Spring", "Sale");
    AddText({"UpdatableLayoutDelegateDisplayTypes"}, "DisplayTypes.json", R"({"displayTypes": []})");
    driver.Enter(delegates);
    StepFrames(2);
    ASSERT_TRUE(driver.movedOn);

    clock.Advance(std::chrono::seconds(90));
    StepFrames(1);
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start + 90) << "the clock follows the device every frame";
    // The comparison also holds when nothing has been stored yet, so it only rules out that the
    // frame saved the new time.
    EXPECT_NE(storage.LoadTimestamp(), Start + 90) << "the advanced clock is not saved yet";

    driver.Pause(true);
    EXPECT_EQ(storage.LoadTimestamp(), Start + 90);
    // Takes the clock to Start + 120, so a save on resuming would show up as a changed timestamp.
    clock.Advance(std::chrono::seconds(30));
    StepFrames(1);
    driver.Pause(false);
    EXPECT_EQ(storage.LoadTimestamp(), Start + 90) << "resuming saves nothing";

    driver.Reset();
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(storage.LoadTimestamp(), Start + 120) << "the reset saved before it cleaned up";
    // The device clock now stands at Start + 150; with the driver unhooked, neither the frame nor
    // the pause may carry that into storage.
    clock.Advance(std::chrono::seconds(30));
    StepFrames(1);
    driver.Pause(true);
    EXPECT_EQ(storage.LoadTimestamp(), Start + 120) << "the hooks are gone after the reset";
}

// A reset on an engine that was never initialized must be harmless: it writes no timestamp and
// reports neither load as done.
TEST_F(PromoEngineStartupTest, ResetBeforeTheEngineStartedSavesNothing) {
    engine.Reset();
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_FALSE(storage.LoadTimestamp().has_value());
    EXPECT_FALSE(engine.AreConfigurationsLoaded());
    EXPECT_FALSE(engine.AreDisplayTypesLoaded());
}

}  // namespace
}  // namespace DeliveryTest
