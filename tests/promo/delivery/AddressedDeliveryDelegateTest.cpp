/*
 * Drives the addressed delivery delegate from package list to loaded offers, and through single
 * layout and asset loads, against a scripted content provider. A delivery loads CampaignsInfo,
 * then the offer configurations of each campaign whose dates allow it, and sets a flag when it
 * ends, even after failures. Loads are recorded by name with a reference count, and the tests
 * compare that count with what the provider was asked for and what was released. Much of the work
 * advances with frames, so the tests run frames between a request and its checks.
 */
#include <any>
#include <string>
#include <vector>

#include "DeliveryFixture.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/DataNode.h"
#include "promo/engine/Offer.h"
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"

namespace DeliveryTest {
namespace {

using Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate;
using Mode = ScriptedProvider::Mode;

// Dates go in as bare JSON integers. The campaign name is inserted without escaping, so it must
// not contain quotes or backslashes.
std::string Package(const std::string& campaign, std::int64_t download, std::int64_t expire) {
    return R"({"CampaignId": ")" + campaign + R"(", "DownloadDate": )" + std::to_string(download) +
           R"(, "ExpireDate": )" + std::to_string(expire) + "}";
}

// The extra text goes between the closing bracket of the array and the closing brace, so it has to
// begin with a comma, as in {"Packages": [...], "Key": 1}.
std::string PackageList(const std::vector<std::string>& packages, const std::string& extra = "") {
    std::string list;
    for (const std::string& package : packages) list += (list.empty() ? "" : ", ") + package;
    return R"({"Packages": [)" + list + "]" + extra + "}";
}

// A data-access hook whose functions cannot be registered: every tree that
// asks one of them fails.
class BrokenFunctions final : public PS::DataAccessDelegate {
protected:
    void Register() override { throw std::runtime_error("function table unavailable"); }
};

class AddressedDeliveryTest : public DeliveryTest {
protected:
    // Needed before a delivery, after the test has added its content. The tests that just load
    // layouts or assets skip it and call the delegate directly. Without an argument the
    // data-access hook stays null.
    void Initialize(std::shared_ptr<PS::DataAccessDelegate> functions = nullptr) {
        PS::PromoDelegates hooks;
        hooks.DeliveryDelegate = delivery;
        hooks.LayoutDelegate = std::make_shared<PromoEngineTest::NamedLayout>();
        hooks.EventsDelegate = events;
        hooks.DataAccessDelegate = std::move(functions);
        PS::PromoManager::Initialize(std::move(hooks));
    }
    // Requests the configuration and runs frames until the flag is set.
    bool Deliver(int maxFrames = 20) {
        delivery->RequestPromoConfiguration();
        // Gives false when the flag is still unset after maxFrames, so a delivery that never ends
        // fails its test and does not loop forever.
        return FramesUntil([&] { return delivery->AreConfigurationsLoaded(); }, maxFrames);
    }
    [[nodiscard]] int Count(const std::string& name) const {
        // Zero can mean that there is no entry or that an entry's counter is zero; a test that
        // needs the difference looks at the map itself.
        auto it = delivery->AddressedAssetReferences().find(name);
        return it == delivery->AddressedAssetReferences().end() ? 0 : it->second.ReferenceCounter;
    }
    void AddTemplate(const std::string& name, Mode mode = Mode::Now) {
        // The name serves as both key and internal id, so the provider's counters can be read with
        // the same name. The template's function returns null because these tests never build a
        // node from it.
        AddContent({name}, name,
                   std::make_shared<Assets::NodeTemplate>([](Platform::GameObject*) { return nullptr; }),
                   Assets::NodeTemplate::TypeName, mode);
    }
    [[nodiscard]] bool LoggedError(const std::string& part) const {
        for (const std::string& text : log.Texts(Platform::LogLevel::Error))
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    // Shared with the engine through the hooks in Initialize. The failure test replaces it for
    // each case, so that no entry or flag carries over.
    std::shared_ptr<AddressedDeliveryDelegate> delivery = std::make_shared<AddressedDeliveryDelegate>();
};

TEST_F(AddressedDeliveryTest, DateWindowSkipsOnlyAPackageWhoseDownloadFollowsItsExpiryWithTheClockBetween) {
    struct Case {
        const char* campaign;
        std::int64_t download, expire;
        bool loaded;
    };
    // Taking Start as the current time, a package is skipped when expire < now < download.
    // InvertedBetween fits, with expiry 100 before and download 100 after. DownloadNow is loaded
    // because its download date equals the clock and does not follow it. Plainly expired and
    // future packages are loaded too, so these dates do not decide whether an offer runs.
    const Case cases[] = {
        {"InvertedBetween", Start + 100, Start - 100, false},
        {"Current", Start - 100, Start + 100, true},
        {"Expired", Start - 200, Start - 100, true},
        {"Future", Start + 100, Start + 200, true},
        {"InvertedPast", Start - 100, Start - 200, true},
        {"InvertedFuture", Start + 200, Start + 100, true},
        {"DownloadNow", Start, Start - 100, true},
    };
    std::vector<std::string> packages;
    for (const Case& c : cases) {
        packages.push_back(Package(c.campaign, c.download, c.expire));
        AddOffer(c.campaign, std::string(c.campaign) + "Offer");
    }
    AddText({"CampaignsInfo"}, "CampaignsInfo.json", PackageList(packages));
    Initialize();
    ASSERT_TRUE(Deliver());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.campaign);
        EXPECT_EQ(HasOffer(std::string(c.campaign) + "Offer"), c.loaded);
        // On this map count tells whether the location was ever requested, not how often. A
        // skipped campaign must not even be asked for.
        EXPECT_EQ(provider->provided.count(std::string(c.campaign) + "/" + c.campaign + "Offer.json"),
                  c.loaded ? 1u : 0u);
        EXPECT_EQ(Count(c.campaign), c.loaded ? 1 : 0) << "a loaded campaign's group is held once";
    }
    EXPECT_EQ(provider->released.count("CampaignsInfo.json"), 1u) << "the package list is let go";
}

TEST_F(AddressedDeliveryTest, CampaignsLoadOneAfterAnotherAndQueuedEventsArriveAfterTheLast) {
    // The dates enclose the current time, so the trigger on ON_GO_EVENT is what keeps this offer
    // from becoming active.
    const std::string waitsForGo = R"({"startDate": )" + std::to_string(Start - 100) + R"(, "endDate": )" +
                                   std::to_string(Start + 10000) +
                                   R"(, "startTriggerConfig": {"kind": "TriggerOnEvent", "name": "Go",
                                       "activationEventConfig": {"EventsNames": ["ON_GO_EVENT"]}}})";
    AddText({"CampaignsInfo"}, "CampaignsInfo.json",
            PackageList({Package("First", Start - 10, Start + 10), Package("Last", Start - 10, Start + 10)}));
    AddOffer("First", "Early");
    // Held by the provider, so the delivery stays between the first and the last campaign until
    // the test calls Finish.
    AddOffer("Last", "Late", waitsForGo, Mode::Hold);
    Initialize();
    // No offer exists yet, so an event handed out right now would find no trigger to start.
    PS::PromoManager::Publish("ON_GO_EVENT");  // the start-up gate is closed: queued

    delivery->RequestPromoConfiguration();
    Frames(3);
    EXPECT_TRUE(HasOffer("Early"));
    EXPECT_FALSE(HasOffer("Late")) << "the second campaign waits for its configurations";
    EXPECT_FALSE(delivery->AreConfigurationsLoaded());

    // AddOffer builds internal ids as campaign, slash, offer and .json, and Finish expects exactly
    // that id.
    provider->Finish("Last/Late.json");
    ASSERT_TRUE(FramesUntil([&] { return delivery->AreConfigurationsLoaded(); }, 10));
    // Stops the test here if the offer is missing, since the next check dereferences it.
    ASSERT_TRUE(HasOffer("Late"));
    EXPECT_EQ(PS::PromoSystem::Instance().GetOffer("Late")->OfferState, PS::OfferState::Active)
        << "the event queued before delivery reached the trigger of the last campaign";
}

TEST_F(AddressedDeliveryTest, EachStartUpFailureIsLoggedAndStillSetsTheFlagWithTheLoadedCampaigns) {
    PS::DataNode asksFunction;
    asksFunction.MethodId = 100;
    asksFunction.Entries.emplace_back();
    // Starts with a comma because PackageList puts it directly behind the Packages array.
    const std::string failingAccess =
        R"(, "DataAccessDictionary": {"PersistentDependencies": {"RootNode": )" + asksFunction.ToJsonText() +
        "}}";
    struct Case {
        const char* name;
        Mode listMode;
        std::string listText;
        bool brokenFunctions;
        std::vector<std::string> offers;  // present after delivery
        const char* logged;
    };
    // The failing campaign stands in the middle, so COffer shows that loading goes on after a
    // failure.
    const std::string threeCampaigns =
        PackageList({Package("A", Start - 1, Start + 1), Package("Broken", Start - 1, Start + 1),
                     Package("C", Start - 1, Start + 1)});
    // When the list itself fails, no offer arrives. When one group or a data access fails, the
    // remaining campaigns still load. The last case leaves Broken out of its list, so the error it
    // looks for comes from the data access and BrokenOffer is absent because nobody asked for it.
    const Case cases[] = {
        {"package list fails to load",
         Mode::Fail,
         threeCampaigns,
         false,
         {},
         "the package list CampaignsInfo failed to load"},
        {"package list unreadable",
         Mode::Now,
         "{not json",
         false,
         {},
         "the package list CampaignsInfo cannot be read"},
        {"a campaign group fails",
         Mode::Now,
         threeCampaigns,
         false,
         {"AOffer", "COffer"},
         "the offer configurations of campaign Broken failed to load"},
        {"a data access of the list fails",
         Mode::Now,
         PackageList({Package("A", Start - 1, Start + 1), Package("C", Start - 1, Start + 1)}, failingAccess),
         true,
         {"AOffer", "COffer"},
         "the package list's data access PersistentDependencies failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh engine, delegate and catalog. The old hooks are dropped before
        // the delegate is replaced, and the locators are cleared because the same keys are added
        // again below; otherwise CampaignsInfo would lead to the lists of earlier cases as well.
        // On the first pass this runs before any Initialize.
        PS::PromoManager::Cleanup();
        delivery = std::make_shared<AddressedDeliveryDelegate>();
        provider->answers.clear();
        ZQAddressedAssets::System().ClearResourceLocators();
        AddText({"CampaignsInfo"}, "CampaignsInfo.json", c.listText, c.listMode);
        AddOffer("A", "AOffer");
        // Added in every case but requested just by a list that names Broken.
        AddOffer("Broken", "BrokenOffer", "{}", Mode::Fail);
        AddOffer("C", "COffer");
        Initialize(c.brokenFunctions ? std::make_shared<BrokenFunctions>() : nullptr);
        ASSERT_TRUE(Deliver()) << "the flag is set";
        // The log is not emptied in this loop, so each case looks for a text of its own.
        EXPECT_TRUE(LoggedError(c.logged));
        for (const char* name : {"AOffer", "BrokenOffer", "COffer"}) {
            const bool expected = std::find(c.offers.begin(), c.offers.end(), name) != c.offers.end();
            EXPECT_EQ(HasOffer(name), expected) << name;
        }
        EXPECT_EQ(Count("Broken"), 0) << "a failed group is not recorded";
    }
}

TEST_F(AddressedDeliveryTest, ARepeatDeliveryAddsNoReferenceForItsNewLoad) {
    AddText({"CampaignsInfo"}, "CampaignsInfo.json", PackageList({Package("Spring", Start - 1, Start + 1)}));
    AddOffer("Spring", "Sale");
    Initialize();
    ASSERT_TRUE(Deliver());
    // Kept to compare with the entry after the second delivery.
    const Assets::OperationHandle first = delivery->AddressedAssetReferences().at("Spring").AssetHandle();

    delivery->RequestPromoConfiguration();
    // Runs a fixed number of frames, since a flag still set by the first delivery would say
    // nothing about the second.
    Frames(3);
    EXPECT_EQ(Count("Spring"), 1);
    EXPECT_TRUE(delivery->AddressedAssetReferences().at("Spring").AssetHandle() == first)
        << "the entry keeps the first delivery's load";

    // A single unload has to be enough. Had the second delivery raised the count to 2, or kept its
    // own handle, something would still be active in the check below.
    delivery->UnloadConfiguration("Spring");
    EXPECT_EQ(Count("Spring"), 0);
    Frames(1);
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), 0u)
        << "nothing of either delivery is held";
}

TEST_F(AddressedDeliveryTest, LayoutRequestsShareOneLoadUntilTheLastUnload) {
    // Held so that the second request arrives while the first load is still under way.
    AddTemplate("BigPopup", Mode::Hold);
    std::vector<std::string> completed;
    auto onLoaded = [&](const std::any& layout, const std::string& offerName, PS::DisplayType type) {
        // This form of any_cast throws if the value is of another type, so it checks the kind of
        // the layout as well as that it is not null.
        EXPECT_NE(std::any_cast<std::shared_ptr<Assets::NodeTemplate>>(layout), nullptr);
        completed.push_back(offerName + ":" + std::to_string(type.LayoutType()));
    };
    delivery->LoadLayoutForOffer("Spring", "Sale", "BigPopup", PS::DisplayType(1), onLoaded);
    delivery->LoadLayoutForOffer("Spring", "Bundle", "BigPopup", PS::DisplayType(2), onLoaded);
    // References are counted when a request is made, not when the load completes.
    EXPECT_EQ(Count("BigPopup"), 2);
    EXPECT_EQ(provider->provided["BigPopup"], 1) << "the second request waits for the same load";
    EXPECT_TRUE(completed.empty());

    provider->Finish("BigPopup");
    Frames(1);
    // One finished load answers both requests in the order they were made, each with its own offer
    // name and display type.
    EXPECT_EQ(completed, (std::vector<std::string>{"Sale:1", "Bundle:2"}));

    // The count goes from 2 to 1 here and to 0 with the next call, and only that last step
    // releases the asset.
    delivery->UnloadLayout("Spring", "BigPopup");
    EXPECT_EQ(Count("BigPopup"), 1);
    EXPECT_EQ(provider->released.count("BigPopup"), 0u) << "one user still holds it";
    delivery->UnloadLayout("Spring", "BigPopup");
    Frames(1);
    EXPECT_EQ(provider->released["BigPopup"], 1);
    // The entry itself is gone, not just its counter at zero.
    EXPECT_TRUE(delivery->AddressedAssetReferences().empty());
    delivery->UnloadLayout("Spring", "BigPopup");  // once more than loaded: nothing
    EXPECT_TRUE(failures.empty());
}

TEST_F(AddressedDeliveryTest, FailedLoadsReportTheirTextAndCallNothingBack) {
    AddTemplate("Missing", Mode::Fail);
    int layouts = 0;
    delivery->LoadLayoutForOffer("", "Sale", "Missing", PS::DisplayType(1),
                                 [&](const std::any&, const std::string&, PS::DisplayType) { ++layouts; });
    // Made before any frame runs, with the same name, so it joins the first request's load.
    delivery->LoadLayoutForOffer("", "Sale", "Missing", PS::DisplayType(1),
                                 [&](const std::any&, const std::string&, PS::DisplayType) { ++layouts; });
    Frames(1);
    EXPECT_EQ(layouts, 0);
    // The texts come from the handler for unobserved task exceptions in the fixture. They are the
    // delegate's general message, not the provider's "no such file Missing".
    EXPECT_EQ(failures,
              (std::vector<std::string>{"Failed to load requested asset", "Failed to load requested asset"}))
        << "a request sharing the failed load fails too";
    EXPECT_EQ(Count("Missing"), 2) << "a failed load keeps its entry until unloaded";

    // Emptied so that the comparison below covers the two requests with an empty name and nothing
    // earlier.
    failures.clear();
    int typed = 0;
    delivery->LoadGameAsset<Assets::TextAsset>("", "",
                                               [&](const std::shared_ptr<Assets::TextAsset>&) { ++typed; });
    int untyped = 0;
    // A bundle name does not make up for an empty asset name. Here even the untyped form calls
    // nothing back, unlike a failed load of a named asset, which hands over an empty value.
    delivery->LoadGameAsset("bundle", "", [&](const std::any&) { ++untyped; });
    Frames(1);
    EXPECT_EQ(typed + untyped, 0);
    EXPECT_EQ(failures, (std::vector<std::string>{"assetName is empty. Something went wrong.",
                                                  "assetName is empty. Something went wrong."}));
    EXPECT_TRUE(delivery->AddressedAssetReferences().count("") == 0) << "an empty name records nothing";
}

TEST_F(AddressedDeliveryTest, GameAssetsArriveAsTextOrAssetAndAFailedOneAsAnEmptyValue) {
    AddText({"Types"}, "Types.json", R"({"displayTypes": []})");
    AddTemplate("Missing", Mode::Fail);
    std::vector<std::any> values;
    // The untyped form hands over a text asset as a plain std::string inside the any.
    delivery->LoadGameAsset("", "Types", [&](const std::any& asset) { values.push_back(asset); });
    delivery->LoadGameAsset("", "Missing", [&](const std::any& asset) { values.push_back(asset); });
    Frames(1);
    ASSERT_EQ(values.size(), 2u);
    // The pointer form gives null for a wrong type instead of throwing, so a mismatch ends the
    // test before the cast by value below.
    ASSERT_NE(std::any_cast<std::string>(&values[0]), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(values[0]), R"({"displayTypes": []})");
    // The callback still runs for a failed load, and the failure is reported to the handler as
    // well.
    EXPECT_FALSE(values[1].has_value()) << "the caller hears of the failure";
    EXPECT_EQ(failures, (std::vector<std::string>{"Failed to load requested asset"}));

    std::shared_ptr<Assets::TextAsset> text;
    // The typed form hands over the TextAsset object itself, not its text.
    delivery->LoadGameAsset<Assets::TextAsset>(
        "", "Types", [&](const std::shared_ptr<Assets::TextAsset>& a) { text = a; });
    Frames(1);
    ASSERT_NE(text, nullptr);
    // One reference from the untyped request and one from the typed request; both forms share the
    // entry.
    EXPECT_EQ(Count("Types"), 2);
    int wrongKind = 0;
    delivery->LoadGameAsset<Assets::NodeTemplate>("", "Types", [&](const auto&) { ++wrongKind; });
    Frames(1);
    EXPECT_EQ(wrongKind, 0) << "an asset of another kind is a failure";
    // One failure from Missing and one from asking for a text asset as a node template.
    EXPECT_EQ(failures.size(), 2u);
}

}  // namespace
}  // namespace DeliveryTest
