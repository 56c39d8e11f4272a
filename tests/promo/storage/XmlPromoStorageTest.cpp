/*
 * Runs promo offers through the storage layer and checks both what lands in the store and what
 * comes back from it. Tests feed campaigns as JSON texts through Load or LoadCampaign, move offers
 * on with published events or clock updates, and then inspect the records, the write log or the
 * offers after Restart(). Initialize() has to run before a campaign is loaded, and after a restart
 * the campaign is loaded again, because configs come from the test while progress comes from the
 * store. Records planted by hand are put in place before Initialize(), so that the start reads
 * them.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>

#include "PromoStorageFixture.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnNestedTriggers.h"
#include "promo/engine/triggers/TriggerOnRecurringDate.h"

namespace PromoStorageTest {
namespace {

using Platform::LogLevel;
using S = PS::OfferState;

// The name is spliced into the JSON without escaping, so it must not contain quotes or
// backslashes. EventTrigger("GO") ends in "EventsNames": ["GO"]}} and is a complete object, ready
// to be a config value or an array element.
std::string EventTrigger(const std::string& eventName) {
    return R"({"kind": "TriggerOnEvent", "activationEventConfig": {"EventsNames": [")" + eventName +
           R"("]}})";
}

// An offer whose start is a three-step sequence, with a trigger of every
// other kind and a display.
std::string FixtureOffer() {
    // The campaignId "Spring" is also the store domain of this offer, and a test below deletes
    // that domain by name, so the two must change together. The offerId "fixture" keys the record,
    // whereas OfferNamed looks the offer up by its config name "Fixture". The kill date lies 86400
    // past Start, out of reach for tests that do not move the clock.
    return std::string(R"({"offerId": "fixture", "campaignId": "Spring",
        "displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "popup", "SendAnalyticsEvents": 10}],
        "actionConfigs": [{"ActionId": "buy", "MethodName": "Purchase", "Parameter": "gems"}],
        "persistenceKeyIds": ["split"],
        "startTriggerConfig": {"kind": "TriggerOnNestedSequencedTriggers", "triggerConfigs": [)") +
           EventTrigger("STEP_1") + ", " + EventTrigger("STEP_2") + ", " + EventTrigger("STEP_3") + R"(]},
        "wakeUpTriggerConfig": {"kind": "TriggerOnDeltaTime", "DeltaTime": 60},
        "killTriggerConfig": {"kind": "TriggerOnDate", "ActivationDates": [)" +
           std::to_string(Start + 86400) + R"(]},
        "interruptTriggerConfig": )" +
           EventTrigger("PAUSE") + R"(,
        "resumeTriggerConfig": {"kind": "TriggerOnRecurringDate",
                                "recurringDates": [{"recurringType": 0, "hour": 9, "minute": 30}]},
        "popupTriggerConfig": {"kind": "TriggerOnNestedOrTriggers", "triggerConfigs": [)" +
           EventTrigger("OPEN_A") + ", " + EventTrigger("OPEN_B") + "]}}";
}

void Publish(const std::string& name) { PS::PromoEventDispatcher::PublishPromoEvent(name); }

// The text is compared with the stored file exactly, so a change in element order or whitespace
// fails here as well as a change in content.
TEST_F(StorageTest, GoldenOfferRecordIsWrittenAndReadBackEqual) {
    Initialize();
    Load({Config("Fixture", FixtureOffer())});
    // One step of three leaves the sequence half done: the offer still waits, and the record has
    // to carry a first status that is activated and a second that is not.
    Publish("STEP_1");
    PS::Offer& offer = OfferNamed("Fixture");
    ASSERT_EQ(offer.OfferState, S::WaitStartTrigger);
    offer.UpdateDisplayConfigs(std::nullopt);
    offer.IncreaseActionCount("buy");

    const std::string written = Text(PS::PromoRecords::WriteOffer(offer));
    // With the variable set, the file is replaced first and then read back, so the comparison
    // below holds trivially in such a run. The temporary stream is destroyed at the end of the
    // statement, which flushes and closes the file before ReadFixture opens it. Binary mode keeps
    // line ends as written.
    if (std::getenv("CORVA_UPDATE_GOLDEN") != nullptr)
        std::ofstream(Fixture("offer-golden.xml"), std::ios::binary) << written;
    const std::string golden = ReadFixture("offer-golden.xml");
    EXPECT_EQ(written, golden) << "written record:\n" << written;

    // Reading starts from the golden text and not from the fresh one, so the reader is held to the
    // stored form even when the writer has changed.
    std::unique_ptr<PS::Offer> read = PS::PromoRecords::ReadOffer(Bytes(golden));
    ASSERT_NE(read, nullptr);
    // Writing the read offer again must give the same text; a field the reader dropped would be
    // missing here even if no line below looks at it.
    EXPECT_EQ(Text(PS::PromoRecords::WriteOffer(*read)), golden);
    EXPECT_EQ(read->OfferState, S::WaitStartTrigger);
    ASSERT_TRUE(read->Displays.has_value());
    ASSERT_EQ(read->Displays->size(), 1u);
    // The config gave SendAnalyticsEvents as 10, which has to come back as Yes.
    EXPECT_EQ(read->Displays->front().SendAnalyticsEvents, PS::TernaryBoolean::Yes);
    // The cast gives null for another trigger class, so the assertion must precede the use of the
    // pointer. The offer keeps ownership.
    auto* sequence = dynamic_cast<PS::TriggerOnNestedSequencedTriggers*>(read->StartTrigger.get());
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->triggersStatus.size(), 3u);
    EXPECT_TRUE(sequence->triggersStatus[0].Activated);
    EXPECT_FALSE(sequence->triggersStatus[1].Activated);
    EXPECT_NE(dynamic_cast<PS::TriggerOnDeltaTime*>(read->WakeUpTrigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<PS::TriggerOnRecurringDate*>(read->ResumeTrigger.get()), nullptr);
    EXPECT_NE(dynamic_cast<PS::TriggerOnNestedOrTriggers*>(read->PopupTrigger.get()), nullptr);
    // FixtureOffer configures neither of these two triggers, yet they differ: the badge end
    // trigger stays null while a dismiss trigger exists after reading.
    EXPECT_EQ(read->BadgeEndTrigger, nullptr);
    EXPECT_NE(read->DismissTrigger, nullptr);
}

// The second half is the control for the first: the same STEP_3 starts the offer when two steps
// were stored and does nothing when the store was emptied.
TEST_F(StorageTest, SequencePassedTwoStepsContinuesWithTheThirdAfterReinitialisation) {
    Initialize();
    Load({Config("Fixture", FixtureOffer())});
    Publish("STEP_1");
    Publish("STEP_2");
    ASSERT_EQ(OfferNamed("Fixture").OfferState, S::WaitStartTrigger);

    // From here the first two steps are known only from the store. The state alone cannot show
    // that they survived, since an untouched sequence waits too; STEP_3 decides it.
    Restart();
    Load({Config("Fixture", FixtureOffer())});
    ASSERT_EQ(OfferNamed("Fixture").OfferState, S::WaitStartTrigger);
    Publish("STEP_3");
    EXPECT_EQ(OfferNamed("Fixture").OfferState, S::Active);

    // Without the stored progress the third step alone starts nothing.
    PS::PromoManager::Cleanup();
    // Deleting between Cleanup() and Initialize() means that no offer is loaded while its record
    // disappears, and that the next Load finds nothing under the campaign's domain.
    persistence.store.DeleteDomain("Spring", P::PersistenceScope::User);
    Initialize();
    Load({Config("Fixture", FixtureOffer())});
    Publish("STEP_3");
    EXPECT_EQ(OfferNamed("Fixture").OfferState, S::WaitStartTrigger);
}

// An event published straight after loading must already find its listener; if subscription waited
// for the next clock update, GO would be lost.
TEST_F(StorageTest, TriggerStoredEnabledIsSubscribedAgainBeforeAnyClockUpdate) {
    Initialize();
    const std::string json = R"({"startTriggerConfig": )" + EventTrigger("GO") + "}";
    Load({Config("Waits", json)});
    ASSERT_EQ(OfferNamed("Waits").OfferState, S::WaitStartTrigger);

    Restart();
    // LoadCampaign is called directly, with no UpdateCurrentTimestamp between it and the event.
    PS::PromoManager::LoadCampaign({Config("Waits", json)});
    Publish("GO");
    EXPECT_EQ(OfferNamed("Waits").OfferState, S::Active);
}

// A content update that removes an offer's start trigger makes the stored
// one stale: it is dropped, and at the next clock update the offer starts as
// one without a start trigger does.
TEST_F(StorageTest, StoredTriggerThatTheContentNoLongerHasIsDropped) {
    Initialize();
    // The popup trigger is present in the contents before and after the update. It is the
    // counterpart that must survive while the start trigger goes.
    const std::string before = R"({"startTriggerConfig": )" + EventTrigger("GO") +
                               R"(, "popupTriggerConfig": )" + EventTrigger("OPEN") + "}";
    Load({Config("Waits", before)});
    ASSERT_EQ(OfferNamed("Waits").OfferState, S::WaitStartTrigger);

    Restart();
    Load({Config("Waits", R"({"popupTriggerConfig": )" + EventTrigger("OPEN") + "}")});
    EXPECT_EQ(OfferNamed("Waits").StartTrigger, nullptr);
    // Dropping the trigger does not start the offer by itself; the clock update does.
    Advance(1);
    EXPECT_EQ(OfferNamed("Waits").OfferState, S::Active);
    EXPECT_NE(OfferNamed("Waits").PopupTrigger, nullptr);

    // The offer now stored without a start trigger reads back as one.
    Restart();
    Load({Config("Waits", R"({"popupTriggerConfig": )" + EventTrigger("OPEN") + "}")});
    EXPECT_EQ(OfferNamed("Waits").OfferState, S::Active);
}

// Covers two paths into the same collection: the current record, saved and loaded directly, and
// the older list of plain action configs, which Initialize() turns into waiting actions.
TEST_F(StorageTest, WaitingActionsRoundTripAndTheOlderFormIsConvertedOnce) {
    PS::WaitingActions actions;
    PS::ActionConfig buy;
    buy.ActionId = "buy";
    buy.MethodName = "Purchase";
    // The ampersand and angle brackets are markup in XML, so an unescaped parameter would break
    // the record or change on reading.
    buy.Parameter = "gems & <coins>";
    buy.OfferName = "Fixture";
    buy.ActionLimit = 2;
    buy.LimitKillsOffer = true;
    actions.Add("Purchase_gems", PS::WaitingAction{buy, PS::DisplayType(2)});
    // A copy of buy that differs only in the method name, so both entries share the same limits
    // and parameter.
    PS::ActionConfig open = buy;
    open.MethodName = "OpenURL";
    actions.Add("OpenURL_x", PS::WaitingAction{open, PS::DisplayType(PS::DisplayType::InvalidValue)});
    // The two serialize calls enclose the round trip: this one before saving, OnAfterSerialize()
    // on the loaded object before its entries are read. Comparing earlier would look at entries
    // that have not been through both steps.
    actions.OnBeforeSerialize();
    xml.SaveWaitingActions(actions);
    std::optional<PS::WaitingActions> read = xml.LoadWaitingActions();
    ASSERT_TRUE(read.has_value());
    read->OnAfterSerialize();
    EXPECT_EQ(read->Entries(), actions.Entries());

    // Removes what the first half saved, so that Initialize() meets the older record alone.
    persistence.store.DeleteDomain("PromoSystem", P::PersistenceScope::User);
    persistence.Put("PromoSystem", "Orvex.Promosystem.WaitingAction",
                    Text(PS::PromoRecords::WriteActionConfigs({buy})));
    Initialize();
    // The older form holds bare configs without keys, so the converted entry must be found under
    // the key generated from its method name and parameter.
    const PS::WaitingAction* converted = PS::ActionManager::GetWaitingActions().TryGetValue(
        PS::ActionManager::GenerateWaitingActionKey(buy.MethodName, buy.Parameter));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->ActionConfig, buy);
    // The two keys look alike but differ in "Promosystem" against "PromoSystem" and in the plural
    // at the end. After the conversion the older one yields an empty text and the newer one has
    // content.
    EXPECT_EQ(persistence.Record("PromoSystem", "Orvex.Promosystem.WaitingAction"), "");
    EXPECT_NE(persistence.Record("PromoSystem", "Orvex.PromoSystem.WaitingActions"), "");
}

TEST_F(StorageTest, FrozenValuesOfEveryKindRoundTripAndListenForTheirResetEvents) {
    Initialize();
    // The values are picked to expose losses: 1 << 40 does not fit into 32 bits, 0.125 is exact in
    // binary so equality is fair, and the text mixes markup with a carriage return, which an XML
    // parser turns into a line feed unless it was written as a character reference. The string
    // list has an empty element and the array an empty value.
    const std::vector<PS::DataAccessValue> values{
        PS::DataAccessValue(),
        PS::DataAccessValue(true),
        PS::DataAccessValue(std::int32_t{-7}),
        PS::DataAccessValue(std::int64_t{1} << 40),
        PS::DataAccessValue(0.125f),
        PS::DataAccessValue("a <b> & c\r\n\t \"d\" é"),
        PS::DataAccessValue(PS::DataAccessValue::StringList{"x", ""}),
        PS::DataAccessValue(Orvex::Core::DateTime{638400000000000000, Orvex::Core::DateTimeKind::Utc}),
        PS::DataAccessValue(Orvex::Core::Json::Map{{"layoutType", 3}}),
        PS::DataAccessValue(
            PS::DataAccessValue::Array{PS::DataAccessValue(std::int32_t{1}), PS::DataAccessValue()}),
    };
    // Grows into a JSON array without its closing bracket: ["k0" after the first round, ["k0","k1"
    // after the second. The bracket is added where the config is put together.
    std::string keys = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "k" + std::to_string(i);
        keys += (i ? ",\"" : "\"") + key + "\"";
        // The second reset event is an empty name, which must keep its place in the list through
        // the round trip.
        ASSERT_TRUE(PS::PromoSystem::Instance().DataAccessPersistenceManager().StoreDataAccessPersistenceInfo(
            key, {"RESET_" + key, ""}, values[i]));
    }
    // Saving keeps just the keys that a live offer lists, so without this holder the values would
    // not be in the store after the restart.
    Load({Config("Holder", R"({"persistenceKeyIds": )" + keys + "]}")});
    Restart();

    // No campaign is loaded after the restart: frozen values and their listeners come back with
    // the system itself, before any offer exists.
    PS::DataAccessPersistenceManager& frozen = PS::PromoSystem::Instance().DataAccessPersistenceManager();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const PS::PersistenceInfo* info = frozen.TryToGetPersistenceInfo("k" + std::to_string(i));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetValue(), values[i]);
        EXPECT_EQ(info->GetResetEvents(), (std::vector<std::string>{"RESET_k" + std::to_string(i), ""}));
    }
    // Only the value listening for this event goes; its neighbour k4 shows that the others are
    // left alone.
    Publish("RESET_k3");
    EXPECT_EQ(frozen.TryToGetPersistenceInfo("k3"), nullptr);
    EXPECT_NE(frozen.TryToGetPersistenceInfo("k4"), nullptr);
}

// A text holding what XML 1.0 cannot hold is stored without those
// characters, so that the record reads back (and the rest of it with it).
TEST_F(StorageTest, TextsWithCharactersXmlCannotHoldAreStoredWithoutThemAndReadBack) {
    Initialize();
    // The bytes handed to the store, paired with the text expected after the restart.
    struct Case {
        std::string written;
        std::string read;
    };
    // The first literal is split because a hex escape takes every hex digit that follows, so \x01b
    // would be one escape. The second gives its length, since the plain constructor stops at the
    // zero byte. In the fourth, \xC3 before a space lacks its continuation byte and goes, while
    // \xC3\xA9 is whole and stays; both spaces remain. \xED\xA0\x80 encodes a surrogate. Tab, line
    // ends, \x7F and four-byte characters are allowed and must not be stripped.
    const Case cases[] = {
        {"a\x01"
         "b\x1F c\x7F",
         "ab c\x7F"},
        {std::string("x\0y", 3), "xy"},
        {"\x08\x0B\x0C", ""},
        {"bad \xFF\xC3 utf-8 \xC3\xA9", "bad  utf-8 \xC3\xA9"},
        {"lone \xED\xA0\x80 surrogate, \xEF\xBF\xBE and \xEF\xBF\xBF", "lone  surrogate,  and "},
        {"kept \t\r\n \xF0\x9F\x8F\xB8", "kept \t\r\n \xF0\x9F\x8F\xB8"},
    };
    std::string keys = "[";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "t" + std::to_string(i);
        keys += (i ? ",\"" : "\"") + key + "\"";
        // The event name carries a forbidden character too, so names are filtered like values:
        // RESET\x02t0 reads back as RESETt0.
        ASSERT_TRUE(PS::PromoSystem::Instance().DataAccessPersistenceManager().StoreDataAccessPersistenceInfo(
            key, {"RESET\x02" + key}, PS::DataAccessValue(cases[i].written)));
    }
    Load({Config("Holder", R"({"persistenceKeyIds": )" + keys + "]}")});
    Restart();

    PS::DataAccessPersistenceManager& frozen = PS::PromoSystem::Instance().DataAccessPersistenceManager();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const PS::PersistenceInfo* info = frozen.TryToGetPersistenceInfo("t" + std::to_string(i));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetValue(), PS::DataAccessValue(cases[i].read));
        EXPECT_EQ(info->GetResetEvents(), (std::vector<std::string>{"RESETt" + std::to_string(i)}));
    }
}

// Time passing without offers, and loading alone, must leave the store untouched; the write comes
// with the clock update that moves the offer on.
TEST_F(StorageTest, FirstStartWritesNothingUntilAnOfferLeavesNotStarted) {
    Initialize();
    Advance(5);
    EXPECT_TRUE(persistence.log.empty());
    PS::PromoManager::LoadCampaign({Config("Now")});
    EXPECT_TRUE(persistence.log.empty());
    PS::PromoManager::UpdateCurrentTimestamp();
    // The order counts: the offer first, then the timestamp. With no campaign or offer id to go
    // by, the record is filed under "DefaultPack" and the config's own name.
    EXPECT_EQ(persistence.log, (std::vector<std::string>{"DefaultPack/Now", "PromoSystem/Timestamp"}));
    EXPECT_EQ(PS::PromoRecords::ReadTimestamp(Bytes(persistence.Record("PromoSystem", "Timestamp"))),
              Start + 5);
}

TEST_F(StorageTest, DisplayStatesAreTextRecordsOfThePromoSystemDomain) {
    Initialize();
    // A state that was never saved is an empty optional, distinct from a saved empty text.
    EXPECT_EQ(xml.LoadDisplayState("popups"), std::nullopt);
    xml.SaveDisplayState("popups", "offer_1@1704067200");
    // Saving goes straight to the store as one record, with no need for SaveAllData().
    EXPECT_EQ(persistence.log, (std::vector<std::string>{"PromoSystem/popups"}));
    EXPECT_EQ(xml.LoadDisplayState("popups"), "offer_1@1704067200");
    EXPECT_EQ(PS::PromoRecords::ReadText(PS::PromoRecords::WriteText("a<&>\"b")), "a<&>\"b");
}

// Two offers of one campaign, alike but for shouldSkipSaveState, separate the writes caused by
// state changes and full saves from the one caused by an action.
TEST_F(StorageTest, OffersOfACampaignAreKeyedByOfferIdAndSkippedOnesOnlyAfterAnAction) {
    Initialize();
    Load({Config("One", R"({"campaignId": "C", "offerId": "O1"})"),
          Config("Two", R"({"campaignId": "C", "offerId": "O2", "shouldSkipSaveState": true,
                 "actionConfigs": [{"ActionId": "a", "MethodName": "NoOp"}]})")});
    EXPECT_EQ(persistence.Writes("C/O1"), 1);
    EXPECT_EQ(persistence.Writes("C/O2"), 0) << "a state change of a skipped offer";
    PS::PromoManager::SaveAllData();
    // The count is cumulative: one write from the load, one from SaveAllData().
    EXPECT_EQ(persistence.Writes("C/O1"), 2);
    EXPECT_EQ(persistence.Writes("C/O2"), 0) << "SaveAllData skips it too";
    EXPECT_EQ(persistence.log.back(), "]");
    // A depth of zero shows that each bulk opened was closed again.
    EXPECT_EQ(persistence.bulkDepth, 0);

    PS::PromoSystem::Instance().SaveCampaignData("C");
    EXPECT_EQ(persistence.Writes("C/O2"), 1) << "an action's outcome writes the whole campaign";
}

// Of the three keys, "live" belongs to a running offer, "dead" to a killed one and "orphan" to
// none, so one must remain.
TEST_F(StorageTest, SaveAllDataStoresOnlyLiveOffersKeysAndClosesTheBulkOnFailure) {
    Initialize();
    PS::DataAccessPersistenceManager& frozen = PS::PromoSystem::Instance().DataAccessPersistenceManager();
    ASSERT_TRUE(frozen.StoreDataAccessPersistenceInfo("live", {}, PS::DataAccessValue(std::int32_t{1})));
    ASSERT_TRUE(frozen.StoreDataAccessPersistenceInfo("dead", {}, PS::DataAccessValue(std::int32_t{2})));
    ASSERT_TRUE(frozen.StoreDataAccessPersistenceInfo("orphan", {}, PS::DataAccessValue(std::int32_t{3})));
    // "live" appears twice in one offer and once more in the killed one, yet has to be stored
    // exactly once. The end date of 0 is long past, so the second offer is killed as soon as it is
    // loaded.
    Load({Config("Live", R"({"persistenceKeyIds": ["live", "live"]})"),
          Config("Dead", R"({"endDate": 0, "persistenceKeyIds": ["dead", "live"]})")});
    ASSERT_EQ(OfferNamed("Dead").OfferState, S::Killed);
    PS::PromoManager::SaveAllData();
    const auto stored =
        PS::PromoRecords::ReadPersistenceInfos(Bytes(persistence.Record("PromoSystem", "PersistenceInfo")));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].key, "live");

    // The exception must reach the caller, and the bulk must still be closed on the way out;
    // otherwise the depth would stay above zero.
    persistence.failWrites = 1;
    EXPECT_THROW(PS::PromoManager::SaveAllData(), std::runtime_error);
    EXPECT_EQ(persistence.bulkDepth, 0);
}

// Memory and store differ between the reset event and the next save, so the same count is taken
// before and after that save.
TEST_F(StorageTest, ResetEventDropsAFrozenValueInMemoryOnlyUntilTheNextSave) {
    Initialize();
    PS::DataAccessPersistenceManager& frozen = PS::PromoSystem::Instance().DataAccessPersistenceManager();
    ASSERT_TRUE(
        frozen.StoreDataAccessPersistenceInfo("split", {"RESET"}, PS::DataAccessValue(std::int32_t{1})));
    Load({Config("Holder", R"({"persistenceKeyIds": ["split"]})")});
    PS::PromoManager::SaveAllData();
    Publish("RESET");
    EXPECT_EQ(frozen.TryToGetPersistenceInfo("split"), nullptr);
    // Reads the record afresh on each call, so it reports the store and not the manager's memory.
    const auto keysStored = [&] {
        return PS::PromoRecords::ReadPersistenceInfos(
                   Bytes(persistence.Record("PromoSystem", "PersistenceInfo")))
            .size();
    };
    EXPECT_EQ(keysStored(), 1u) << "the stored list still holds it";
    PS::PromoManager::SaveAllData();
    EXPECT_EQ(keysStored(), 0u);
}

// Saving has to happen while alice is still signed in. The user is taken away after the cleanup,
// and the record must be found under her name and nowhere else.
TEST_F(StorageTest, RecordsSavedAtLogoutLandUnderTheUserWhoWasSignedIn) {
    SignIn("alice");
    Initialize();
    Load(
        {Config("Now", R"({"offerId": "now", "actionConfigs": [{"ActionId": "a", "MethodName": "NoOp"}]})")});
    OfferNamed("Now").IncreaseActionCount("a");
    PS::PromoManager::SaveAllDataAndCleanup();
    Orvex::User::UserService::SetUserData(nullptr);

    // Called without a user, Record looks where data saved after the logout would have ended up.
    EXPECT_EQ(persistence.Record("DefaultPack", "now"), "") << "nothing under \"_\"";
    std::unique_ptr<PS::Offer> stored =
        PS::PromoRecords::ReadOffer(Bytes(persistence.Record("DefaultPack", "now", "alice")));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->actionInfos, (std::vector<PS::ActionInfo>{{"a", 1}}));

    // Both users load the same offer id, so a count above zero would mean that alice's record
    // leaked into bob's session.
    SignIn("bob");
    Initialize();
    Load({Config("Now", R"({"offerId": "now"})")});
    EXPECT_EQ(OfferNamed("Now").GetActionCount("a"), 0) << "bob starts afresh";
}

TEST_F(StorageTest, UnreadableOfferRecordStartsAfreshAndIsReplacedOnlyWhenTheOfferIsStored) {
    // The element is never closed, so the text cannot be parsed. It is in place before loading,
    // under the offer's own domain and key.
    persistence.Put("DefaultPack", "broken", "<Offer>not closed");
    Initialize();
    PS::PromoManager::LoadCampaign({Config("Broken", R"({"offerId": "broken"})"), Config("Fine")});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(OfferNamed("Broken").OfferState, S::NotStarted);
    EXPECT_NE(PS::PromoSystem::Instance().GetOffer("Fine"), nullptr) << "the rest of the campaign loads";
    // Loading alone does not overwrite the unreadable text; the clock update below activates the
    // offer, and storing that change replaces it.
    EXPECT_EQ(persistence.Record("DefaultPack", "broken"), "<Offer>not closed");
    PS::PromoManager::UpdateCurrentTimestamp();
    EXPECT_EQ(OfferNamed("Broken").OfferState, S::Active);
    EXPECT_NE(PS::PromoRecords::ReadOffer(Bytes(persistence.Record("DefaultPack", "broken"))), nullptr);
}

TEST_F(StorageTest, UnreadableSystemRecordsAreLoggedAndStartEmpty) {
    persistence.Put("PromoSystem", "Timestamp", "<long xmlns=\"nope\">1</long>");
    persistence.Put("PromoSystem", "PersistenceInfo", "garbage");
    persistence.Put("PromoSystem", "Orvex.PromoSystem.WaitingActions", "");
    Initialize();
    EXPECT_TRUE(PS::PromoManager::IsInitialized());
    // Three records are planted but two errors are expected: the timestamp has the wrong namespace
    // and the second is no XML, while the empty waiting actions record counts as nothing stored.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // With its record unreadable, the clock falls back to the current time instead of the 1 in the
    // text.
    EXPECT_EQ(PS::PromoManager::CurrentTimestamp(), Start);
    EXPECT_TRUE(PS::ActionManager::GetWaitingActions().Entries().empty());
}

}  // namespace
}  // namespace PromoStorageTest
