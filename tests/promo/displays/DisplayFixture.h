/*
 * Sets up the promotion engine with a fake delivery and recorders in place of its hooks, and tears
 * it down after each test. Config writes an offer as JSON and has the engine's own reader parse
 * it; Load registers a layout for each offer under the name the JSON refers to and then loads the
 * campaign. Components under test are built on inactive nodes from Node and started by activation.
 * Pass then moves the wall clock, the promotion timestamp and the frames on together, and the
 * tests read what the hooks recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/util/WallClock.h"
#include "promo/displays/ActionComponent.h"
#include "promo/displays/IOfferDependent.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/displays/PromotionComponent.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "support/EngineFixture.h"
#include "support/FakePromoDelivery.h"
#include "support/PromoCampaignSteps.h"

// Test support for the promotion display components: the promotion engine on
// in-memory records and a manual wall clock, inside an engine on the manual
// frame clock, with recording hooks and layouts built in code.
namespace PromoDisplayTest {

namespace PS = Orvex::PromoSystem;

// Config writes these numbers as layoutType and uses 1 by default. They must agree with the
// numbers RecordingLayout registers.
inline constexpr PS::DisplayType Popup{1};
inline constexpr PS::DisplayType Badge{2};
inline constexpr PS::DisplayType Unnamed{3};

// Hands out the layouts of the names it knows, at once or when told.
using LayoutDelivery = CorvaTest::FakePromoDelivery;

// Popup (1) and Badge (2) have names; 3 has none. Records what it is told.
struct RecordingLayout final : PS::LayoutDelegate {
    RecordingLayout() {
        RegisterDisplayType(1, "Popup");
        RegisterDisplayType(2, "Badge");
    }
    // Keeps the address only, for comparing which component called and in what order; the recorder
    // owns nothing.
    void ComponentWillShowDisplay(PS::IPromotionComponent& component) override {
        willShow.push_back(&component);
    }
    void ComponentClosedDisplay(PS::IPromotionComponent& component) override { closed.push_back(&component); }
    // Counts the call and still runs the base version, so refreshing works as it does without the
    // recorder.
    void RefreshPromotionComponents() override {
        ++refreshes;
        PS::LayoutDelegate::RefreshPromotionComponents();
    }
    std::vector<PS::IPromotionComponent*> willShow, closed;
    int refreshes = 0;
};

// The two lists grow together: entry i of names and entry i of maps belong to the same event. Of
// the pair only First is kept.
struct RecordingAnalytics final : PS::AnalyticsDelegate {
    void PostAnalyticsEvent(const PS::AnalyticsEventPair& pair,
                            const Orvex::Core::Json::Map& parameters) override {
        names.push_back(pair.First);
        maps.push_back(parameters);
    }
    std::vector<std::string> names;
    std::vector<Orvex::Core::Json::Map> maps;
};

// The binder at a layout's root, as components see it.
class FakePromoSet final : public Platform::Component, public PS::IPromoSetComponent {
public:
    // Awaits nothing and leaves the offer unchanged; its whole effect is one record. The record
    // points at the offer, so read it while the campaign is still loaded.
    Platform::Task<void> ProcessPromoSet(PS::Offer& offer, PS::DisplayType type, bool check) override {
        fills.push_back({&offer, type, check});
        co_return;
    }
    [[nodiscard]] bool SetIsReady() const override { return ready; }
    struct Fill {
        PS::Offer* offer;
        PS::DisplayType type;
        bool check;
    };
    std::vector<Fill> fills;
    // What SetIsReady answers. A test can change it at any time, and AddLayout sets it from
    // setReady.
    bool ready = true;
};

class FakeAction final : public Platform::Component, public PS::IActionComponent {
public:
    void SetPromotionComponent(PS::IPromotionComponent* value) override { component = value; }
    PS::IPromotionComponent* component = nullptr;
};

class FakeOfferDependent final : public Platform::Component, public PS::IOfferDependent {
public:
    // Stores the value before answering, so a null offer clears the earlier one and returns false.
    bool SetOffer(PS::Offer* value) override {
        offer = value;
        return value != nullptr;
    }
    PS::Offer* offer = nullptr;
};

// What a test layout holds besides its rectangle.
struct LayoutParts {
    bool set = false;
    // Has an effect only together with set, because otherwise the root gets no FakePromoSet.
    bool setReady = true;
    bool action = false;
    // A real action button (a button with the promotion's action component).
    bool actionButton = false;
    // An IOfferDependent on an inactive child.
    bool inactiveDependent = false;
    Platform::Vector2 size{300, 200};
};

class DisplayTest : public CorvaTest::EngineTest {
protected:
    // The members declared further down are already built when this body runs, so their addresses
    // and shared pointers can be handed out here. The clock and storage are in place before
    // Initialize starts the engine.
    DisplayTest() {
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        PS::PromoDelegates hooks;
        // The engine shares these objects with the fixture, so tests can go on reading the
        // recorders while the engine uses them.
        hooks.DeliveryDelegate = delivery;
        hooks.LayoutDelegate = layout;
        hooks.AnalyticsDelegate = analytics;
        hooks.EventsDelegate = std::make_shared<NoEvents>();
        PS::PromoManager::Initialize(std::move(hooks));
    }

    void TearDown() override {
        // The nodes go first, while the hooks, storage and clock are still in place for components
        // that shut down. A node the test has already destroyed gives null and is skipped.
        for (auto& node : nodes) {
            if (Platform::GameObject* live = node.Get()) Platform::Object::DestroyImmediate(live);
        }
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        // The engine and the wall clock hold plain pointers to members of this fixture, so both
        // are cleared before those members die.
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        CorvaTest::EngineTest::TearDown();
    }

    // A node for a component under test (inactive until Activate).
    Platform::GameObject* Node(const std::string& name) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        // Components added to an inactive node wait, so a test can fill in their fields first.
        node->SetActive(false);
        nodes.emplace_back(node);
        return node;
    }

    // Registers the layout `name` with the delivery hook.
    void AddLayout(const std::string& name, LayoutParts parts = {}) {
        // The function captures parts and name by value because it runs later, once for each
        // instance made from the template.
        auto layoutTemplate =
            std::make_shared<Platform::Assets::NodeTemplate>([parts, name](Platform::GameObject* parent) {
                Platform::GameObject* root = Platform::GameObject::Create(name);
                root->SetParent(parent);
                auto* rect = root->AddComponent<Platform::RectTransform>();
                rect->sizeDelta = parts.size;
                // A place off the origin makes it visible whether a component moves the layout.
                root->SetLocalPosition({5, 6, 0});
                if (parts.set) root->AddComponent<FakePromoSet>()->ready = parts.setReady;
                if (parts.action) Platform::Prefab::CreateChild(*root, "Button")->AddComponent<FakeAction>();
                if (parts.actionButton) {
                    Platform::GameObject* buy = Platform::Prefab::CreateChild(*root, "Buy");
                    buy->AddComponent<Platform::Button>();
                    buy->AddComponent<PS::ActionComponent>()->actionId = "buy";
                }
                if (parts.inactiveDependent) {
                    Platform::GameObject* hidden = Platform::Prefab::CreateChild(*root, "Hidden");
                    hidden->AddComponent<FakeOfferDependent>();
                    hidden->AddComponent<FakePromoSet>();
                    // Switched off after its components are added, so a search that skips inactive
                    // children will not find them.
                    hidden->SetActive(false);
                }
                return root;
            });
        layoutTemplate->SetName(name);
        // A second layout under the same name replaces the first.
        delivery->layouts[name] = layoutTemplate;
    }

    // An offer configuration: name, offer type (0 none, 150 triggered),
    // priority, automatic flag, display types with their layouts, extra fields.
    static std::shared_ptr<PS::OfferConfig> Config(const std::string& name, int offerType, int priority,
                                                   bool isAuto, const std::vector<int>& types = {1},
                                                   const std::string& displayExtra = "",
                                                   const std::string& extra = "") {
        // Each type becomes one display entry, and all entries share one asset: name A with types
        // {1, 2} gives two entries with AssetPath "L_A". The extra texts are pasted in as they
        // are, so each must begin with its own comma.
        std::string displays;
        for (int type : types) {
            if (!displays.empty()) displays += ",";
            displays += R"({"Type": {"layoutType": )" + std::to_string(type) + R"(}, "AssetPath": "L_)" +
                        name + "\"" + displayExtra + "}";
        }
        const std::string json = R"({"offerType": )" + std::to_string(offerType) + R"(, "badgePriority": )" +
                                 std::to_string(priority) + R"(, "isAuto": )" + (isAuto ? "true" : "false") +
                                 R"(, "displayConfigs": [)" + displays + "]" + extra + "}";
        auto config = PS::CampaignContent::ReadOfferConfig(json, name);
        // A failed read marks the test as failed and prints the JSON, but the null is still
        // returned; Load needs configs that are not null.
        EXPECT_NE(config, nullptr) << json;
        return config;
    }

    // Loads the configs as one campaign and adds each offer's layout.
    void Load(const std::vector<std::shared_ptr<PS::OfferConfig>>& configs, LayoutParts parts = {}) {
        // The prefix must match the AssetPath written by Config. The layouts are registered before
        // the campaign loads, so a component that reacts to the load finds them.
        for (const auto& config : configs) AddLayout("L_" + config->offerName, parts);
        CorvaTest::LoadCampaignNow(configs);
    }

    static PS::Offer& OfferNamed(const std::string& name) { return CorvaTest::OfferNamed(name); }
    static std::vector<std::string> Names(const std::vector<PS::Offer*>& offers) {
        std::vector<std::string> names;
        for (const PS::Offer* offer : offers) names.push_back(offer != nullptr ? offer->OfferName() : "null");
        return names;
    }
    // No list and an empty list both give an empty result; a test that cares about the difference
    // must ask GetDisplaysToShow itself.
    static std::vector<std::string> DisplayOffers(const PS::PromotionComponent& component) {
        std::vector<std::string> ids;
        if (component.GetDisplaysToShow()) {
            for (const PS::PromotionDisplay& display : *component.GetDisplaysToShow())
                ids.push_back(display.OfferId);
        }
        return ids;
    }
    static std::string Current(const PS::PromotionComponent& component) {
        return component.GetCurrentOffer() != nullptr ? component.GetCurrentOffer()->OfferName() : "none";
    }

    // Real time and the promotion clock advance together, in frames of `step` seconds.
    void Pass(double seconds, double step = 0.5) {
        // Runs whole frames, so the time is rounded up: Pass(1.2) takes three steps of 0.5 and
        // moves 1.5 s. The small slack absorbs rounding: ten steps of 0.1 add up to slightly less
        // than 1, which would otherwise cost an eleventh frame.
        for (double passed = 0; passed + 1e-9 < seconds; passed += step) {
            // The cast drops parts of a millisecond, so steps should be whole milliseconds to keep
            // the wall clock level with the frame clock.
            clock.Advance(std::chrono::milliseconds(static_cast<std::int64_t>(step * 1000)));
            // Comes between the clock and the frame, so components updated in this frame already
            // see the new time.
            PS::PromoManager::UpdateCurrentTimestamp();
            Frames(1, step);
        }
    }
    static std::int64_t Now() { return PS::PromoManager::CurrentTimestamp(); }

    struct NoEvents final : PS::EventsDelegate {
        void Register() override {}
        void Unregister() override {}
    };

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    std::shared_ptr<LayoutDelivery> delivery = std::make_shared<LayoutDelivery>();
    std::shared_ptr<RecordingLayout> layout = std::make_shared<RecordingLayout>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Handles rather than pointers, so TearDown can tell which nodes are still alive.
    std::vector<Platform::Handle<Platform::GameObject>> nodes;
};

}  // namespace PromoDisplayTest
