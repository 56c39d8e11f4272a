/*
 * Tests the shared behaviour of promotion displays through a probe with a minimal rule for
 * choosing the next offer. Activating a probe registers it for its display types. The promotion
 * system then hands it offers, from which it keeps two parallel lists, offers and displays, and an
 * index to the current one. The current offer's layout is requested from the delivery double,
 * which can hold its answers so that a test decides their order. Later changes to the offers move
 * the index, and disabling the probe or clearing the system releases the layouts.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DisplayFixture.h"
#include "promo/displays/PromotionComponent.h"

namespace PromoDisplayTest {
namespace {

// The base's behaviour with the smallest next-offer rule: the first offer,
// its layout requested, when none is current; chosen after registering.
class ProbeComponent final : public PS::PromotionComponent {
public:
    // The base has to run first, because it fills the offer list that GetNextOffer picks from.
    void OnRegister(const std::vector<PS::Offer*>& offers) override {
        PS::PromotionComponent::OnRegister(offers);
        GetNextOffer();
    }
    void GetNextOffer() override {
        // Calls are counted before the early return, so requests for a next offer show up even
        // when nothing is chosen.
        ++nextOfferCalls;
        if (CurrentOffer != nullptr || OffersOfType.empty()) return;
        SetCurrentOfferIndex(0);
        RequestCurrentOfferLayout();
    }
    using PS::PromotionComponent::CurrentDisplay;
    int nextOfferCalls = 0;
};

class PromotionComponentTest : public DisplayTest {
protected:
    // The fields are written while the node is still inactive, because activating it registers the
    // component with whatever they hold. Passing false for enable lets a test set further fields
    // before that.
    ProbeComponent& Probe(std::vector<PS::DisplayType> types = {Popup}, std::int32_t limit = -1,
                          bool enable = true) {
        Platform::GameObject* node = Node("Probe");
        auto* probe = node->AddComponent<ProbeComponent>();
        probe->displayTypes = std::move(types);
        probe->numberOfDisplays = limit;
        probe->promotionComponentName = "probe";
        if (enable) node->SetActive(true);
        return *probe;
    }
};

TEST_F(PromotionComponentTest, IndexRuleWrapsBothWaysAndClears) {
    // The third argument is the priority, and higher ones come first, so the list is A, B, C.
    Load({Config("A", 0, 3, false), Config("B", 0, 2, false), Config("C", 0, 1, false)});
    ProbeComponent& probe = Probe();
    ASSERT_EQ(Names(probe.GetOffersOfType()), (std::vector<std::string>{"A", "B", "C"}));
    struct Case {
        std::int32_t written;
        std::int32_t index;
        const char* current;
    };
    // With three offers, -1 wraps to the last one, index 2. Anything past the end goes to 0 and is
    // not taken modulo the size: 7 gives A, where 7 % 3 would give B. Values below -1 clear the
    // current offer, and the last case shows that a cleared index can be set again.
    const Case cases[] = {
        {1, 1, "B"},      {-1, 2, "C"},          {3, 0, "A"}, {7, 0, "A"},
        {-2, -1, "none"}, {INT_MIN, -1, "none"}, {2, 2, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        probe.SetCurrentOfferIndex(c.written);
        EXPECT_EQ(probe.CurrentOfferIndex(), c.index);
        EXPECT_EQ(Current(probe), c.current);
    }
    // An empty list clears whatever is written.
    probe.OnRegister({});
    probe.SetCurrentOfferIndex(0);
    EXPECT_EQ(probe.CurrentOfferIndex(), -1);
    EXPECT_EQ(Current(probe), "none");
}

TEST_F(PromotionComponentTest, OnRegisterDropsOffersWithoutTheMainTypeAndKeepsTheListsParallel) {
    Load({Config("A", 0, 4, false, {1}), Config("BadgeOnly", 0, 3, false, {2}),
          Config("C", 0, 2, false, {2, 1}), Config("D", 0, 1, false, {1})});
    // The first type is the main one. BadgeOnly has only the second type and is dropped, while C
    // stays although its config lists the badge type first.
    ProbeComponent& probe = Probe({Popup, Badge});
    EXPECT_EQ(Names(probe.GetOffersOfType()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(DisplayOffers(probe), (std::vector<std::string>{"A", "C", "D"}));
    // C has displays of both types, so this also shows that the main type's display was picked for
    // it.
    for (const PS::PromotionDisplay& display : *probe.GetDisplaysToShow())
        EXPECT_EQ(display.DisplayType, Popup);

    // Registering again keeps the current offer by its id, wherever it went.
    probe.SetCurrentOfferIndex(2);
    // The list keeps the order it is given and is not sorted again by priority. D moves from index
    // 2 to 0 and stays current.
    probe.OnRegister({&OfferNamed("D"), &OfferNamed("BadgeOnly"), &OfferNamed("A")});
    EXPECT_EQ(Names(probe.GetOffersOfType()), (std::vector<std::string>{"D", "A"}));
    EXPECT_EQ(Current(probe), "D");
    EXPECT_EQ(probe.CurrentOfferIndex(), 0);
    // A current offer that is gone keeps its index when it is still in range, else 0.
    probe.SetCurrentOfferIndex(1);
    probe.OnRegister({&OfferNamed("C"), &OfferNamed("D")});
    EXPECT_EQ(Current(probe), "D");
    probe.OnRegister({&OfferNamed("C")});
    EXPECT_EQ(Current(probe), "C");
}

TEST_F(PromotionComponentTest, AnOfferReadyAtOrBeforeTheCurrentOneKeepsTheSameOfferCurrent) {
    struct Case {
        const char* name;
        int priority;
        std::size_t position;  // where the new offer lands
        std::int32_t index;    // the current offer's index then
    };
    // B (4) and D (2) are listed, D is current; the new offer lands first, between, or last.
    const Case cases[] = {{"First", 5, 0, 2}, {"Between", 3, 1, 2}, {"Last", 1, 2, 1}};
    int type = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a display type of its own, so earlier cases' offers stay out.
        const std::string b = std::string("B") + c.name, d = std::string("D") + c.name;
        Load({Config(b, 0, 4, false, {type}), Config(d, 0, 2, false, {type}),
              Config(c.name, 0, c.priority, false, {type})});
        // The new offer is taken out before the probe registers, so that it arrives later as an
        // insertion into a list that already has a current offer.
        PS::PromoSystem::Instance().SetIsReady(false, c.name);
        // The type is raised only after the configs above have used it, so the probe and its three
        // offers share one value.
        ProbeComponent& probe = Probe({PS::DisplayType(type++)});
        probe.SetCurrentOfferIndex(1);
        ASSERT_EQ(Current(probe), d);
        // Registering has already requested a layout for the first offer. Clearing the list leaves
        // only the request caused by the new offer.
        delivery->layoutRequests.clear();
        PS::PromoSystem::Instance().SetIsReady(true, c.name);
        std::vector<std::string> order{b, d};
        // The expected order is built by inserting the new name at its position. For "Between"
        // that is B, the new offer, D, which moves D from index 1 to 2.
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(c.position), c.name);
        EXPECT_EQ(Names(probe.GetOffersOfType()), order);
        EXPECT_EQ(DisplayOffers(probe), order);
        EXPECT_EQ(Current(probe), d);
        EXPECT_EQ(probe.CurrentOfferIndex(), c.index);
        // The new offer's layout is loaded ahead; it is no current offer's, so it is dropped.
        EXPECT_EQ(delivery->RequestedOffers(), (std::vector<std::string>{c.name}));
        EXPECT_FALSE(probe.OfferIdToLayout().contains(c.name));
    }
}

TEST_F(PromotionComponentTest, NoDisplaysGetAnEmptyListAndTheFirstHolderOfATypeKeepsIt) {
    Load({Config("A", 0, 1, false, {1, 2})});
    // A limit of 0 still registers the component, but with an empty list. That differs from a
    // component that was never registered, whose list has no value at all.
    ProbeComponent& none = Probe({Badge}, 0);
    ASSERT_TRUE(none.GetDisplaysToShow().has_value()) << "registered";
    EXPECT_TRUE(none.GetOffersOfType().empty());

    ProbeComponent& first = Probe({Popup});
    ProbeComponent& second = Probe({Popup});
    EXPECT_EQ(Names(first.GetOffersOfType()), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(second.GetDisplaysToShow().has_value()) << "never registered";
    // Leaving the screen, the second takes nothing from the first.
    second.GetGameObject()->SetActive(false);
    // This is a reference to the system's own map, so the check after the next deactivation sees
    // the changed contents.
    const auto& holders = PS::PromoSystem::Instance().ComponentPerDisplayType();
    ASSERT_TRUE(holders.contains(Popup));
    EXPECT_EQ(holders.at(Popup), &first);
    first.GetGameObject()->SetActive(false);
    EXPECT_FALSE(holders.contains(Popup));
}

TEST_F(PromotionComponentTest, EnabledComponentsAreTheLiveComponentsOfTheLayoutHook) {
    ProbeComponent& probe = Probe();
    EXPECT_EQ(layout->GetIPromotionComponents(), (std::vector<PS::IPromotionComponent*>{&probe}));
    // Only the component is disabled while its node stays active, and that alone takes it off the
    // registry.
    probe.SetEnabled(false);
    EXPECT_TRUE(layout->GetIPromotionComponents().empty());
    EXPECT_TRUE(PS::PromotionComponentRegistry::Components().empty());
}

TEST_F(PromotionComponentTest, TheDisplaysOwnAnalyticsSettingWinsUnlessItIsDefault) {
    struct Case {
        const char* display;  // the display's SendAnalyticsEvents
        PS::TernaryBoolean component;
        PS::DisplayType type;
        bool impression;
    };
    // The display's value "0" leaves the decision to the component, "10" turns sending on and "20"
    // turns it off, whatever the component says. The last case allows sending, yet its display
    // type yields no impression event.
    const Case cases[] = {
        {"0", PS::TernaryBoolean::Yes, Popup, true},     {"0", PS::TernaryBoolean::No, Popup, false},
        {"20", PS::TernaryBoolean::Yes, Popup, false},   {"10", PS::TernaryBoolean::No, Popup, true},
        {"10", PS::TernaryBoolean::Yes, Unnamed, false},
    };
    int offer = 0;
    // Layout answers are held back, so the impression can only come from the direct
    // AddDisplayToScene call below.
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " " + std::to_string(static_cast<int>(c.component)) + " " +
                     std::to_string(c.type.LayoutType()));
        const std::string name = "Offer" + std::to_string(offer++);
        // The counter has already been raised here, so the first offer gets priority 1 and the
        // next one 2. Each new offer thus ranks above those of earlier cases and becomes the
        // current one.
        Load({Config(name, 0, offer, false, {c.type.LayoutType()},
                     std::string(R"(, "SendAnalyticsEvents": )") + c.display)});
        ProbeComponent& probe = Probe({c.type}, -1, false);
        probe.sendAnalyticsEvents = c.component;
        probe.GetGameObject()->SetActive(true);
        ASSERT_EQ(Current(probe), name);
        analytics->names.clear();
        probe.AddDisplayToScene(nullptr, name);
        // For the last case the setting itself is still true, so the missing event is not
        // explained by the setting.
        EXPECT_EQ(probe.ShouldSendAnalyticsEvents(), c.type == Popup ? c.impression : true);
        EXPECT_EQ(analytics->names, c.impression ? std::vector<std::string>{"promo_popup_impression"}
                                                 : std::vector<std::string>{});
        // The display counts as shown whether or not an event was sent.
        EXPECT_TRUE(OfferNamed(name).GetDisplay(c.type)->Shown);
        // The first holder of a display type keeps it, so this probe has to leave before the next
        // case can register for the same type.
        probe.GetGameObject()->SetActive(false);
    }
}

TEST_F(PromotionComponentTest, FocusSettingRegistersTheOfferForItsDismissal) {
    Load({Config("Kept", 0, 2, false, {1}, R"(, "KeepInFocusIfDeactivatedWhileOnFocus": 10)"),
          Config("Plain", 0, 1, false, {1})});
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    ProbeComponent& probe = Probe();
    // The offer is current and its display sets the focus option, so showing it adds one to its
    // focus count. "Plain" lacks the option and stays at 0.
    probe.AddDisplayToScene(nullptr, "Kept");
    EXPECT_EQ(OfferNamed("Kept").FocusedCount(), 1);
    probe.SetCurrentOfferIndex(1);
    probe.AddDisplayToScene(nullptr, "Plain");
    EXPECT_EQ(OfferNamed("Plain").FocusedCount(), 0);
}

TEST_F(PromotionComponentTest, InstantiatedLayoutsAreBoundToTheOfferAndStartInactive) {
    Load({Config("A", 0, 1, false)}, LayoutParts{.set = true, .action = true, .inactiveDependent = true});
    ProbeComponent& probe = Probe();
    Platform::GameObject* parent = Node("Parent");
    Platform::GameObject* instance =
        probe.InstantiateLayout(delivery->layouts.at("L_A"), OfferNamed("A"), parent);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(instance->Parent(), parent);
    EXPECT_EQ(instance->LocalPosition().x, 5) << "the template's local placement";
    auto* set = instance->GetComponent<FakePromoSet>();
    // One fill is expected, made for the probe's own display type and with the readiness check on.
    ASSERT_EQ(set->fills.size(), 1u);
    EXPECT_EQ(set->fills[0].offer, &OfferNamed("A"));
    EXPECT_EQ(set->fills[0].type, Popup);
    EXPECT_TRUE(set->fills[0].check);
    EXPECT_EQ(instance->FindChild("Hidden")->GetComponent<FakePromoSet>()->fills.size(), 0u)
        << "only the first set on an active object is filled";
    // The action piece is given the component as well as living in its layout, here the probe that
    // made the instance.
    EXPECT_EQ(instance->FindChild("Button")->GetComponent<FakeAction>()->component, &probe);
    EXPECT_EQ(instance->FindChild("Hidden")->GetComponent<FakeOfferDependent>()->offer, &OfferNamed("A"))
        << "inactive pieces take the offer too";
    // A missing template gives no instance rather than an error.
    EXPECT_EQ(probe.InstantiateLayout(nullptr, OfferNamed("A"), nullptr), nullptr);
}

TEST_F(PromotionComponentTest, ReceivedLayoutsAreKeptForTheCurrentOfferOnlyAndGoWithTheComponent) {
    Load({Config("A", 0, 2, false), Config("B", 0, 1, false)});
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    ProbeComponent& probe = Probe();
    ASSERT_EQ(Current(probe), "A");
    // B is requested while A is current and its own layout is still pending.
    probe.RequestLayoutFromPromotionDisplay(&probe.GetDisplaysToShow()->at(1));
    ASSERT_EQ(delivery->RequestedOffers(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(delivery->layoutRequests[0].layoutName, "L_A");
    EXPECT_EQ(delivery->layoutRequests[0].campaign, PS::OfferConfig::DefaultCampaignId);
    // The answers arrive in reverse order. B's layout comes first and is dropped because A is
    // current, and A's is still accepted afterwards.
    delivery->CompleteLayout(1);
    EXPECT_FALSE(probe.OfferIdToLayout().contains("B")) << "a look-ahead load is dropped";
    delivery->CompleteLayout(0);
    ASSERT_TRUE(probe.OfferIdToLayout().contains("A"));
    // The handle tests false once the object is destroyed, which allows the check at the end
    // without touching a dead object.
    Platform::Handle<Platform::GameObject> instance = probe.OfferIdToLayout().at("A");
    EXPECT_TRUE(OfferNamed("A").GetDisplay(Popup)->Shown);
    // A later request finds the live instance without loading it again.
    probe.RequestLayoutFromPromotionDisplay(probe.CurrentDisplay());
    EXPECT_EQ(delivery->layoutRequests.size(), 2u);
    // A display without a layout name, or of an offer the component does not list, loads nothing.
    PS::PromotionDisplay unnamed = *probe.CurrentDisplay();
    unnamed.DisplayName.clear();
    probe.RequestLayoutFromPromotionDisplay(&unnamed);
    PS::PromotionDisplay stranger = *probe.CurrentDisplay();
    stranger.OfferId = "Z";
    probe.RequestLayoutFromPromotionDisplay(&stranger);
    EXPECT_EQ(delivery->layoutRequests.size(), 2u);

    probe.SetEnabled(false);
    // A frame is run before the handle is checked, which gives the destruction time to take
    // effect.
    Frames(1);
    EXPECT_FALSE(instance) << "disabling destroys the layouts";
    EXPECT_TRUE(probe.OfferIdToLayout().empty());
}

TEST_F(PromotionComponentTest, DeactivationMovesTheCurrentIndexWithTheList) {
    Load({Config("A", 0, 3, false), Config("B", 0, 2, false), Config("C", 0, 1, false)});
    ProbeComponent& probe = Probe();
    probe.SetCurrentOfferIndex(2);
    // A leaves from before the current offer, so the index drops from 2 to 1 and still means C.
    PS::PromoSystem::Instance().SetIsReady(false, "A");
    EXPECT_EQ(Names(probe.GetOffersOfType()), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(DisplayOffers(probe), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(probe.CurrentOfferIndex(), 1);
    EXPECT_EQ(Current(probe), "C");
    // The current offer goes: the display closes, and the next offer is asked for.
    const int before = probe.nextOfferCalls;
    analytics->names.clear();
    PS::PromoSystem::Instance().SetIsReady(false, "C");
    EXPECT_EQ(Names(probe.GetOffersOfType()), (std::vector<std::string>{"B"}));
    // C was at index 1, which is out of range in the list of one that remains, so the index falls
    // back to 0.
    EXPECT_EQ(probe.CurrentOfferIndex(), 0);
    EXPECT_GT(probe.nextOfferCalls, before);
    EXPECT_GE(layout->refreshes, 1);
}

TEST_F(PromotionComponentTest, CooldownStateLivesUnderTheFamilyOrTheNameButNeverOverTheEnginesRecords) {
    ProbeComponent& probe = Probe();
    probe.SaveCooldownState("1");
    probe.promotionComponentFamily = "popups";
    probe.SaveCooldownState("2");
    // With a family set, the second save goes under the family, and the entry saved earlier under
    // the name is left alone. Loading follows the same rule and returns "2".
    EXPECT_EQ(storage.displayStates, (std::map<std::string, std::string>{{"popups", "2"}, {"probe", "1"}}));
    EXPECT_EQ(probe.LoadCooldownState(), "2");
    for (const char* reserved : {"Timestamp", "PersistenceInfo", "Orvex.PromoSystem.WaitingActions", ""}) {
        // Family and name are both set to the reserved key, so the save cannot fall back from one
        // to an allowed other.
        probe.promotionComponentFamily = reserved;
        probe.promotionComponentName = reserved;
        probe.SaveCooldownState("3");
        EXPECT_FALSE(storage.displayStates.contains(reserved)) << reserved;
    }
    EXPECT_EQ(PS::PromotionComponent::ParseTime("1704067200"), 1704067200.0);
    // The whole text has to be a number. A leading 17 is not enough, and the result is no value
    // instead of 17.
    EXPECT_EQ(PS::PromotionComponent::ParseTime("17x"), std::nullopt);
    EXPECT_EQ(PS::PromotionComponent::ParseTime(""), std::nullopt);
}

TEST_F(PromotionComponentTest, ClearingThePromotionSystemLetsTheOffersGo) {
    Load({Config("A", 0, 1, false)});
    ProbeComponent& probe = Probe();
    // The probe chose A while registering and its layout was delivered without being held, so
    // there is an instance to lose.
    ASSERT_TRUE(probe.OfferIdToLayout().contains("A"));
    Platform::Handle<Platform::GameObject> instance = probe.OfferIdToLayout().at("A");
    PS::PromoManager::Cleanup();
    // The component stays enabled and in the scene, so it has to drop its offers when the system
    // is cleared and not only when it is disabled itself.
    EXPECT_TRUE(probe.GetOffersOfType().empty());
    EXPECT_EQ(probe.GetCurrentOffer(), nullptr);
    EXPECT_TRUE(probe.OfferIdToLayout().empty());
    Frames(1);
    EXPECT_FALSE(instance);
}

}  // namespace
}  // namespace PromoDisplayTest
