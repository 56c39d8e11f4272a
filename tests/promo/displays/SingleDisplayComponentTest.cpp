/*
 * Builds one popup or badge component on an engine node, feeds it offers from a loaded campaign,
 * and checks what it puts on screen, what it keeps queued, what it stores and which analytics it
 * posts. Offers are normally loaded and the stored cooldown written before Make, because
 * activating the node registers the component and can show an offer at once. After that, offers
 * arrive or leave through SetIsReady and ShowOffer, layouts come from the delivery fake at once or
 * when a test completes them, and Pass or Frames moves time on. The cooldown is shared through
 * storage.displayStates under the component's name, "single".
 */
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "platform/engine/Time.h"
#include "promo/displays/DefaultSingleDisplayManager.h"
#include "promo/displays/SingleDisplayComponent.h"

namespace PromoDisplayTest {
namespace {

// Given to Config as an offer's second argument. The tests expect a 150 offer to get past a
// running cooldown and a 100 offer to wait for it.
constexpr int Triggered = 150;
constexpr int TimeBased = 100;

// Plain pointers into one node's tree, usable only while that node lives.
struct SingleDisplay {
    PS::SingleDisplayComponent* component = nullptr;
    PS::DefaultSingleDisplayManager* manager = nullptr;
    Platform::GameObject* placeholder = nullptr;

    // Gives "nothing" for no display, so a failed comparison prints readable text. Layouts on
    // screen are named "L_" plus the offer's name.
    [[nodiscard]] std::string Shown() const {
        Platform::GameObject* shown = component->CurrentDisplayObject();
        return shown != nullptr ? shown->Name() : "nothing";
    }
};

class SingleDisplayTest : public DisplayTest {
protected:
    // A single display of `type` with its manager and placeholder; automatic
    // with `cooldown` seconds when `automatic` is set. `configure` runs before
    // the node is activated (registration).
    SingleDisplay Make(bool automatic, std::uint32_t cooldown, PS::DisplayType type = Popup,
                       const std::function<void(PS::SingleDisplayComponent&)>& configure = {}) {
        SingleDisplay made;
        Platform::GameObject* node = Node("Single");
        made.placeholder = Platform::Prefab::CreateChild(*node, "Placeholder");
        auto* placeholderRect = made.placeholder->AddComponent<Platform::RectTransform>();
        made.component = node->AddComponent<PS::SingleDisplayComponent>();
        made.manager = node->AddComponent<PS::DefaultSingleDisplayManager>();
        // The manager needs both its placeholder and its component before the node is activated,
        // since an offer may be shown during activation.
        made.manager->displayPlaceholderTransform = placeholderRect;
        made.manager->component = made.component;
        made.component->displayTypes = {type};
        // This name is the key of the stored cooldown, so tests write and read
        // displayStates["single"].
        made.component->promotionComponentName = "single";
        made.component->showsAutoDisplays = automatic;
        made.component->autoCooldownSeconds = cooldown;
        // Runs after the fixed settings, so a test can override them. The check is needed because
        // calling an empty std::function throws.
        if (configure) configure(*made.component);
        node->SetActive(true);
        return made;
    }

    // An exit button template (a button on its root).
    Platform::GameObject* ExitButtonTemplate() {
        Platform::GameObject* made =
            Platform::Prefab::MakeTemplate("ExitButton", [](Platform::GameObject* parent) {
                Platform::GameObject* root = Platform::GameObject::Create("ExitButton");
                root->SetParent(parent);
                root->AddComponent<Platform::Button>();
                return root;
            });
        nodes.emplace_back(made);
        return made;
    }
};

TEST_F(SingleDisplayTest, AStoredCooldownHoldsAutomaticDisplaysForTheSecondsLeft) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> storedAgo;
        double waitSeconds;  // until the first automatic display
    };
    // With a cooldown of 100 seconds, a close stored 40 seconds ago leaves 60 to wait. One stored
    // 150 seconds ago has run out, and with none stored there is nothing to wait for, so both show
    // at once.
    const Case cases[] = {{"part-way", 40, 60}, {"older", 150, 0}, {"none", std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string offer = std::string("Auto_") + c.name;
        Load({Config(offer, TimeBased, 1, true)});
        // Written before Make, so that the component finds it when it is activated. The value is
        // the time of the last close as decimal text, not the seconds left.
        if (c.storedAgo) storage.displayStates["single"] = std::to_string(Now() - *c.storedAgo);
        SingleDisplay single = Make(true, 100);
        // A paused game does not hold the cooldown: it runs on real time.
        Platform::Time::SetTimeScale(0);
        if (c.waitSeconds > 0) {
            EXPECT_EQ(single.Shown(), "nothing");
            EXPECT_TRUE(single.component->IsCooldownRunning());
            EXPECT_TRUE(single.component->HasOfferInQueue()) << "the layout came during the cooldown";
            // Stops at 59 of the 60 seconds, with the offer still queued. The next 1.5 seconds
            // reach 60.5, just past the end.
            Pass(c.waitSeconds - 1);
            EXPECT_EQ(single.Shown(), "nothing");
            Pass(1.5);
        }
        EXPECT_EQ(single.Shown(), "L_" + offer);
        EXPECT_FALSE(single.component->HasOfferInQueue());
        Platform::Time::SetTimeScale(1);
        single.component->GetGameObject()->SetActive(false);
        PS::PromoSystem::Instance().SetIsReady(false, offer);
        // Cleared last, because disabling a component can itself store a cooldown time, which
        // would then hold back the next case's display.
        storage.displayStates.clear();
    }
}

TEST_F(SingleDisplayTest, ShowingATriggeredOfferAppendsAndShowsItAndAnyOtherEndsQueued) {
    // Only Listed is in the component's list after registration. Trig and Plain stay out, so
    // whatever happens to them later comes from ShowOffer.
    Load({Config("Listed", TimeBased, 3, true),
          Config("Trig", Triggered, 2, false, {1}, "", R"(, "isVisible": false)"),
          Config("Plain", TimeBased, 1, false)});
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    SingleDisplay single = Make(false, 0);
    ASSERT_EQ(Names(single.component->GetOffersOfType()), (std::vector<std::string>{"Listed"}));

    EXPECT_TRUE(single.component->ShowOffer(OfferNamed("Trig")));
    EXPECT_EQ(Names(single.component->GetOffersOfType()), (std::vector<std::string>{"Listed", "Trig"}));
    EXPECT_EQ(DisplayOffers(*single.component), (std::vector<std::string>{"Listed", "Trig"}));
    // Trig is current as soon as ShowOffer returns, before its layout has arrived.
    EXPECT_EQ(Current(*single.component), "Trig");
    // The newest request is the one ShowOffer has just caused; Listed's own request stays
    // unanswered. The index needs at least one request, as size() - 1 would wrap around on an
    // empty list.
    delivery->CompleteLayout(delivery->layoutRequests.size() - 1);
    EXPECT_EQ(single.Shown(), "L_Trig");
    EXPECT_EQ(single.component->DisplayGenerationType(), PS::DisplayGenerationType::Manual);
    single.component->CloseDisplay();
    EXPECT_EQ(single.Shown(), "nothing");

    // ShowOffer returns true here too, yet the offer is only queued: even with its layout
    // delivered, nothing becomes current.
    EXPECT_TRUE(single.component->ShowOffer(OfferNamed("Plain")));
    delivery->CompleteLayout(delivery->layoutRequests.size() - 1);
    EXPECT_EQ(single.Shown(), "nothing");
    EXPECT_EQ(Current(*single.component), "none");
    EXPECT_TRUE(single.component->HasOfferInQueue());
}

TEST_F(SingleDisplayTest, ATriggeredOfferArrivingWhileNothingIsCurrentSkipsTheCooldown) {
    Load({Config("Trig", Triggered, 1, false)});
    // Withdrawn before Make, so the component registers with no offers and the later SetIsReady
    // counts as an arrival.
    PS::PromoSystem::Instance().SetIsReady(false, "Trig");
    // 10 of the 100 seconds have passed, so 90 are left when the offer arrives.
    storage.displayStates["single"] = std::to_string(Now() - 10);
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    SingleDisplay single = Make(true, 100);
    ASSERT_TRUE(single.component->IsCooldownRunning());
    ASSERT_EQ(Current(*single.component), "none");
    PS::PromoSystem::Instance().SetIsReady(true, "Trig");
    EXPECT_TRUE(single.component->CanCycleStateValue());
    EXPECT_FALSE(single.component->IsCooldownRunning());
    // The base's next offer and the arrival's both ask for the layout; the
    // second answer finds the first one's instance.
    ASSERT_EQ(delivery->RequestedOffers(), (std::vector<std::string>{"Trig", "Trig"}));
    delivery->CompleteLayout(0);
    delivery->CompleteLayout(1);
    Frames(1);
    EXPECT_EQ(single.Shown(), "L_Trig");
    // Two answers for the same offer must leave one instance and post one impression.
    EXPECT_EQ(single.component->OfferIdToLayout().size(), 1u);
    EXPECT_EQ(analytics->names, (std::vector<std::string>{"promo_popup_impression"}));
    EXPECT_EQ(single.component->DisplayGenerationType(), PS::DisplayGenerationType::Manual)
        << "not an automatic offer";
}

TEST_F(SingleDisplayTest, ClosingWithATriggeredOfferNextShowsItOnTheNextFrame) {
    Load({Config("First", Triggered, 2, false), Config("Second", Triggered, 1, false)});
    SingleDisplay single = Make(true, 100, Popup, [this](PS::SingleDisplayComponent& component) {
        component.exitButtonTemplate = ExitButtonTemplate();
    });
    ASSERT_EQ(single.Shown(), "L_First");
    Platform::GameObject* holder = single.component->CurrentDisplayObject();
    // The handle turns false once the object is destroyed, whereas the plain pointer would dangle.
    Platform::Handle<Platform::GameObject> first(holder);
    auto* button = holder->GetComponentInChildren<Platform::Button>();
    ASSERT_NE(button, nullptr);
    // Drops the impression of First, so that only the click remains to compare.
    analytics->names.clear();
    button->Click();
    EXPECT_EQ(analytics->names, (std::vector<std::string>{"promo_popup_click"}));
    // The close takes effect within Click, but the destruction of the old layout and the showing
    // of Second wait for the next frame. Second appears although a new cooldown of 100 seconds has
    // just been stored.
    EXPECT_EQ(single.Shown(), "nothing");
    EXPECT_EQ(Names(single.component->GetOffersOfType()), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(storage.displayStates.at("single"), std::to_string(Now())) << "the close starts the cooldown";
    EXPECT_EQ(delivery->unloadedLayouts, (std::vector<std::string>{"L_First"}));
    EXPECT_EQ(layout->closed, (std::vector<PS::IPromotionComponent*>{single.component}));
    Frames(1);
    EXPECT_FALSE(first) << "the closed layout is destroyed";
    EXPECT_EQ(single.Shown(), "L_Second");
}

TEST_F(SingleDisplayTest, DeactivatingOffersBeforeTheCurrentOneKeepsItCurrent) {
    Load({Config("A", Triggered, 3, false), Config("B", Triggered, 2, false),
          Config("C", Triggered, 1, false)});
    delivery->layoutAnswer = LayoutDelivery::Answer::Held;
    SingleDisplay single = Make(false, 0);
    ASSERT_EQ(Names(single.component->GetOffersOfType()), (std::vector<std::string>{"A", "B", "C"}));
    single.component->ShowOffer(OfferNamed("C"));
    // C is last of three, at index 2. Removing B and then A, both ahead of it, must move the index
    // to 1 and then 0 while C stays current.
    ASSERT_EQ(single.component->CurrentOfferIndex(), 2);
    for (const char* gone : {"B", "A"}) {
        SCOPED_TRACE(gone);
        PS::PromoSystem::Instance().SetIsReady(false, gone);
        EXPECT_EQ(Current(*single.component), "C");
        EXPECT_EQ(single.component->GetOffersOfType().back()->OfferName(), "C");
        // The list of displays must shrink in step with the list of offers, as one index serves
        // both.
        EXPECT_EQ(DisplayOffers(*single.component), Names(single.component->GetOffersOfType()));
    }
    EXPECT_EQ(single.component->CurrentOfferIndex(), 0);
    // The current offer's layout still arrives and shows; A's, requested first, is dropped.
    for (std::size_t i = 0; i < delivery->layoutRequests.size(); ++i) delivery->CompleteLayout(i);
    EXPECT_EQ(single.Shown(), "L_C");
    // Deactivating the offer on screen closes it.
    PS::PromoSystem::Instance().SetIsReady(false, "C");
    EXPECT_EQ(single.Shown(), "nothing");
    EXPECT_TRUE(single.component->GetOffersOfType().empty());
}

TEST_F(SingleDisplayTest, DisablingWithNothingOnScreenStoresTheCooldown) {
    SingleDisplay single = Make(true, 100);
    ASSERT_EQ(single.Shown(), "nothing");
    EXPECT_TRUE(storage.displayStates.empty());
    // Moves the clock off its start, so the stored time must be that of the disabling and not of
    // the activation.
    Pass(3);
    single.component->SetEnabled(false);
    EXPECT_EQ(storage.displayStates.at("single"), std::to_string(Now()));
    EXPECT_FALSE(single.component->IsCooldownRunning()) << "no cooldown runs while disabled";
    // Enabled again, the cooldown runs from the stored time.
    Pass(30);
    // 30 of the 100 seconds went by while disabled, so 70 are left and the component may not cycle
    // yet.
    single.component->SetEnabled(true);
    EXPECT_TRUE(single.component->IsCooldownRunning());
    EXPECT_FALSE(single.component->CanCycleStateValue());
}

TEST_F(SingleDisplayTest, TheManagerPlacesTheLayoutAndItsExitButton) {
    Load({Config("A", TimeBased, 1, true)}, LayoutParts{.size = {300, 200}});
    // Make is told not to show automatically, and this turns it on before activation, so the offer
    // is shown during Make and counts as Auto.
    SingleDisplay single = Make(false, 0, Popup, [this](PS::SingleDisplayComponent& component) {
        component.exitButtonTemplate = ExitButtonTemplate();
        component.showsAutoDisplays = true;
    });
    Platform::GameObject* holder = single.component->CurrentDisplayObject();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Parent(), single.placeholder);
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(holder->LocalPosition().x, 5) << "the holder keeps its local placement";
    EXPECT_EQ(single.manager->DisplayHolder(), holder);
    Platform::GameObject* button = holder->FindChild("ExitButton");
    ASSERT_NE(button, nullptr);
    // The button sits at half the layout's size: 300 / 2 = 150 across and 200 / 2 = 100 up.
    EXPECT_EQ(button->LocalPosition().x, 150);
    EXPECT_EQ(button->LocalPosition().y, 100);
    EXPECT_EQ(button->LocalPosition().z, 0);
    EXPECT_EQ(button->LocalScale().x, 1);
    EXPECT_EQ(button->LocalScale().y, 1);
    EXPECT_EQ(button->LocalScale().z, 0);
    EXPECT_EQ(layout->willShow, (std::vector<PS::IPromotionComponent*>{single.component}));
    EXPECT_EQ(single.component->DisplayGenerationType(), PS::DisplayGenerationType::Auto);
    EXPECT_EQ(analytics->names, (std::vector<std::string>{"promo_popup_impression"}));
}

TEST_F(SingleDisplayTest, ALayoutWaitsForItsSetAndForTheOtherDisplayToClose) {
    // The offer has displays of two types, so both the popup and the badge component can take it.
    Load({Config("A", TimeBased, 1, true, {1, 2})}, LayoutParts{.set = true, .setReady = false});
    SingleDisplay popup = Make(true, 0);
    EXPECT_EQ(popup.Shown(), "nothing");
    Frames(3);
    EXPECT_EQ(popup.Shown(), "nothing") << "the set is not ready";
    // The instance is already in the map while it waits for its set, so the test can reach it
    // before it is shown.
    Platform::GameObject* instance = popup.component->OfferIdToLayout().at("A").Get();
    ASSERT_NE(instance, nullptr);
    instance->GetComponent<FakePromoSet>()->ready = true;
    Frames(1);
    EXPECT_EQ(popup.Shown(), "L_A");

    // A single display of another type may not show while this one does.
    SingleDisplay badge = Make(true, 0, Badge);
    // Make names every component "single", so the second one is renamed after its activation.
    badge.component->promotionComponentName = "badge";
    instance = badge.component->OfferIdToLayout().at("A").Get();
    ASSERT_NE(instance, nullptr);
    // With its set ready, the popup still on screen is the reason left for the badge to stay
    // queued.
    instance->GetComponent<FakePromoSet>()->ready = true;
    Frames(1);
    EXPECT_EQ(badge.Shown(), "nothing");
    EXPECT_TRUE(badge.component->HasOfferInQueue());
}

}  // namespace
}  // namespace PromoDisplayTest
