#pragma once

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/util/WallClock.h"
#include "promo/engine/ActionDelegate.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "support/EngineFixture.h"
#include "support/FakePromoDelivery.h"
#include "support/PromoCampaignSteps.h"
#include "ui/widgets/ReloadableComponent.h"

namespace PromoSetsTest {

namespace PS = Orvex::PromoSystem;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;

// Promotion seconds of the manual wall clock's start (2024-01-01 00:00 UTC, offset 0).
inline constexpr std::int64_t Start = 1704067200;

// Holds every asset request until the test answers it (AnswerAsset);
// records unloads as "bundle/name"; asks for no layout answers.
using HeldDelivery = CorvaTest::FakePromoDelivery;

// Tags localize to "[tag]"; the base hook's placeholder filling.
struct MarkedTexts final : PS::LocalizationDelegate {
    std::string GetLocalizedString(const std::string& tag) override { return "[" + tag + "]"; }
};

// Operation 0 (price) gives "9.99 " + product, 1 (transaction description)
// "tx " + transaction; the others the base's.
struct PricedProducts final : PS::ProductInfoDelegate {
    std::string GetPrice(const std::string& productId, const std::string&) override {
        return "9.99 " + productId;
    }
    std::string GetTransactionDescription(const std::string&, const std::string& transactionId) override {
        return "tx " + transactionId;
    }
};

// The base actions; IsActionValid as scripted.
struct ScriptedActions final : PS::ActionDelegate {
    bool valid = true;
    bool IsActionValid(const PS::ActionConfig&) override { return valid; }
};

// A promotion component that shows nothing and sends analytics.
struct QuietComponent final : PS::IPromotionComponent {
    PS::DisplayGenerationType DisplayGenerationType() const override {
        return PS::DisplayGenerationType::Manual;
    }
    const std::vector<PS::DisplayType>& DisplayTypes() const override { return types; }
    bool ShowsAutoDisplays() const override { return false; }
    std::int32_t NumberOfDisplays() const override { return -1; }
    bool IsShowingDisplay() const override { return false; }
    bool isActiveAndEnabled() const override { return true; }
    bool ShouldSendAnalyticsEvents() const override { return false; }
    void OnOfferIsReady(PS::Offer&, const std::vector<PS::Offer*>&) override {}
    void OnOfferDeactivated(PS::Offer&) override {}
    void OnRegister(const std::vector<PS::Offer*>&) override {}
    bool OfferMeetsRequirementsToShow(const PS::Offer&) const override { return true; }
    bool ShowOffer(PS::Offer&) override { return true; }
    PS::DisplayType GetMainDisplayType(bool) const override { return types.front(); }
    void CloseDisplay() override {}
    std::vector<PS::DisplayType> types{PS::DisplayType(1)};
};

// A game-side view component with its own setter table, whose reloads the
// test completes (or makes throw as they start).
class ScriptedReload final : public Orvex::UI::ReloadableComponent {
public:
    std::string label;
    int reloads = 0;
    bool throwOnStart = false;
    std::vector<Platform::TaskCompletionSource<bool>> pending;

    void SetLabel(std::string value) { label = std::move(value); }
    Platform::Task<bool> ReloadComponentAsync() override {
        if (throwOnStart) throw std::runtime_error("scripted start failure");
        ++reloads;
        SetIsReady(false);
        pending.emplace_back();
        return pending.back().GetTask();
    }
    // Completes the reload started `index`-th (the newest by default).
    void Complete(bool result, std::optional<std::size_t> index = std::nullopt) {
        SetIsReady(result);
        pending.at(index.value_or(pending.size() - 1)).SetResult(result);
    }
    const Orvex::UI::ReloadableSetters& Setters() const override {
        static const Orvex::UI::ReloadableSetters setters =
            Orvex::UI::ReloadableSetters().Add("SetLabel", &ScriptedReload::SetLabel);
        return setters;
    }
};

// One engine on the manual clock with a promotion engine on a manual wall
// clock, in-memory records and the hooks above.
class SetsTest : public CorvaTest::EngineTest {
protected:
    SetsTest() {
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        PS::PromoDelegates hooks;
        hooks.ActionDelegate = actions;
        hooks.DeliveryDelegate = delivery;
        hooks.LocalizationDelegate = texts;
        hooks.ProductInfoDelegate = products;
        hooks.LayoutDelegate = std::make_shared<PS::LayoutDelegate>();
        hooks.EventsDelegate = std::make_shared<NoEvents>();
        PS::PromoManager::Initialize(std::move(hooks));
    }
    ~SetsTest() override {
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoEventDispatcher::SetEnabledSwitchRefresh({});
        PS::DataAccess::SetContext({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
    }

    // Loads the offers (name, JSON configuration) as one campaign.
    static void Load(const std::vector<std::pair<std::string, std::string>>& offers) {
        std::vector<std::shared_ptr<PS::OfferConfig>> configs;
        for (const auto& [name, json] : offers) {
            auto config = PS::CampaignContent::ReadOfferConfig(json, name);
            EXPECT_NE(config, nullptr) << json;
            if (config) configs.push_back(std::move(config));
        }
        CorvaTest::LoadCampaignNow(configs);
    }
    static PS::Offer& OfferNamed(const std::string& name) { return CorvaTest::OfferNamed(name); }
    // Advances the wall clock and the promotion clock.
    void Advance(std::int64_t seconds) {
        clock.Advance(std::chrono::seconds(seconds));
        PS::PromoManager::UpdateCurrentTimestamp();
    }

    // An active root node, or a child of `parent`.
    static Platform::GameObject* Node(const std::string& name, Platform::GameObject* parent = nullptr) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        if (parent != nullptr) node->SetParent(parent);
        return node;
    }

    // The failure a finished task holds, as text ("" when none).
    template <class T>
    static std::string FailureText(const Platform::Task<T>& task) {
        if (!task.IsFaulted()) return "";
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    struct NoEvents final : PS::EventsDelegate {
        void Register() override {}
        void Unregister() override {}
    };

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    std::shared_ptr<ScriptedActions> actions = std::make_shared<ScriptedActions>();
    std::shared_ptr<HeldDelivery> delivery = [] {
        auto held = std::make_shared<HeldDelivery>();
        held->layoutAnswer = HeldDelivery::Answer::Never;
        held->assetAnswer = HeldDelivery::Answer::Held;
        return held;
    }();
    std::shared_ptr<MarkedTexts> texts = std::make_shared<MarkedTexts>();
    std::shared_ptr<PricedProducts> products = std::make_shared<PricedProducts>();
};

}  // namespace PromoSetsTest
