/*
 * Provides the shared fixture and the fakes through which the engine tests drive the promotion
 * system. The constructor installs a manual clock, a recording browser and in-memory storage in
 * process-wide slots; Initialize then hands over the delivery, layout and events hooks, and Load
 * brings in campaigns. Tests move time with Advance and read the outcome from counters and lists
 * in the fakes. Because the engine state is global, the destructor has to undo each installation
 * before the next test starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Browser.h"
#include "platform/util/WallClock.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "support/FakePromoDelivery.h"
#include "support/LogCapture.h"
#include "support/PromoCampaignSteps.h"

namespace PromoEngineTest {

namespace PS = Orvex::PromoSystem;

// Promotion seconds of the manual wall clock's start (2024-01-01 00:00 UTC, offset 0).
inline constexpr std::int64_t Start = 1704067200;

// The using-declarations make the inherited senders public here, so a test can raise game events
// on the same object it handed to the engine.
struct FakeEvents final : PS::EventsDelegate {
    int registered = 0;
    int unregistered = 0;
    using PS::EventsDelegate::SendLevelUpEvent;
    using PS::EventsDelegate::SendMenuStateEnterEvent;
    void Register() override { ++registered; }
    void Unregister() override { ++unregistered; }
};

// Answers each asset load at once with nextAsset; layout loads go unanswered.
struct FakeDelivery : CorvaTest::FakePromoDelivery {
    FakeDelivery() { layoutAnswer = Answer::Never; }
};

// Only types 1 and 2 get names, which is what lets tests address them as "Popup" and "Badge".
struct NamedLayout final : PS::LayoutDelegate {
    NamedLayout() {
        RegisterDisplayType(1, "Popup");
        RegisterDisplayType(2, "Badge");
    }
};

// Records what the promotion system tells it.
struct FakeComponent final : PS::IPromotionComponent {
    explicit FakeComponent(std::vector<PS::DisplayType> types, std::int32_t slots = -1,
                           PS::PromotionComponentKind kind = PS::PromotionComponentKind::Other)
        : types_(std::move(types)), slots_(slots), kind_(kind) {}

    PS::DisplayGenerationType DisplayGenerationType() const override {
        return PS::DisplayGenerationType::Manual;
    }
    const std::vector<PS::DisplayType>& DisplayTypes() const override { return types_; }
    bool ShowsAutoDisplays() const override { return true; }
    std::int32_t NumberOfDisplays() const override { return slots_; }
    bool IsShowingDisplay() const override { return showing; }
    bool isActiveAndEnabled() const override { return true; }
    bool ShouldSendAnalyticsEvents() const override { return true; }
    void OnOfferIsReady(PS::Offer&, const std::vector<PS::Offer*>&) override { ++readyCalls; }
    void OnOfferDeactivated(PS::Offer&) override { ++deactivatedCalls; }
    // Keeps the pointers of the latest registration only; they are valid no longer than the
    // engine's offers.
    void OnRegister(const std::vector<PS::Offer*>& offers) override {
        ++registerCalls;
        registered = offers;
    }
    bool OfferMeetsRequirementsToShow(const PS::Offer&) const override { return true; }
    bool ShowOffer(PS::Offer&) override {
        ++showCalls;
        return true;
    }
    // Needs at least one display type, since front() on an empty vector is undefined.
    PS::DisplayType GetMainDisplayType(bool) const override { return types_.front(); }
    void CloseDisplay() override { ++closeCalls; }
    PS::PromotionComponentKind Kind() const override { return kind_; }

    std::vector<PS::Offer*> registered;
    int registerCalls = 0, readyCalls = 0, deactivatedCalls = 0, showCalls = 0, closeCalls = 0;
    // Set by the test; ShowOffer and CloseDisplay only count and leave it unchanged.
    bool showing = false;

private:
    std::vector<PS::DisplayType> types_;
    std::int32_t slots_;
    PS::PromotionComponentKind kind_;
};

// Records the events published on the promotion bus under the given names.
struct EventLog {
    explicit EventLog(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            PS::PromoEventDispatcher::Instance().AddSubscriber(
                name, [this](const std::string& event, const std::any&) { events.push_back(event); }, this);
        }
    }
    // One call drops the subscriptions made under this address. Without it the bus would keep
    // callbacks that write into a dead object.
    ~EventLog() { PS::PromoEventDispatcher::Instance().RemoveSubscriber(this); }
    // The callbacks hold this object's address, so a copy would never receive an event.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    std::vector<std::string> events;
};

// A clean engine on a manual wall clock with in-memory records.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Platform::WallClock::SetCurrent(&clock);
        Platform::Browser::SetCurrent(&browser);
        PS::PromoSystem::Instance().SetStorage(&storage);
    }
    ~EngineTest() override {
        // Cleanup runs first, while the clock, browser and storage are still installed. The
        // pointers to them are cleared afterwards, before the members they point to are destroyed.
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoEventDispatcher::SetEnabledSwitchRefresh({});
        PS::DataAccess::SetContext({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::Browser::SetCurrent(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
    }

    // Called by the test rather than the constructor, so that stored values such as the timestamp
    // can be set beforehand. A null action hook is allowed: the engine then uses its base
    // instance.
    void Initialize(std::shared_ptr<PS::ActionDelegate> actions = nullptr) {
        PS::PromoDelegates hooks;
        hooks.ActionDelegate = std::move(actions);
        hooks.DeliveryDelegate = delivery;
        hooks.LayoutDelegate = layout;
        hooks.EventsDelegate = events;
        PS::PromoManager::Initialize(std::move(hooks));
    }

    // Advances the wall clock and the promotion clock.
    void Advance(std::int64_t seconds) {
        // The device clock has to move first, because the promotion clock is updated from it.
        clock.Advance(std::chrono::seconds(seconds));
        PS::PromoManager::UpdateCurrentTimestamp();
    }

    static std::shared_ptr<PS::OfferConfig> Config(const std::string& name, const std::string& json = "{}") {
        auto config = PS::CampaignContent::ReadOfferConfig(json, name);
        // This check does not stop the test, so after unreadable JSON the caller still receives a
        // null config.
        EXPECT_NE(config, nullptr) << json;
        return config;
    }

    // Loads the configs as one campaign, then releases the start-up queue.
    static void Load(std::vector<std::shared_ptr<PS::OfferConfig>> configs) {
        CorvaTest::LoadCampaignNow(configs);
    }

    static PS::Offer& OfferNamed(const std::string& name) { return CorvaTest::OfferNamed(name); }

    Platform::ManualWallClock clock;
    Platform::RecordingBrowser browser;
    // Outlives Cleanup within a test, so a second Initialize finds what the first run saved.
    PS::MemoryPromoStorage storage;
    // Hooks are shared with the engine, and the fixture's own reference lets tests inspect them
    // after a cleanup.
    std::shared_ptr<FakeDelivery> delivery = std::make_shared<FakeDelivery>();
    std::shared_ptr<NamedLayout> layout = std::make_shared<NamedLayout>();
    std::shared_ptr<FakeEvents> events = std::make_shared<FakeEvents>();
    CorvaTest::LogCapture log;
};

}  // namespace PromoEngineTest
