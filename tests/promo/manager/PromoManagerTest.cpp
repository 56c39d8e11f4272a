/*
 * Checks the promotion manager from start to cleanup: default hooks, the clock, offer ordering,
 * component registration, saving and unloading. Most tests initialize the engine, load configs as
 * a campaign, register a fake component and then look at the offers, the storage or the fakes.
 * Stored values and replacement storage have to be in place before initialization, which reads the
 * saved clock. Components are locals of the test, so they must be unregistered, or the engine
 * cleaned up, before the test body ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PromoEngineFixture.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/DataAccessDelegate.h"

namespace PromoEngineTest {
namespace {

using Platform::LogLevel;

TEST_F(EngineTest, InitializeWithMissingHooksKeepsBaseInstances) {
    // With no hooks given, eight delegates fall back to base objects, while delivery, layout and
    // events stay null. The missing events hook is logged as an error, yet initialization
    // completes.
    PS::PromoManager::Initialize({});
    EXPECT_TRUE(PS::PromoManager::IsInitialized());
    EXPECT_NE(PS::PromoManager::ActionDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::ProductInfoDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::LocalizationDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::DataAccessDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::AnalyticsDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::NotificationDelegateForTests(), nullptr);
    EXPECT_NE(PS::PromoManager::TimerDelegate(), nullptr);
    EXPECT_NE(PS::PromoManager::PersistenceDelegate(), nullptr);
    EXPECT_EQ(PS::PromoManager::DeliveryDelegate(), nullptr);
    EXPECT_EQ(PS::PromoManager::LayoutDelegate(), nullptr);
    EXPECT_EQ(PS::PromoManager::EventsDelegate(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PromoManager: Initialize without an events hook"));
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start);
}

TEST_F(EngineTest, DeviceTimestampReadsLocalTimeAsUtc) {
    clock.SetLocalUtcOffset(std::chrono::hours(2));
    clock.Advance(std::chrono::milliseconds(1999));
    // Two hours of offset add 7200 seconds, and 1999 ms count as one whole second because the
    // fraction is cut off. The local wall time is taken as if it were UTC.
    EXPECT_EQ(PS::PromoManager::GetDeviceTimestamp(), Start + 7200 + 1);
}

TEST_F(EngineTest, StoredClockAheadOfTheDeviceStandsStill) {
    // Stored before Initialize, which picks the later of the saved time and the device time.
    storage.timestamp = Start + 1000;
    Initialize();
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start + 1000);
    // The start date is already behind the stored clock, yet the offer waits as long as that clock
    // stands still. At 999 device seconds the clock is still held at 1000; at 1001 it moves again
    // and the offer becomes active.
    Load({Config("Waits", R"({"startDate": )" + std::to_string(Start + 10) + "}")});
    Advance(999);
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start + 1000);
    EXPECT_EQ(OfferNamed("Waits").OfferState, PS::OfferState::NotStarted);
    Advance(2);
    EXPECT_EQ(OfferNamed("Waits").OfferState, PS::OfferState::Active);
}

TEST_F(EngineTest, ComparerRules) {
    struct Side {
        PS::OfferType type;
        std::int32_t priority;
        std::int64_t end;  // -1: no badge time
        std::int64_t activation;
        std::string name;
    };
    struct Case {
        Side a, b;
        bool aFirst;
    };
    // Criteria apply in turn: triggered offers before time-based ones, higher priority, less time
    // left, later activation, then name in alphabetical order. In the third case 200 seconds are
    // left against 100, so the second offer wins although the first was activated later.
    const Case cases[] = {
        {{PS::OfferType::Triggered, 0, -1, 0, "z"}, {PS::OfferType::TimeBased, 9, -1, 9, "a"}, true},
        {{PS::OfferType::None, 2, -1, 0, "z"}, {PS::OfferType::None, 1, -1, 9, "a"}, true},
        {{PS::OfferType::None, 0, 1200, 9, "a"}, {PS::OfferType::None, 0, 1100, 0, "z"}, false},
        {{PS::OfferType::None, 0, -1, 5, "z"}, {PS::OfferType::None, 0, -1, 9, "a"}, false},
        {{PS::OfferType::None, 0, 1000, 9, "z"},
         {PS::OfferType::None, 0, 1120, 5, "a"},
         true},  // 0 left vs 120
        {{PS::OfferType::None, 0, -1, 5, "a"}, {PS::OfferType::None, 0, -1, 5, "b"}, true},
    };
    for (const Case& c : cases) {
        auto make = [](const Side& side) {
            auto config = std::make_shared<PS::OfferConfig>();
            config->offerName = side.name;
            config->offerType = side.type;
            auto offer = std::make_unique<PS::Offer>(config);
            offer->OfferState = PS::OfferState::Active;
            offer->OfferPriority = side.priority;
            // Time left is counted from this value, so an end of 1200 leaves 200 seconds.
            offer->CurrentTimestamp = 1000;
            offer->EndTimestamp = side.end;
            offer->LastActivationTimestamp = side.activation;
            return offer;
        };
        const auto a = make(c.a);
        const auto b = make(c.b);
        EXPECT_EQ(PS::OfferPriorityComparer{}(a.get(), b.get()), c.aFirst) << c.a.name << c.a.activation;
        // The swapped call must give the opposite answer; a comparer that said true both ways
        // would not be the strict ordering that sorting requires.
        EXPECT_EQ(PS::OfferPriorityComparer{}(b.get(), a.get()), !c.aFirst);
    }
}

TEST_F(EngineTest, TwoSlotsTakeTheFirstTwoOfThreeOffers) {
    Initialize();
    const std::string popup = R"("displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "p"}])";
    // Loaded in the order 1, 3, 2, so the expected result cannot come from load order.
    Load({Config("Low", "{" + popup + R"(, "badgePriority": 1})"),
          Config("High", "{" + popup + R"(, "badgePriority": 3})"),
          Config("Mid", "{" + popup + R"(, "badgePriority": 2})")});
    FakeComponent component({PS::DisplayType(1)}, 2);
    PS::PromoManager::RegisterDisplayComponent(component);
    // Fatal, because the next checks index into the list.
    ASSERT_EQ(component.registered.size(), 2u);
    EXPECT_EQ(component.registered[0]->OfferName(), "High");
    EXPECT_EQ(component.registered[1]->OfferName(), "Mid");
    // The fixture cleans up only after this local is gone, so the engine has to let go of it here.
    PS::PromoManager::UnregisterDisplayComponent(component);
}

TEST_F(EngineTest, SecondComponentForATakenTypeIsNotRegistered) {
    Initialize();
    FakeComponent first({PS::DisplayType(1)});
    // The free type comes first on purpose: registration works through the types in order and
    // stops at the taken one, without telling the component it was registered.
    FakeComponent second({PS::DisplayType(2), PS::DisplayType(1)});
    PS::PromoManager::RegisterDisplayComponent(first);
    PS::PromoManager::RegisterDisplayComponent(second);
    EXPECT_EQ(first.registerCalls, 1);
    EXPECT_EQ(second.registerCalls, 0);
    // Held by reference, so the checks after unregistering see the changed map.
    const auto& map = PS::PromoSystem::Instance().ComponentPerDisplayType();
    EXPECT_EQ(map.at(PS::DisplayType(1)), &first);
    EXPECT_EQ(map.at(PS::DisplayType(2)), &second);  // types before the taken one stay registered
    PS::PromoManager::UnregisterDisplayComponent(second);
    EXPECT_EQ(map.at(PS::DisplayType(1)), &first) << "the second takes nothing from the first";
    EXPECT_FALSE(map.contains(PS::DisplayType(2)));
    PS::PromoManager::UnregisterDisplayComponent(first);
}

TEST_F(EngineTest, ShowOfferForDisplayTypeMatchesTheMainTypeName) {
    Initialize();
    Load({Config("Show", R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "p"}]})")});
    FakeComponent component({PS::DisplayType(1)});
    PS::PromoManager::RegisterDisplayComponent(component);
    // The name is compared with the component's main display type. "Badge" does not match type 1,
    // so the component is not asked to show anything, and the show count below stays at one.
    EXPECT_FALSE(PS::PromoManager::ShowOfferForDisplayType("Badge", OfferNamed("Show")));
    EXPECT_TRUE(PS::PromoManager::ShowOfferForDisplayType("Popup", OfferNamed("Show")));
    EXPECT_EQ(component.showCalls, 1);
    PS::PromoManager::UnregisterDisplayComponent(component);
}

TEST_F(EngineTest, SaveAllDataSkipsWhatSaveCampaignDataStores) {
    Initialize();
    Load({Config("Kept"), Config("Skipped", R"({"shouldSkipSaveState": true})")});
    // Drops saves counted so far, so that the numbers below come from SaveAllData alone.
    storage.offerSaves.clear();
    PS::PromoManager::SaveAllData();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // An offer that was not saved reads as 0, since the map inserts a zero on lookup.
    EXPECT_EQ((storage.offerSaves[{"DefaultPack", "Kept"}]), 1);
    EXPECT_EQ((storage.offerSaves[{"DefaultPack", "Skipped"}]), 0);
    EXPECT_EQ(storage.timestamp, Start);
    EXPECT_EQ(storage.persistenceKeySaves, 1);
    // Saving a campaign by name ignores the skip flag, which SaveAllData respects.
    PS::PromoSystem::Instance().SaveCampaignData("DefaultPack");
    EXPECT_EQ((storage.offerSaves[{"DefaultPack", "Skipped"}]), 1);

    storage.failNextOfferSave = true;
    EXPECT_THROW(PS::PromoManager::SaveAllData(), std::runtime_error);
    // The error reaches the caller, but the bulk save opened before it has been closed again.
    EXPECT_EQ(storage.bulkDepth, 0);
}

TEST_F(EngineTest, CampaignWithoutInstancedOffersIsUnloaded) {
    Initialize();
    // A load with no configs has no campaign to give back, so nothing is unloaded.
    PS::PromoManager::LoadCampaign({});
    EXPECT_TRUE(delivery->unloadedConfigurations.empty());
    // The only config asks for no offer instance, so its campaign is handed back to the delivery
    // hook at once.
    Load({Config("Off", R"({"campaignId": "Gone", "shouldInstanceOffer": false})")});
    EXPECT_EQ(delivery->unloadedConfigurations, std::vector<std::string>{"Gone"});
}

TEST_F(EngineTest, SetIsReadyForAnUnknownOfferIsLoggedAndIgnored) {
    Initialize();
    PS::PromoSystem::Instance().SetIsReady(true, "Nobody");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "PromoSystem: SetIsReady for an offer that is not loaded: Nobody"));
}

TEST_F(EngineTest, UnreadableStoredRecordStartsTheOfferAfresh) {
    // Only reading an offer throws; the other loads report nothing stored, so the bad record is
    // the single cause of what follows.
    struct Failing final : PS::IPromoStorage {
        std::optional<std::int64_t> LoadTimestamp() override { return std::nullopt; }
        void SaveTimestamp(std::int64_t) override {}
        std::unique_ptr<PS::Offer> LoadOffer(const std::string&, const std::string&) override {
            throw std::runtime_error("bad record");
        }
        void SaveOffer(const PS::Offer&) override {}
        std::optional<PS::WaitingActions> LoadWaitingActions() override { return std::nullopt; }
        void SaveWaitingActions(const PS::WaitingActions&) override {}
        std::optional<std::vector<PS::ActionConfig>> LoadLegacyWaitingActions() override {
            return std::nullopt;
        }
        void DeleteLegacyWaitingActions() override {}
        void LoadPersistenceKeys(PS::DataAccessPersistenceManager&) override {}
        void SavePersistenceKeys(const PS::DataAccessPersistenceManager&,
                                 const std::vector<const PS::Offer*>&) override {}
        void StartBulkSave() override {}
        void StopBulkSave() override {}
        std::optional<std::string> LoadDisplayState(const std::string&) override { return std::nullopt; }
        void SaveDisplayState(const std::string&, const std::string&) override {}
    } failing;
    PS::PromoSystem::Instance().SetStorage(&failing);
    Initialize();
    Load({Config("Fresh")});
    EXPECT_EQ(OfferNamed("Fresh").OfferState, PS::OfferState::Active);
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    // Cleanup has to run while the local storage is still alive; the fixture's storage then takes
    // its place before the destructor runs.
    PS::PromoManager::Cleanup();
    PS::PromoSystem::Instance().SetStorage(&storage);
}

TEST_F(EngineTest, SaveAllDataAndCleanupThenInitializeRestoresTheClock) {
    Initialize();
    Load({Config("A", R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "p"}]})")});
    FakeComponent component({PS::DisplayType(1)});
    PS::PromoManager::RegisterDisplayComponent(component);
    Advance(50);
    // Saves first, then resets: the clock reads 0, the offers are gone, the component is told to
    // close and the layout "p" is unloaded even though its load was never answered.
    PS::PromoManager::SaveAllDataAndCleanup();
    EXPECT_FALSE(PS::PromoManager::IsInitialized());
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), 0);
    EXPECT_TRUE(PS::PromoSystem::Instance().Offers().empty());
    EXPECT_EQ(component.closeCalls, 1);
    EXPECT_EQ(delivery->unloadedLayouts, std::vector<std::string>{"p"});
    EXPECT_EQ(events->unregistered, 1);
    // The device now reads Start - 450 while Start + 50 was saved, so the saved time wins and the
    // promotion clock does not run backwards.
    clock.Set(clock.UtcNow() - std::chrono::seconds(500));  // device clock set back
    Initialize();
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start + 50);
}

}  // namespace
}  // namespace PromoEngineTest
