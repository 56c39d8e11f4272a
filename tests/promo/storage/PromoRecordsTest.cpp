/*
 * Exercises how promotion records are read and written: text becomes bytes, passes through
 * PromoRecords, and comes back as text, so a mismatch shows up as readable XML. Refusals run from
 * tables that pair a broken record with a fragment of the expected message. Accepted records are
 * compared with fixture files or with objects built in memory, and older trees are also loaded
 * through DataAccess and CampaignContent. The deep copier and the collection helpers are tested at
 * the end without any records.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PromoStorageFixture.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/storage/CollectionsUtils.h"
#include "promo/engine/storage/ObjectExtensions.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "support/LogCapture.h"

namespace PromoStorageTest {
namespace {

using Platform::LogLevel;

// A count of zero or less gives an empty string, since the loop then never runs.
std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// The element is left open for OfferWith to close. It binds the prefix i, so the members placed
// inside can use i:type and i:nil without declaring it again.
constexpr const char* Head =
    R"(<Offer xmlns="urn:orvex:records:Orvex.PromoSystem" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)";

// The members go in unescaped, so a case can pass markup, entity references or text that is not
// well-formed. They must stand in the reader's member order unless the order itself is what the
// case tests.
std::string OfferWith(const std::string& members) { return std::string(Head) + members + "</Offer>"; }

struct HostileCase {
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* name;
    std::string record;
    const char* reason;  // a part of the refusal's text
};

// Each row is meant to break one rule, and its reason tells which check has to speak. A record
// refused for some other cause therefore still fails the test.
std::vector<HostileCase> HostileOffers() {
    // Each level repeats the one below eight times: b holds 8 copies of "lol", c 64 and d 512,
    // which is 1536 characters from one reference. The expected message names the declaration, not
    // the size of the expanded text.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE Offer [<!ENTITY a "lol"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">)"
        R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;">]>)";
    // Each of the 80 rounds opens three elements, so the innermost trigger lies 240 elements below
    // StartTrigger. The closing tags are gathered separately and appended after the loop; every
    // round closes the same three, so their order needs no reversing.
    std::string nested = "<StartTrigger i:type=\"TriggerOnNestedOrTriggers\">";
    std::string close;
    for (int i = 0; i < 80; ++i) {
        nested += "<triggersStatus><TriggerActivation><Trigger i:type=\"TriggerOnNestedOrTriggers\">";
        close += "</Trigger></TriggerActivation></triggersStatus>";
    }
    nested += close + "</StartTrigger>";
    // Some rows sit right at a limit. Oversize spends the whole byte allowance on digits, so the
    // surrounding tags push it over. IntegerOverflow is one more than the largest signed 32-bit
    // value, 2147483647. Truncated keeps 120 characters: Head takes 103 and the opening OfferState
    // tag 12, so the text stops after "Activ" with both elements open. In MembersOutOfOrder each
    // member is valid by itself, but IsAuto sorts before OfferState.
    return {
        {"EntityExpansion", laughs + OfferWith("<OfferState>&d;</OfferState>"), "document type declaration"},
        {"ExternalDtd",
         R"(<?xml version="1.0"?><!DOCTYPE Offer SYSTEM "http://127.0.0.1:9/offer.dtd">)" + OfferWith(""),
         "document type declaration"},
        {"ExternalEntity",
         R"(<!DOCTYPE Offer [<!ENTITY x SYSTEM "file:///etc/passwd">]>)" +
             OfferWith("<OfferState>&x;</OfferState>"),
         "document type declaration"},
        {"UnknownType", OfferWith(R"(<BadgeEndTrigger i:type="System.Diagnostics.Process"/>)"),
         "unknown type"},
        {"MismatchedType", OfferWith(R"(<BadgeEndTrigger i:type="DisplayType"/>)"), "does not fit"},
        {"OtherTriggerKindOnTheDismissMember", OfferWith(R"(<DismissTrigger i:type="TriggerOnDate"/>)"),
         "does not fit"},
        {"AbstractBase", OfferWith(R"(<StartTrigger i:type="TriggerOnDateBase"/>)"), "abstract type"},
        {"UntypedBaseMember", OfferWith("<StartTrigger/>"), "abstract type"},
        {"ScalarRetyped", OfferWith(R"(<CurrentTimestamp i:type="string">1</CurrentTimestamp>)"),
         "does not fit"},
        {"Oversize",
         OfferWith("<OfferPriority>" + std::string(PS::PromoXmlLimits::MaxRecordBytes, '1') +
                   "</OfferPriority>"),
         "larger than"},
        {"DeepNesting", OfferWith(nested), "deeper than the cap"},
        {"TooManyItems",
         OfferWith("<PendingDismissEventsDisplayTypes>" + Repeat("<string/>", 5000) +
                   "</PendingDismissEventsDisplayTypes>"),
         "more items than the cap"},
        {"NotXml", "{\"OfferState\": 2}", "not well-formed"},
        {"Truncated", OfferWith("<OfferState>Active</OfferState>").substr(0, 120), "not well-formed"},
        {"WrongRoot", R"(<WaitingActions xmlns="urn:orvex:records:Orvex.PromoSystem"/>)",
         "expected the root"},
        {"WrongNamespace", R"(<Offer xmlns="urn:elsewhere"/>)", "expected the root"},
        {"UnknownMember", OfferWith("<Owner>me</Owner>"), "unknown, repeated or misplaced"},
        {"MembersOutOfOrder", OfferWith("<OfferState>Active</OfferState><IsAuto>true</IsAuto>"),
         "unknown, repeated or misplaced"},
        {"EnumerationByNumber", OfferWith("<OfferState>2</OfferState>"), "has no member"},
        {"IntegerOverflow", OfferWith("<OfferPriority>2147483648</OfferPriority>"), "not an integer"},
        {"NilValue", OfferWith(R"(<IsAuto i:nil="true"/>)"), "cannot be nil"},
        {"ForeignElement", OfferWith(R"(<OfferState xmlns="urn:elsewhere">Active</OfferState>)"),
         "outside the record's namespace"},
    };
}

// Only PromoRecordException counts as a refusal. An exception of another type is not caught here
// and fails the test.
TEST(PromoRecords, HostileOfferRecordsAreRefusedCleanly) {
    for (const HostileCase& c : HostileOffers()) {
        SCOPED_TRACE(c.name);
        try {
            (void)PS::PromoRecords::ReadOffer(Bytes(c.record));
            // Reached only when the reader accepted the record. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "read";
        } catch (const PS::PromoRecordException& error) {
            // Looks for a part of the message, so the wording around it can change without
            // touching the table.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

// The value member can hold several types, so the reader depends on i:type to choose one. The rows
// separate a missing name, an unknown name, and a known name that is not allowed as a value.
TEST(PromoRecords, ValuesNameOnlyRegisteredTypesThatAValueCanHold) {
    // Stops right after the key with PersistenceInfo still open. The loop appends the value under
    // test and then both closing tags, so the value is the only thing that varies.
    const std::string head =
        R"(<ArrayOfPersistenceInfo xmlns="urn:orvex:records:Orvex.PromoSystem" xmlns:i="http://www.w3.org/2001/XMLSchema-instance"><PersistenceInfo><key>k</key>)";
    // Offer is a registered record type, so it must fail as a misfit, while std::string is a C++
    // spelling and must fail as unknown. The ArrayOfanyType row shows that the rule also reaches
    // the items inside a list. The JsonRecord row holds well-formed JSON, but an array.
    const std::vector<std::pair<std::string, const char*>> cases{
        {R"(<value>1</value>)", "names no type"},
        {R"(<value i:type="Offer"/>)", "does not fit a value"},
        {R"(<value i:type="IntUserPropertyInfo"/>)", "does not fit a value"},
        {R"(<value i:type="std::string"/>)", "unknown type"},
        {R"(<value i:type="ArrayOfanyType"><anyType i:type="Offer"/></value>)", "does not fit a value"},
        {R"(<value i:type="JsonRecord">[1]</value>)", "not a JSON record"},
    };
    for (const auto& [value, reason] : cases) {
        SCOPED_TRACE(value);
        try {
            (void)PS::PromoRecords::ReadPersistenceInfos(
                Bytes(head + value + "</PersistenceInfo></ArrayOfPersistenceInfo>"));
            ADD_FAILURE() << "read";
        } catch (const PS::PromoRecordException& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

// The records of the domain "PromoSystem" and an older content tree, each
// against its committed text (CORVA_UPDATE_GOLDEN=1 rewrites the files after
// a deliberate change), and read back to the same text. The *-golden.xml
// files were written from this code's own output: change detectors. The
// independent cases are the *-by-hand.xml records below.
TEST(PromoRecords, GoldenSystemRecordsAreWrittenAndReadBackEqual) {
    PS::ActionConfig buy;
    buy.ActionId = "buy";
    buy.MethodName = "Purchase";
    buy.Parameter = "gems";
    buy.OfferName = "Fixture";
    buy.ActionLimit = 1;
    PS::WaitingActions waiting;
    // The key comes from the action manager instead of being spelled out, so a change to the key
    // format shows up as a difference from the golden text.
    waiting.Add(PS::ActionManager::GenerateWaitingActionKey(buy.MethodName, buy.Parameter),
                PS::WaitingAction{buy, PS::DisplayType(1)});
    // Must follow the last Add: it lays the map's entries out in the keys and values lists, and an
    // entry added later would not be in them.
    waiting.OnBeforeSerialize();

    PS::PersistenceInfo split("split", {"RESET_SPLIT"}, PS::DataAccessValue(std::int32_t{1}));
    PS::PersistenceInfo version("version", {},
                                PS::DataAccessValue(PS::DataAccessValue::StringList{"3", "14"}));
    // Borrowed pointers to the two locals above, which must stay alive until the records are
    // written below.
    const PS::PersistenceInfo* frozen[] = {&split, &version};

    PS::DataNode tree;
    tree.MethodId = 210;
    tree.Parameters = {PS::DataAccessValue(std::int32_t{0}), PS::DataAccessValue(std::int32_t{1})};
    tree.PersistenceKey = "split";
    tree.PersistenceResetEvents = {"RESET_SPLIT"};
    // Builds two branches, each accepting a single number because Min equals Max: 0 leads to true
    // and 1 leads to false.
    for (std::int32_t side : {0, 1}) {
        PS::DataNode entry;
        auto check = std::make_unique<PS::IntUserPropertyInfo>();
        check->Min = check->Max = side;
        entry.UserPropertyInfo = std::move(check);
        entry.Value = PS::DataAccessValue(side == 0);
        // Moved because the entry owns its property check through a unique_ptr and so cannot be
        // copied.
        tree.Entries.push_back(std::move(entry));
    }

    // One row per record kind: the bytes written now, and a function that reads given bytes and
    // writes the result again.
    struct Golden {
        const char* file;
        std::vector<std::uint8_t> written;
        std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> reread;
    };
    // All records are written while this array is built, before the loop touches a file. If a
    // writer throws here, no golden file has been changed.
    const Golden records[] = {
        {"timestamp-golden.xml", PS::PromoRecords::WriteTimestamp(Start),
         [](const auto& b) { return PS::PromoRecords::WriteTimestamp(PS::PromoRecords::ReadTimestamp(b)); }},
        {"waiting-actions-golden.xml", PS::PromoRecords::WriteWaitingActions(waiting),
         [](const auto& b) {
             return PS::PromoRecords::WriteWaitingActions(PS::PromoRecords::ReadWaitingActions(b));
         }},
        {"older-waiting-actions-golden.xml", PS::PromoRecords::WriteActionConfigs({buy}),
         [](const auto& b) {
             return PS::PromoRecords::WriteActionConfigs(PS::PromoRecords::ReadActionConfigs(b));
         }},
        {"persistence-info-golden.xml", PS::PromoRecords::WritePersistenceInfos(frozen),
         [](const auto& b) {
             // The writer takes pointers, so the infos rebuilt from the read data need an owner.
             // Holding each in its own unique_ptr keeps its address fixed while the vector grows.
             std::vector<std::unique_ptr<PS::PersistenceInfo>> read;
             std::vector<const PS::PersistenceInfo*> pointers;
             for (auto& r : PS::PromoRecords::ReadPersistenceInfos(b)) {
                 read.push_back(std::make_unique<PS::PersistenceInfo>(r.key, r.resetEvents, r.value));
                 pointers.push_back(read.back().get());
             }
             return PS::PromoRecords::WritePersistenceInfos(pointers);
         }},
        {"data-node-golden.xml", PS::PromoRecords::WriteDataNode(tree),
         [](const auto& b) { return PS::PromoRecords::WriteDataNode(*PS::PromoRecords::ReadDataNode(b)); }},
    };
    for (const Golden& golden : records) {
        SCOPED_TRACE(golden.file);
        // Only the presence of the variable is tested, so any value turns updating on, even 0.
        if (std::getenv("CORVA_UPDATE_GOLDEN") != nullptr) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the file is read again below.
            std::ofstream(Fixture(golden.file), std::ios::binary) << Text(golden.written);
        }
        // A file that cannot be opened reads as empty text, so a missing fixture shows up as a
        // mismatch in the next check.
        const std::string committed = ReadFixture(golden.file);
        EXPECT_EQ(Text(golden.written), committed);
        // Starts from the committed bytes, not from those just written, so the reader is held to
        // the stored form even when the writer has changed.
        EXPECT_EQ(Text(golden.reread(Bytes(committed))), committed);
    }
}

// Records written by hand from the record rules, independent of this code's
// output: the root named after the record's type in its namespace (the base
// namespace for the waiting actions), each data member a child under its
// member name in ordinal order of the names (upper-case first; a trigger's
// base members before its kind's), an absent reference nil, a value or base
// class member typed by the concrete type's name, enumerations by name,
// lists of items named after the item type; the layout (declaration,
// two-space indents) as the stored records have it. Each is what the writer
// writes for the same fields, and what the reader reads them back as.
TEST(PromoRecords, HandWrittenSystemRecordsMatchTheWriterAndTheReader) {
    PS::ActionConfig visit;
    visit.ActionId = "visit";
    visit.MethodName = "OpenUrl";
    // The ampersand cannot stand bare in XML text, so this parameter also tests escaping on the
    // way out and unescaping on the way in.
    visit.Parameter = "https://example.org/sale?a=1&b=2";
    visit.OfferName = "Autumn";
    visit.ActionDismissesVisual = true;
    PS::ActionConfig buy;
    buy.ActionId = "buy";
    buy.MethodName = "Purchase";
    buy.Parameter = "coins_pack";
    buy.OfferName = "Autumn";
    buy.ActionLimit = 3;
    buy.LimitDeactivatesOffer = true;
    buy.LimitKillsOffer = true;
    // Added in the order of their keys, so that any enumeration order of the
    // map gives the lists' order written by hand.
    PS::WaitingActions waiting;
    waiting.Add("OpenUrl_https://example.org/sale?a=1&b=2", PS::WaitingAction{visit, PS::DisplayType(2)});
    waiting.Add("Purchase_coins_pack", PS::WaitingAction{buy, PS::DisplayType(0)});
    waiting.OnBeforeSerialize();
    {
        SCOPED_TRACE("waiting actions");
        const std::string byHand = ReadFixture("waiting-actions-by-hand.xml");
        EXPECT_EQ(Text(PS::PromoRecords::WriteWaitingActions(waiting)), byHand);
        PS::WaitingActions read = PS::PromoRecords::ReadWaitingActions(Bytes(byHand));
        // Both lists are compared in order, because a key and its action belong together by
        // position.
        EXPECT_EQ(read.keys, waiting.keys);
        EXPECT_EQ(read.values, waiting.values);
    }

    PS::PersistenceInfo group("group", {"NEW_SEASON", "RESET_ALL"}, PS::DataAccessValue(std::string("B")));
    PS::PersistenceInfo seen("seen", {}, PS::DataAccessValue(true));
    // This is -(2^53 + 1), which a double cannot represent. A detour through floating point would
    // turn the last digit from 3 into 2 and fail the comparison.
    PS::PersistenceInfo since("since", {}, PS::DataAccessValue(std::int64_t{-9007199254740993}));
    // 0.1 has no exact binary form, so the text written must carry enough digits to give back the
    // same float.
    PS::PersistenceInfo ratio("ratio", {}, PS::DataAccessValue(0.1f));
    // An empty list is a value of its own and must come back as a list, not as a missing value.
    PS::PersistenceInfo tags("tags", {}, PS::DataAccessValue(PS::DataAccessValue::StringList{}));
    const PS::PersistenceInfo* frozen[] = {&group, &seen, &since, &ratio, &tags};
    {
        SCOPED_TRACE("frozen values");
        const std::string byHand = ReadFixture("persistence-info-by-hand.xml");
        EXPECT_EQ(Text(PS::PromoRecords::WritePersistenceInfos(frozen)), byHand);
        const auto read = PS::PromoRecords::ReadPersistenceInfos(Bytes(byHand));
        // Fatal on a mismatch, because the loop uses one index for both sequences.
        ASSERT_EQ(read.size(), std::size(frozen));
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(frozen[i]->GetKey());
            EXPECT_EQ(read[i].key, frozen[i]->GetKey());
            EXPECT_TRUE(read[i].value == frozen[i]->GetValue());
        }
        EXPECT_EQ(read[0].resetEvents, (std::vector<std::string>{"NEW_SEASON", "RESET_ALL"}));
    }

    // The clock before 1970: a 64-bit integer under the serializer's name for it.
    const std::string clock =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<long xmlns=\"urn:orvex:records:Orvex.PromoSystem\" "
        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">-86400</long>\n";
    // One day before the epoch, 24 * 3600 seconds, so the sign has to survive both directions. The
    // expected text includes the declaration and the final newline.
    EXPECT_EQ(Text(PS::PromoRecords::WriteTimestamp(-86400)), clock);
    EXPECT_EQ(PS::PromoRecords::ReadTimestamp(Bytes(clock)), -86400);
}

// An offer written by hand: active and interrupted, started by a date
// trigger that fired once (its never-set second count stored as 3, which a
// load keeps), to be killed by a delta-time trigger, with its built-in
// dismiss trigger, no displays, a pending dismiss and two action counts. The
// reader takes each member into its field, and the writer gives the same
// text back.
TEST(PromoRecords, AHandWrittenOfferIsReadIntoItsFieldsAndWrittenBackTheSame) {
    const std::string byHand = ReadFixture("offer-by-hand.xml");
    std::unique_ptr<PS::Offer> offer = PS::PromoRecords::ReadOffer(Bytes(byHand));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->OfferState, PS::OfferState::Active);
    EXPECT_TRUE(offer->IsInterrupted);
    EXPECT_TRUE(offer->isAuto);
    EXPECT_TRUE(offer->IsEnabled);
    EXPECT_FALSE(offer->isVisible);
    EXPECT_EQ(offer->CurrentTimestamp, 1709251200);
    EXPECT_EQ(offer->StartTimestamp, 1709251200);
    // The timestamps differ so that swapped fields are noticed: activation ends 604800 seconds
    // (seven days) after the start, and the offer ends 86400 seconds (one day) after that.
    EXPECT_EQ(offer->EndOfActivationTimestamp, 1709856000);
    EXPECT_EQ(offer->EndTimestamp, 1709942400);
    EXPECT_EQ(offer->LastActivationTimestamp, 1709251200);
    EXPECT_EQ(offer->OfferPriority, 3);
    // A nil member must leave the optional without a value, which is not the same as a list with
    // no items.
    EXPECT_FALSE(offer->Displays.has_value());
    EXPECT_EQ(offer->PendingDismissEventsDisplayTypes, std::vector<std::string>{"popup"});
    ASSERT_EQ(offer->actionInfos.size(), 2u);
    EXPECT_EQ(offer->actionInfos[0].ActionId, "buy");
    EXPECT_EQ(offer->actionInfos[0].Count, 2);
    EXPECT_EQ(offer->actionInfos[1].ActionId, "visit");
    EXPECT_EQ(offer->actionInfos[1].Count, 1);
    // A nil trigger must leave a null pointer and not a trigger built with default values.
    for (const PS::Trigger* absent :
         {offer->BadgeEndTrigger.get(), offer->InterruptTrigger.get(), offer->PopupTrigger.get(),
          offer->ResetTrigger.get(), offer->ResumeTrigger.get(), offer->WakeUpTrigger.get()}) {
        EXPECT_EQ(absent, nullptr);
    }
    // The static type is only the base class, so the cast shows that i:type picked the right
    // concrete one. It is fatal because the following lines dereference the pointer.
    ASSERT_NE(dynamic_cast<PS::TriggerOnDate*>(offer->StartTrigger.get()), nullptr);
    EXPECT_FALSE(offer->StartTrigger->Enabled);
    // NumActivations and numActivations are separate fields whose names differ only in the case of
    // the first letter. Their different values, 1 and 3, show that the reader keeps them apart.
    EXPECT_EQ(offer->StartTrigger->NumActivations, 1);
    EXPECT_EQ(offer->StartTrigger->numActivations, 3);
    EXPECT_EQ(offer->StartTrigger->lastActivationTimestamp, 1709251200);
    ASSERT_NE(dynamic_cast<PS::TriggerOnDeltaTime*>(offer->KillTrigger.get()), nullptr);
    EXPECT_TRUE(offer->KillTrigger->Enabled);
    ASSERT_NE(offer->DismissTrigger, nullptr);
    EXPECT_TRUE(offer->DismissTrigger->Enabled);

    EXPECT_EQ(Text(PS::PromoRecords::WriteOffer(*offer)), byHand);
}

// The older form of content trees: an XML record read by the binding.
TEST(PromoRecords, OlderXmlTreeIsReadIntoTheBindingAndAnUnreadableOneGivesNone) {
    // Created before the first load so that it covers the whole test. The single error expected at
    // the end also means that the valid tree was loaded without logging one.
    CorvaTest::LogCapture log;
    PS::DataNode tree;
    tree.MethodId = 100;
    for (const char* platform : {"Android", "iOS"}) {
        PS::DataNode entry;
        auto check = std::make_unique<PS::StringUserPropertyInfo>();
        check->Expected = platform;
        entry.UserPropertyInfo = std::move(check);
        entry.Value = PS::DataAccessValue(std::string("on ") + platform);
        tree.Entries.push_back(std::move(entry));
    }
    tree.Default = std::make_unique<PS::DataNode>();
    tree.Default->Value = PS::DataAccessValue(PS::DataAccessValue::StringList{"a", "b"});
    // 1.5 is exact in binary, so rounding cannot disturb the comparison of the JSON texts.
    tree.Parameters = {PS::DataAccessValue(std::int32_t{0}), PS::DataAccessValue(1.5f)};
    tree.PersistenceKey = "platform";
    tree.PersistenceResetEvents = {"RESET"};

    PS::DataAccess binding;
    binding.serializedData = PS::PromoRecords::WriteDataNode(tree);
    // Turns the bytes in serializedData into RootNode, so the bytes have to be set first.
    binding.OnAfterDeserialize();
    ASSERT_NE(binding.RootNode, nullptr);
    // Comparing the JSON form covers the entries, default, parameters and persistence settings in
    // one check.
    EXPECT_EQ(binding.RootNode->ToJsonText(), tree.ToJsonText());

    // Content records of a tree become the JSON form the setters take.
    const std::string display =
        R"(<DataNode xmlns="urn:orvex:records:Orvex.PromoSystem" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)"
        R"(<Value i:type="ArrayOfPromotionDisplayConfig"><PromotionDisplayConfig><AssetPath>popup</AssetPath>)"
        R"(<SendAnalyticsEvents>No</SendAnalyticsEvents><Type><layoutType>4</layoutType></Type>)"
        R"(</PromotionDisplayConfig></Value></DataNode>)";
    std::unique_ptr<PS::DataNode> read = PS::PromoRecords::ReadDataNode(Bytes(display));
    ASSERT_NE(read, nullptr);
    // The enumeration name "No" becomes its number, 20, while layoutType is already a number and
    // stays 4. Members that the record leaves out do not appear in the JSON.
    EXPECT_EQ(Orvex::Core::Json::Serialize(read->Value.ToJson()),
              R"([{"AssetPath":"popup","SendAnalyticsEvents":20,"Type":{"layoutType":4}}])");

    binding.serializedData = PS::PromoRecords::WriteActionConfigs({});  // a record that is not a tree
    binding.OnAfterDeserialize();
    // The same binding held a tree from the first load, so this also shows that a failed load
    // clears the old one.
    EXPECT_EQ(binding.RootNode, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Here the record travels inside JSON as an array of byte values, one number for each byte.
TEST(PromoRecords, ContentCarryingAnOlderTreeAsBytesSetsItsProperty) {
    PS::DataNode tree;
    tree.Value = PS::DataAccessValue(false);
    std::string bytes;
    // Joins the numbers with commas and puts none before the first: text starting "<?xml" becomes
    // 60,63,120,109,108.
    for (std::uint8_t byte : PS::PromoRecords::WriteDataNode(tree))
        bytes += (bytes.empty() ? "" : ",") + std::to_string(byte);
    auto config = PS::CampaignContent::ReadOfferConfig(
        R"({"DataAccessDictionary": {"IsVisible": {"serializedData": [)" + bytes + "]}}}", "Old");
    ASSERT_NE(config, nullptr);
    // Reading the content does not apply the tree yet. The property changes only when
    // ProcessDataAccess is called for it.
    EXPECT_TRUE(config->isVisible);
    config->ProcessDataAccess("IsVisible");
    EXPECT_FALSE(config->isVisible);

    CorvaTest::LogCapture log;
    // 256 is one more than a byte can hold, and that single number must make the whole
    // configuration come back null.
    EXPECT_EQ(PS::CampaignContent::ReadOfferConfig(
                  R"({"DataAccessDictionary": {"IsVisible": {"serializedData": [60, 256]}}})", "Bad"),
              nullptr);
}

// ---- deep copy ------------------------------------------------------------------------

struct Holder {
    // The two pointers may refer to the same list, and the copier has to preserve that.
    std::shared_ptr<std::vector<int>> first;
    std::shared_ptr<std::vector<int>> second;
    std::function<void()> callback;
    // Weak, so a holder that points to itself here does not keep itself alive.
    std::weak_ptr<Holder> self;
    // Owning pointers: a holder listed among its own children forms a cycle that must be broken by
    // hand.
    std::vector<std::shared_ptr<Holder>> children;
    std::string name;
};

// Handles the members that need the copier. The name is not assigned here, yet the test expects it
// in the copy, so plain values must already be in the target. A new pointer member has to be added
// here, or the copy would not get its own object.
void CopyFields(const Holder& source, Holder& target, PS::ObjectCopier& copier) {
    target.first = copier.Copy(source.first);
    target.second = copier.Copy(source.second);
    target.callback = copier.Copy(source.callback);
    target.self = copier.Copy(source.self);
    target.children = copier.Copy(source.children);
}

TEST(ObjectExtensions, CopyKeepsSharedReferencesAndCyclesAndDropsFunctionReferences) {
    auto source = std::make_shared<Holder>();
    source->first = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    source->second = source->first;
    source->callback = [] {};
    source->self = source;
    source->name = "root";
    // The first child is the source itself, which closes an owning cycle. The second is a separate
    // holder that shares the root's list.
    source->children = {source, std::make_shared<Holder>()};
    source->children[1]->first = source->first;

    std::shared_ptr<Holder> copy = PS::ObjectExtensions::Copy(source);
    EXPECT_NE(copy, source);
    EXPECT_NE(copy->first, source->first);
    EXPECT_EQ(copy->first, copy->second) << "two fields sharing one list share one copy";
    EXPECT_EQ(*copy->first, (std::vector<int>{1, 2}));
    // A function reference is dropped, so the copy's callback is empty although the source has
    // one.
    EXPECT_FALSE(copy->callback);
    EXPECT_EQ(copy->self.lock(), copy);
    EXPECT_EQ(copy->children[0], copy) << "a cycle closes on the copy";
    // Sharing is kept across different holders, so the copier must remember what it has copied for
    // the whole graph and not for each object.
    EXPECT_EQ(copy->children[1]->first, copy->first);
    EXPECT_EQ(copy->name, "root");

    // The cycle through `children` is the fixture's own: break it.
    source->children.clear();
    // The copy has a cycle of its own, so clearing only the source's children would leave the
    // copied holders alive.
    copy->children.clear();
}

TEST(CollectionsUtils, MissingAndEmptyCollectionsAreEmpty) {
    using C = PS::CollectionsUtils;
    const std::vector<int> none;
    const std::vector<int> one{1};
    // The cast gives the null pointer an element type, which a bare nullptr would not supply for
    // template deduction.
    EXPECT_TRUE(C::IsCollectionEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(C::IsCollectionEmpty(&none));
    EXPECT_FALSE(C::IsCollectionEmpty(&one));
    // An optional without a value stands for a missing collection and counts as empty, like the
    // null pointers.
    EXPECT_TRUE(C::IsCollectionEmpty(std::optional<std::vector<int>>{}));
    EXPECT_TRUE(C::IsSimpleCollectionEmpty(std::shared_ptr<std::vector<int>>{}));
    EXPECT_FALSE(C::IsSimpleCollectionEmpty(std::make_shared<std::vector<int>>(one)));
    PS::ListSetNodeInformationWrapper sets;
    // A newly built wrapper starts with no sets in its list.
    EXPECT_TRUE(C::IsCollectionEmpty(&sets.wrappedList));
}

}  // namespace
}  // namespace PromoStorageTest
