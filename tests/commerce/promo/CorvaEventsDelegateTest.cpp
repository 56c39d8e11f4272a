/*
 * Checks how game events are turned into named promotion events, and that this stops when the hook
 * is unregistered. A log watches a fixed set of names while the tests register the hook, publish
 * through the global dispatcher, the store and direct menu calls, and then flush the engine's
 * queue. Without that flush the log would have nothing to compare. Expected lists are in
 * publishing order, so they check sequence as well as content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DelegatesFixture.h"
#include "commerce/promo/CorvaEventsDelegate.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "vorlink_user.pb.h"
#include "wallet/QbxHelper.h"

namespace {

namespace Events = Orvex::Corvalis::Events;
using Corvalis::Promo::CorvaEventsDelegate;

// Holds the country events of both tests, so a country event published in the wrong test shows up
// as an extra entry.
const std::vector<std::string> Watched = {
    "ON_CREATE_SESSION_SUCCESS_EVENT", "ON_COUNTRY_CODE__EVENT",
    "ON_COUNTRY_CODE_DE_EVENT",        "ON_COUNTRY_CODE_FR_EVENT",
    "ON_PLAYER_LEVEL_UP_7_EVENT",      "ON_PLAYER_LEVEL_UP_EVENT",
    "ON_NOT_ENOUGH_GEMS_EVENT",        "ON_IN_APP_PURCHASE_COMPLETE_EVENT",
    "ON_MAIN_MENU_ENTER_EVENT",        "ON_TIER_SELECTOR_ENTER_EVENT"};

// A received profile carrying only its geo-location country.
std::shared_ptr<const UserProfileData> ProfileFrom(const char* country) {
    // The country travels as a generic key-value field, so namespace and key must both be set for
    // the profile to find it.
    vorlink::user_proto::UserProfile received;
    vorlink::user_proto::KV* field = received.add_fields();
    field->set_ns(UserProfileData::GeoLocationNamespace);
    field->set_key(UserProfileData::CountryKey);
    field->set_string(country);
    return std::make_shared<const UserProfileData>(received);
}

class CorvaEventsDelegateTest : public DelegatesTest::DelegatesTest {
protected:
    // Shared by the registered and unregistered runs, so both see identical input. The expected
    // list follows the order of these calls.
    void PublishAll() {
        Orvex::Core::GlobalEventDispatcher::Publish(Events::PlayerProfile::OnLevelUpEvent(7));
        Orvex::Qbx::QbxHelper::SendNotEnoughCurrencyEvent("gems", 5);
        // The empty country adds no event of its own: the next entry after the gems event is the
        // one for "de".
        Orvex::Core::GlobalEventDispatcher::Publish(
            Events::Network::OnUserProfileUpdateEvent(ProfileFrom(""), false));
        Orvex::Core::GlobalEventDispatcher::Publish(
            Events::Network::OnUserProfileUpdateEvent(ProfileFrom("de"), false));
        Orvex::InAppPurchasing::Transaction purchase;
        purchase.ProductId = "com.corva.gems";
        store.RaiseComplete(purchase);
        // Called directly on the hook, unlike the steps above, which reach it through
        // subscriptions.
        hook.OnMenuStateEnter(CorvaEventsDelegate::MainMenu);
        hook.OnMenuStateEnter(CorvaEventsDelegate::TierSelector);
    }

    CorvaEventsDelegate hook{store, profiles};
};

TEST_F(CorvaEventsDelegateTest, GameHappeningsBecomePromotionEventsWhileRegistered) {
    // Created before registration, because registering already publishes the session and country
    // events.
    PromoEngineTest::EventLog seen(Watched);
    hook.RegisterInternal();
    PublishAll();
    // The engine holds events back until its campaigns are loaded.
    ::DelegatesTest::PS::PromoManager::PublishQueuedEvents();
    // The first two entries come from registration, where the profile's country is still empty,
    // hence the double underscore. One level-up yields two events, the numbered one first, and
    // "de" is upper-cased in the name.
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"ON_CREATE_SESSION_SUCCESS_EVENT", "ON_COUNTRY_CODE__EVENT",
                                        "ON_PLAYER_LEVEL_UP_7_EVENT", "ON_PLAYER_LEVEL_UP_EVENT",
                                        "ON_NOT_ENOUGH_GEMS_EVENT", "ON_COUNTRY_CODE_DE_EVENT",
                                        "ON_IN_APP_PURCHASE_COMPLETE_EVENT", "ON_MAIN_MENU_ENTER_EVENT",
                                        "ON_TIER_SELECTOR_ENTER_EVENT"}));

    // Drops the first run's entries, so the second comparison sees only what is published after
    // unregistering.
    seen.events.clear();
    hook.UnregisterInternal();
    PublishAll();
    ::DelegatesTest::PS::PromoManager::PublishQueuedEvents();
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"ON_MAIN_MENU_ENTER_EVENT", "ON_TIER_SELECTOR_ENTER_EVENT"}))
        << "only the menu calls, which need no subscription, still publish";
}

TEST_F(CorvaEventsDelegateTest, RegistrationPublishesTheProfilesCountry) {
    // Must be set before registering, which reads the code at that moment: "fr" becomes
    // ON_COUNTRY_CODE_FR_EVENT with no profile update published.
    profiles.profile.CountryCode = "fr";
    PromoEngineTest::EventLog seen(Watched);
    hook.RegisterInternal();
    ::DelegatesTest::PS::PromoManager::PublishQueuedEvents();
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"ON_CREATE_SESSION_SUCCESS_EVENT", "ON_COUNTRY_CODE_FR_EVENT"}));
    // Ends the subscriptions while the hook still exists, since it is a fixture member and is
    // destroyed with the test.
    hook.UnregisterInternal();
}

}  // namespace
