/*
 * Tests a banner slot that shows one offer's layout at a time and rotates through the offers of
 * its display type. AutoRotatingDisplaysComponent picks the offer, runs the cooldown and stores
 * its place as "offer@seconds"; DefaultAutoRotatingDisplaysManager places the layout under a
 * placeholder and plays the entrance and exit animations. A change goes through the exit first:
 * the old layout stays up until its animation ends, then the next one is requested and shown. Pass
 * moves time and frames forward, and the checks read the shown layout, the stored state, the
 * requests and the impressions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RotationFixture.h"
#include "promo/displays/AutoRotatingDisplaysComponent.h"
#include "promo/displays/DefaultAutoRotatingDisplaysManager.h"

namespace RotationTest {
namespace {

using Platform::Animator;
using Platform::LogLevel;
using PS::AutoRotatingDisplaysComponent;
using PS::DefaultAutoRotatingDisplaysManager;
using Strings = std::vector<std::string>;

TEST(AutoRotationState, ReadingRules) {
    struct Case {
        const char* text;
        bool read;
        const char* offerId;
        double seconds;
    };
    // A state is read when it has exactly one @ and a plain number after it. The offer id may be
    // empty, but an id with an @ in it makes the text unreadable, as do an empty number, trailing
    // letters and nan.
    const Case cases[] = {
        {"Spring@1704067200", true, "Spring", 1704067200},
        {"@12", true, "", 12},
        {"Spring@12.5", true, "Spring", 12.5},
        {"Spring", false, "", 0},
        {"Spring@", false, "", 0},
        {"Spring@12@13", false, "", 0},
        {"Sp@ring@12", false, "", 0},
        {"Spring@12s", false, "", 0},
        {"Spring@nan", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto state = AutoRotatingDisplaysComponent::ReadRotationState(c.text);
        ASSERT_EQ(state.has_value(), c.read);
        // A refused text has no fields to compare, and reading the empty optional would be
        // undefined.
        if (!c.read) continue;
        EXPECT_EQ(state->offerId, c.offerId);
        EXPECT_EQ(state->closedSeconds, c.seconds);
    }
    // Writing gives whole seconds without a fraction or exponent, in a form the reader accepts.
    EXPECT_EQ(AutoRotatingDisplaysComponent::WriteRotationState("Spring", 1704067200), "Spring@1704067200");
}

// Builds banner slots on the rotation fixture and reads back what they show, trigger and store.
class AutoRotationTest : public RotationFixture {
protected:
    struct Banner {
        Platform::GameObject* node = nullptr;
        Platform::GameObject* placeholder = nullptr;
        AutoRotatingDisplaysComponent* component = nullptr;
        DefaultAutoRotatingDisplaysManager* manager = nullptr;
    };

    // A banner of the main type BannerType whose cooldown key is "Banner".
    Banner MakeBanner(std::uint32_t cooldownSeconds) {
        Banner banner;
        banner.placeholder = RectNode("Placeholder");
        banner.node = Platform::GameObject::Create("BannerSlot");
        // The slot is kept inactive while it is put together, so the component does not start
        // until its type, key and cooldown are set.
        banner.node->SetActive(false);
        banner.manager = banner.node->AddComponent<DefaultAutoRotatingDisplaysManager>();
        // The layout goes under this separate node, not under the slot that carries the
        // components.
        banner.manager->displayPlaceholderTransform =
            banner.placeholder->GetComponent<Platform::RectTransform>();
        banner.component = banner.node->AddComponent<AutoRotatingDisplaysComponent>();
        banner.component->displayTypes = {PS::DisplayType(BannerType)};
        // This name is both the key of the stored state and the one the impressions are reported
        // under.
        banner.component->promotionComponentName = "Banner";
        banner.component->autoCooldownSeconds = cooldownSeconds;
        // This starts the banner: offers that are ready are picked up here, and the first may be
        // on screen as soon as the call returns.
        banner.node->SetActive(true);
        return banner;
    }

    // The layout on screen by name; "" when none.
    static std::string Shown(const Banner& banner) {
        const Platform::GameObject* shown = banner.component->CurrentDisplayObject();
        return shown != nullptr ? shown->Name() : std::string();
    }
    static int Triggered(const Platform::GameObject* layout, const char* trigger) {
        const auto* animator = layout != nullptr ? layout->GetComponent<Animator>() : nullptr;
        // -1 means no layout or no animator, which keeps a missing object from passing as a
        // trigger that fired 0 times.
        return animator != nullptr ? animator->TriggerCount(Animator::StringToHash(trigger)) : -1;
    }
    std::string Stored() const {
        auto it = storage.displayStates.find("Banner");
        // "(none)" tells a state never stored from one stored as empty text.
        return it == storage.displayStates.end() ? std::string("(none)") : it->second;
    }
};

TEST_F(AutoRotationTest, OneOfferIsShownAtRegistrationAndNeverRotates) {
    Load({Config("A", BannerType, 10)});
    Banner banner = MakeBanner(30);

    Platform::GameObject* shown = banner.component->CurrentDisplayObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "ALayout");
    EXPECT_EQ(shown->Parent(), banner.placeholder);
    EXPECT_TRUE(shown->ActiveSelf());
    const auto* rectangle = shown->GetComponent<Platform::RectTransform>();
    // Anchors from 0 to 1 with zero offsets stretch the layout over the whole placeholder.
    EXPECT_EQ(rectangle->anchorMin, (Platform::Vector2{0, 0}));
    EXPECT_EQ(rectangle->anchorMax, (Platform::Vector2{1, 1}));
    EXPECT_EQ(rectangle->OffsetMin(), (Platform::Vector2{0, 0}));
    EXPECT_EQ(rectangle->OffsetMax(), (Platform::Vector2{0, 0}));
    EXPECT_EQ(Triggered(shown, DefaultAutoRotatingDisplaysManager::EntranceTrigger), 1);
    EXPECT_EQ(Impressions("Banner"), Strings{"A auto"});

    // More than three cooldowns of 30 s pass; with a single offer there is nothing to rotate to,
    // so the timer does not even run.
    Pass(100);
    EXPECT_EQ(banner.component->CurrentDisplayObject(), shown);
    EXPECT_EQ(Triggered(shown, DefaultAutoRotatingDisplaysManager::ExitTrigger), 0);
    EXPECT_FALSE(banner.component->IsRotationTimerRunning());
    EXPECT_EQ(delivery->RequestedOffers(), Strings{"A"});
}

TEST_F(AutoRotationTest, ASecondOfferRotatesAtOnceThenEachStaysAFullCooldown) {
    // B is held back at first, so the banner starts with A as its only offer and without a
    // rotation timer.
    delivery->heldBack = {"B"};
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5)});
    Banner banner = MakeBanner(30);
    Platform::GameObject* first = banner.component->CurrentDisplayObject();
    // A handle is needed here because the layout is destroyed during the test and the raw pointer
    // would dangle.
    const Platform::Handle<Platform::GameObject> firstAlive(first);
    Pass(5);

    // The rotation starts at once, 5 s into A's time, and does not wait for the rest of a 30 s
    // cooldown.
    MakeReady("B");
    EXPECT_EQ(Triggered(first, DefaultAutoRotatingDisplaysManager::ExitTrigger), 1);
    EXPECT_FALSE(banner.manager->HasExitAnimationEnded());
    EXPECT_EQ(Shown(banner), "ALayout");  // until its exit has played
    Pass(0.75);                           // the exit, and the frame in which the banner sees it ended
    EXPECT_EQ(Shown(banner), "BLayout");
    EXPECT_TRUE(banner.manager->HasExitAnimationEnded());
    // The state names the offer that was closed, not the one now showing, with the time at which
    // it closed.
    EXPECT_EQ(Stored(), "A@" + std::to_string(Start + 5));
    EXPECT_FALSE(firstAlive);  // destroyed on close

    Platform::GameObject* second = banner.component->CurrentDisplayObject();
    // Just short of B's full 30 s, so its exit must not have begun; the further second takes it
    // past the cooldown.
    Pass(29.25);
    EXPECT_EQ(Triggered(second, DefaultAutoRotatingDisplaysManager::ExitTrigger), 0);
    Pass(1);
    EXPECT_EQ(Triggered(second, DefaultAutoRotatingDisplaysManager::ExitTrigger), 1);
    Pass(0.75);
    EXPECT_EQ(Shown(banner), "ALayout");
    // A is requested a second time because its first layout was destroyed when it closed.
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B", "A"}));
    EXPECT_EQ(Impressions("Banner"), (Strings{"A auto", "B auto", "A auto"}));
}

TEST_F(AutoRotationTest, ARestartShowsTheStoredOfferFirstForAFullCooldown) {
    struct Case {
        const char* stored;
        const char* first;
        const char* second;
    };
    // With offers A, B and C in that order, a known id is shown first and the rotation goes on
    // from there, so C is followed by A again. For an unknown id the banner steps on from the
    // first place and starts with B.
    const Case cases[] = {
        {"B@1704067190", "BLayout", "CLayout"},  // stored 10 s ago: its 50 s remainder is not kept
        {"X@1704067190", "BLayout", "CLayout"},  // gone: the advance lands on the second offer
        {"C@1704067190", "CLayout", "ALayout"},
    };
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5), Config("C", BannerType, 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written anew for each case, since the banner of the case before has stored its own state
        // under the same key.
        storage.displayStates["Banner"] = c.stored;
        Banner banner = MakeBanner(60);
        EXPECT_EQ(Shown(banner), c.first);
        // At 59 s the first offer still stands, though a remainder of 50 s would have ended it; at
        // 61 s both the 60 s cooldown and the exit are over.
        Pass(59);
        EXPECT_EQ(Shown(banner), c.first);
        Pass(2);
        EXPECT_EQ(Shown(banner), c.second);
        Platform::Object::Destroy(banner.node);
        // Lets the destroyed slot go before the next case builds another one under the same key.
        Pass(0.25);
    }
}

TEST_F(AutoRotationTest, DeactivatingTheShownOfferPlaysItsExitAndShowsTheOneInItsPlace) {
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5), Config("C", BannerType, 1)});
    Banner banner = MakeBanner(30);
    Platform::GameObject* first = banner.component->CurrentDisplayObject();
    Pass(1);

    // The shown offer's withdrawal starts its exit immediately, without waiting for the cooldown.
    Withdraw("A");
    EXPECT_EQ(Triggered(first, DefaultAutoRotatingDisplaysManager::ExitTrigger), 1);
    Pass(0.75);
    EXPECT_EQ(Shown(banner), "BLayout");
    // With A gone, B has moved up from place 1 to place 0, so the index stays the same and no
    // offer is skipped.
    EXPECT_EQ(banner.component->CurrentOfferIndex(), 0);
    EXPECT_EQ(Stored(), "A@" + std::to_string(Start + 1));

    // Another offer going leaves the shown one alone.
    Platform::GameObject* second = banner.component->CurrentDisplayObject();
    Withdraw("C");
    Pass(1);
    EXPECT_EQ(banner.component->CurrentDisplayObject(), second);
    EXPECT_EQ(Triggered(second, DefaultAutoRotatingDisplaysManager::ExitTrigger), 0);
    // C leaves both lists, which now hold B alone, but B's layout is neither closed nor requested
    // again.
    EXPECT_EQ(banner.component->GetOffersOfType().size(), 1u);
    EXPECT_EQ(banner.component->GetDisplaysToShow()->size(), 1u);
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B"}));
}

TEST_F(AutoRotationTest, TheCurrentOfferLeavingBeforeItsLayoutArrivesGivesWayToTheNext) {
    // Layout requests stay open until CompleteLayouts, so A is chosen but not yet on screen when
    // it is withdrawn.
    delivery->layoutAnswer = FakeDelivery::Answer::Held;
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5), Config("C", BannerType, 1)});
    Banner banner = MakeBanner(30);
    ASSERT_EQ(delivery->RequestedOffers(), Strings{"A"});

    Withdraw("A");
    // Nothing is on screen that needs an exit, so B is requested directly.
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B"}));
    delivery->CompleteLayouts();  // A's late layout is dropped
    EXPECT_EQ(Shown(banner), "BLayout");
    EXPECT_EQ(banner.component->CurrentOfferIndex(), 0);
}

TEST_F(AutoRotationTest, CooldownZeroNeitherReadsNorStoresTheState) {
    // With a cooldown above zero this state would make B the first offer; A showing up instead
    // proves it was not read.
    storage.displayStates["Banner"] = "B@1704067190";
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5)});
    Banner banner = MakeBanner(0);
    EXPECT_EQ(Shown(banner), "ALayout");

    // Switching the slot off is a moment at which a rotating banner stores its place; here the old
    // text must survive.
    banner.node->SetActive(false);
    EXPECT_EQ(Stored(), "B@1704067190");
}

TEST_F(AutoRotationTest, DisablingForcesTheExitStoresThePlaceAndResumesThere) {
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5)});
    Banner banner = MakeBanner(30);
    Platform::GameObject* first = banner.component->CurrentDisplayObject();
    const Platform::Handle<Platform::GameObject> firstAlive(first);
    Pass(2);

    // No animation can play on a slot that is switched off, so the exit is cut short: the layout
    // is hidden, its animator stopped and the exit counted as ended within this call.
    banner.node->SetActive(false);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(first->GetComponent<Animator>()->IsEnabled());
    EXPECT_TRUE(banner.manager->HasExitAnimationEnded());
    EXPECT_EQ(banner.component->CurrentDisplayObject(), nullptr);
    EXPECT_EQ(banner.component->GetCurrentOffer(), nullptr);
    EXPECT_FALSE(banner.component->IsRotationTimerRunning());
    EXPECT_EQ(Stored(), "A@" + std::to_string(Start + 2));
    // Gives the layout time to be destroyed and also outlasts the 30 s cooldown, yet the banner
    // comes back with A and not with B.
    Pass(40);
    EXPECT_FALSE(firstAlive);

    banner.node->SetActive(true);
    EXPECT_EQ(Shown(banner), "ALayout");
}

TEST_F(AutoRotationTest, ALayoutWithoutAnimatorIsRefused) {
    // The refusal is reported as a logged exception, which this test has to announce as expected.
    ExpectLoggedExceptions();
    withoutAnimator = {"ALayout"};
    Load({Config("A", BannerType, 10)});
    Banner banner = MakeBanner(30);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, DefaultAutoRotatingDisplaysManager::AnimatorIsNecessary));
    EXPECT_EQ(banner.component->CurrentDisplayObject(), nullptr);
    // A layout that was refused was never seen, so no impression may be counted for it.
    EXPECT_TRUE(Impressions("Banner").empty());
}

TEST_F(AutoRotationTest, AnExitThatNeverEndsStopsTheRotation) {
    // An exit of a million seconds will not finish within the test.
    exitSeconds = 1e6f;
    Load({Config("A", BannerType, 10), Config("B", BannerType, 5)});
    Banner banner = MakeBanner(10);
    // The 10 s cooldown is over and A's exit has begun.
    Pass(10.5);
    EXPECT_FALSE(banner.manager->HasExitAnimationEnded());
    Pass(60);
    EXPECT_EQ(Shown(banner), "ALayout");
    // The next offer is requested only after the exit has ended, so B is never asked for and A
    // stays on screen.
    EXPECT_EQ(delivery->RequestedOffers(), Strings{"A"});
}

}  // namespace
}  // namespace RotationTest
