/*
 * Checks which popup the rating service opens, and in which order it calls its subclass, against a
 * fake store client. GameRatePopup writes a word to its journal for each step, and the tests
 * compare the whole journal, so a missing, extra or misplaced call fails. The store answers over
 * later frames: what the service does at once is checked straight after ShowRatePopup, and the
 * outcome after Frames. The client factory is static, so a test that needs the store installs it
 * before making its service.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/store/FakeStoreReview.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "ui/widgets/RatePopupService.h"

using Orvex::UI::RatePopupOrder;

namespace {

// Notes every step of the flow the base asks of its subclass.
class GameRatePopup final : public Orvex::UI::RatePopupService<GameRatePopup> {
public:
    // These settings are returned by the overrides below at the moment the service asks, so a test
    // may change them after the service is made.
    RatePopupOrder order = RatePopupOrder::None;
    bool preReview = false;
    bool conditions = true;
    std::function<void()> proceed;  // the pre-review popup's way on
    std::vector<std::string> journal;

    [[nodiscard]] bool PreReviewPopupEnabled() const override { return preReview; }
    [[nodiscard]] RatePopupOrder ImplementationOrder() const override { return order; }
    [[nodiscard]] bool ConditionsMet() override { return conditions; }
    void OpenCustomPopup() override { journal.push_back("custom"); }
    void RegisterRatePopupShown() override { journal.push_back("shown"); }
    void RegisterUserRated() override { journal.push_back("rated"); }
    void RegisterTriggeredRatePopup() override { journal.push_back("triggered"); }
    void OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback) override {
        journal.push_back("pre-review");
        // Kept rather than called, so the flow stands still until the test plays the player's
        // part.
        proceed = std::move(proceedToRatePopupCallback);
    }
};

class RatePopupServiceTest : public CorvaTest::CoreTest {
protected:
    // Without initialization the service has no native popup ready. OnlyNative then logs an error,
    // while NativeFirstCustomNext goes straight to the custom popup.
    GameRatePopup* MakeService(RatePopupOrder order, bool initialize) {
        auto* service = Platform::GameObject::Create("RatePopup")->AddComponent<GameRatePopup>();
        service->order = order;
        if (initialize) service->Initialize();
        return service;
    }
    void UseFakeStore() {
        // The capture copies the current pointer, so replacing the store member later does not
        // reach the factory; this has to be called again after that.
        Platform::StoreReview::SetClientFactory([store = store] { return store; });
    }

    std::shared_ptr<Platform::FakeStoreReviewClient> store =
        std::make_shared<Platform::FakeStoreReviewClient>();
};

using RateJournal = std::vector<std::string>;

}  // namespace

// Runs each popup order against a store outcome. "shown" is noted without waiting for the store,
// so a custom popup opened as a fallback comes after it, whereas one chosen at once comes before
// it.
TEST_F(RatePopupServiceTest, OrderTable) {
    enum class Store { Succeeds, RequestFails, LaunchFails, Missing };
    struct Case {
        const char* name;
        RatePopupOrder order;
        bool initialized;
        Store store;
        RateJournal atOnce;      // right after ShowRatePopup
        RateJournal afterwards;  // once the store has answered
        // Counts attempts, not successes: a launch that fails still gives 1, but a failed request
        // gives 0 because no launch follows it.
        int launches;
    };
    const Case cases[] = {
        {"None",
         RatePopupOrder::None,
         true,
         Store::Succeeds,
         {"triggered", "shown"},
         {"triggered", "shown"},
         0},
        {"OnlyNative",
         RatePopupOrder::OnlyNative,
         true,
         Store::Succeeds,
         {"triggered", "shown"},
         {"triggered", "shown"},
         1},
        {"OnlyNative, request fails",
         RatePopupOrder::OnlyNative,
         true,
         Store::RequestFails,
         {"triggered", "shown"},
         {"triggered", "shown"},
         0},
        {"NativeFirstCustomNext",
         RatePopupOrder::NativeFirstCustomNext,
         true,
         Store::Succeeds,
         {"triggered", "shown"},
         {"triggered", "shown"},
         1},
        {"NativeFirstCustomNext, request fails",
         RatePopupOrder::NativeFirstCustomNext,
         true,
         Store::RequestFails,
         {"triggered", "shown"},
         {"triggered", "shown", "custom"},
         0},
        {"NativeFirstCustomNext, launch fails",
         RatePopupOrder::NativeFirstCustomNext,
         true,
         Store::LaunchFails,
         {"triggered", "shown"},
         {"triggered", "shown", "custom"},
         1},
        {"NativeFirstCustomNext, no store on the device",
         RatePopupOrder::NativeFirstCustomNext,
         true,
         Store::Missing,
         {"triggered", "shown"},
         {"triggered", "shown", "custom"},
         0},
        {"NativeFirstCustomNext, not initialized",
         RatePopupOrder::NativeFirstCustomNext,
         false,
         Store::Succeeds,
         {"triggered", "custom", "shown"},
         {"triggered", "custom", "shown"},
         0},
        {"OnlyCustom",
         RatePopupOrder::OnlyCustom,
         true,
         Store::Succeeds,
         {"triggered", "custom", "shown"},
         {"triggered", "custom", "shown"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each row starts the counts at zero and drops the failures set by the
        // row before.
        store = std::make_shared<Platform::FakeStoreReviewClient>();
        if (c.store == Store::Missing) {
            // No factory means no client. The new fake above is then never reached, and its launch
            // count stays 0 as the row expects.
            Platform::StoreReview::SetClientFactory(nullptr);
        } else {
            UseFakeStore();
        }
        if (c.store == Store::RequestFails) store->FailRequests("Play Store not found");
        if (c.store == Store::LaunchFails) store->FailLaunches("Review flow failed");
        // Made only after the factory and failures are set, so that Initialize already meets the
        // row's store.
        GameRatePopup* service = MakeService(c.order, c.initialized);
        ASSERT_TRUE(service->CanShowRatePopup());

        service->ShowRatePopup();
        EXPECT_EQ(service->journal, c.atOnce);
        // Gives the request, the launch and any fallback time to finish before the final journal
        // is compared.
        Frames(3);
        EXPECT_EQ(service->journal, c.afterwards);
        EXPECT_EQ(store->LaunchCount(), c.launches);
        // Takes the service out of the scene before the next row makes another.
        Platform::Object::Destroy(service->GetGameObject());
        Frames(1);
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u) << "the service logs nothing of the store's failures";
}

TEST_F(RatePopupServiceTest, OnlyNativeWithoutTheNativePopupLogsAndOpensNothing) {
    UseFakeStore();
    // The store works, but the service is not initialized, so nothing may be requested from it.
    GameRatePopup* service = MakeService(RatePopupOrder::OnlyNative, false);
    service->ShowRatePopup();
    Frames(3);
    // "shown" is absent: a prompt that opened nothing is not registered as shown.
    EXPECT_EQ(service->journal, (RateJournal{"triggered"}));
    EXPECT_EQ(store->RequestCount(), 0);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              (std::vector<std::string>{GameRatePopup::NoNativePopupMessage}));
}

TEST_F(RatePopupServiceTest, PreReviewPopupComesFirst) {
    UseFakeStore();
    GameRatePopup* service = MakeService(RatePopupOrder::OnlyCustom, true);
    service->preReview = true;
    service->ShowRatePopup();
    Frames(5);
    EXPECT_EQ(service->journal, (RateJournal{"triggered", "pre-review"}))
        << "nothing opens until the player goes on";

    // The rest of the flow runs inside this call, so the journal can be compared without a frame
    // in between.
    service->proceed();
    EXPECT_EQ(service->journal, (RateJournal{"triggered", "pre-review", "custom", "shown"}));

    // A proceed callback that outlives its service does nothing.
    service->journal.clear();
    service->ShowRatePopup();
    // The member is destroyed with the service, so a copy is needed to call it afterwards.
    auto proceed = service->proceed;
    Platform::Object::Destroy(service->GetGameObject());
    Frames(1);
    // The journal is gone too, so the check is simply that the call returns without touching the
    // destroyed service.
    proceed();
}

TEST_F(RatePopupServiceTest, AnOrderOutsideTheEnumerationFailsAfterTheTrigger) {
    // The cast yields a value that names no enumerator, which a configured order could also hold.
    GameRatePopup* service = MakeService(static_cast<RatePopupOrder>(7), true);
    try {
        service->ShowRatePopup();
        FAIL() << "no failure";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(
            error.what(),
            "Specified argument was out of the range of valid values. (Parameter 'ImplementationOrder')");
    }
    // The trigger is noted before the order is examined, so it stays in the journal although the
    // call throws.
    EXPECT_EQ(service->journal, (RateJournal{"triggered"}));
}

TEST_F(RatePopupServiceTest, ASecondPromptReplacesTheRunningReview) {
    UseFakeStore();
    store->FailRequests("Play Store not found");
    // Held requests wait for ReleaseHeld, which keeps the first review pending while the second
    // prompt starts.
    store->Hold(true);
    GameRatePopup* service = MakeService(RatePopupOrder::NativeFirstCustomNext, true);
    service->ShowRatePopup();
    // Lets the first request reach the store, so that the second prompt interrupts a running
    // review.
    Frames(1);
    service->ShowRatePopup();
    store->ReleaseHeld();
    Frames(3);
    // Both requests reached the store and were set to fail, yet only one "custom" follows the two
    // "triggered", "shown" pairs: the second review's fallback.
    EXPECT_EQ(store->RequestCount(), 2);
    EXPECT_EQ(service->journal, (RateJournal{"triggered", "shown", "triggered", "shown", "custom"}))
        << "the stopped review never reports";

    // The kept client serves the next review too; a review that launches opens no custom popup.
    store->FailRequests(std::nullopt);
    store->Hold(false);
    service->journal.clear();
    service->ShowRatePopup();
    Frames(3);
    EXPECT_EQ(service->journal, (RateJournal{"triggered", "shown"}));
    // The count covers the whole test. The two earlier requests failed before a launch, so the 1
    // belongs to this review.
    EXPECT_EQ(store->LaunchCount(), 1);
}

TEST_F(RatePopupServiceTest, InstanceIsTheActiveServiceOfTheLoadedScenes) {
    EXPECT_EQ(GameRatePopup::Instance(), nullptr);
    GameRatePopup* service = MakeService(RatePopupOrder::None, false);
    EXPECT_EQ(GameRatePopup::Instance(), service);
    Platform::Object::Destroy(service->GetGameObject());
    // The destroyed service is gone from the lookup once a frame has passed.
    Frames(1);
    EXPECT_EQ(GameRatePopup::Instance(), nullptr);
    GameRatePopup* next = MakeService(RatePopupOrder::None, false);
    // Finding the new service shows that the earlier result, including null, is not held on to.
    EXPECT_EQ(GameRatePopup::Instance(), next);
}
