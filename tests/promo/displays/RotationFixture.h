#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/util/WallClock.h"
#include "promo/engine/AnalyticsDelegate.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/ExitStateMachine.h"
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

// A promotion engine on the manual clocks for the rotating banner and the
// paged table: offers from JSON configurations, layouts answered by the test
// and the analytics events recorded.
namespace RotationTest {

namespace PS = Orvex::PromoSystem;

// Promotion seconds of the manual wall clock's start (2024-01-01 00:00 UTC).
inline constexpr std::int64_t Start = 1704067200;
inline constexpr std::int32_t BannerType = 1;
inline constexpr std::int32_t TableType = 2;

// Layouts are answered at once, or held until CompleteLayouts; each is
// built by the fixture from its name. Offers named in heldBack are not made
// ready when they activate (MakeReady does it later).
using FakeDelivery = CorvaTest::FakePromoDelivery;

struct NamedLayout final : PS::LayoutDelegate {
    NamedLayout() {
        RegisterDisplayType(BannerType, "Banner");
        RegisterDisplayType(TableType, "Table");
    }
};

struct FakeEvents final : PS::EventsDelegate {
    void Register() override {}
    void Unregister() override {}
};

// Each posted event as "name offer_id generation_type[ interaction_type]".
struct RecordingAnalytics final : PS::AnalyticsDelegate {
    std::vector<std::string> events;
    void PostAnalyticsEvent(const PS::AnalyticsEventPair& pair,
                            const Orvex::Core::Json::Map& parameters) override {
        std::string line = pair.First;
        for (const char* key : {"offer_id", "generation_type", "interaction_type"}) {
            const auto* value = parameters.Find(key);
            if (const std::string* text = value != nullptr ? value->TryGet<std::string>() : nullptr) {
                line += " " + *text;
            }
        }
        events.push_back(line);
    }
};

class RotationFixture : public CorvaTest::EngineTest {
protected:
    RotationFixture() {
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        delivery->assetAnswer = FakeDelivery::Answer::Never;
        delivery->layoutFor = [this](const std::string& layoutName) -> std::any {
            return std::make_shared<const Platform::Assets::NodeTemplate>(
                [this, layoutName](Platform::GameObject* parent) { return BuildLayout(parent, layoutName); });
        };
        PS::PromoDelegates hooks;
        hooks.DeliveryDelegate = delivery;
        hooks.LayoutDelegate = layout;
        hooks.EventsDelegate = events;
        hooks.AnalyticsDelegate = analytics;
        PS::PromoManager::Initialize(std::move(hooks));
    }

    void TearDown() override {
        for (Platform::GameObject* made : templates_) Platform::Object::DestroyImmediate(made);
        CorvaTest::EngineTest::TearDown();
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
    }

    // One offer configuration: display of `type` with layout "<name>Layout".
    static std::shared_ptr<PS::OfferConfig> Config(const std::string& name, std::int32_t type,
                                                   std::int32_t priority, const std::string& extra = "") {
        const std::string json = R"({"offerId": ")" + name + R"(", "campaignId": "C", "badgePriority": )" +
                                 std::to_string(priority) +
                                 R"(, "displayConfigs": [{"Type": {"layoutType": )" + std::to_string(type) +
                                 R"(}, "AssetPath": ")" + name + R"(Layout"}])" +
                                 (extra.empty() ? "" : ", " + extra) + "}";
        auto config = PS::CampaignContent::ReadOfferConfig(json, name);
        EXPECT_NE(config, nullptr) << json;
        return config;
    }

    static void Load(const std::vector<std::shared_ptr<PS::OfferConfig>>& configs) {
        CorvaTest::LoadCampaignNow(configs);
    }

    static PS::Offer& OfferNamed(const std::string& name) { return CorvaTest::OfferNamed(name); }
    static void MakeReady(const std::string& name) { PS::PromoSystem::Instance().SetIsReady(true, name); }
    // The offer leaves every component (no longer ready).
    static void Withdraw(const std::string& name) { PS::PromoSystem::Instance().SetIsReady(false, name); }

    // Real time and the promotion clock together, in frames of `frameSeconds`.
    void Pass(double seconds, double frameSeconds = 0.25) {
        for (double passed = 0; passed + 1e-9 < seconds; passed += frameSeconds) {
            clock.Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(frameSeconds)));
            PS::PromoManager::UpdateCurrentTimestamp();
            Frames(1, frameSeconds);
        }
    }

    // A node with a rectangle of `width` x `height` under `parent`.
    static Platform::GameObject* RectNode(const std::string& name, Platform::GameObject* parent = nullptr,
                                          float width = 100, float height = 100) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        if (parent != nullptr) node->SetParent(parent, false);
        node->AddComponent<Platform::RectTransform>()->sizeDelta = {width, height};
        return node;
    }

    // A template object (see Platform::Prefab) with a rectangle of `width`,
    // scaled by `scaleX`; with `button` a Button too.
    Platform::GameObject* Template(const std::string& key, float width, float scaleX = 1,
                                   bool button = false) {
        Platform::GameObject* made = Platform::Prefab::MakeTemplate(key, [=](Platform::GameObject* parent) {
            Platform::GameObject* root = Platform::Prefab::CreateChild(*parent, key);
            root->AddComponent<Platform::RectTransform>()->sizeDelta = {width, 10};
            root->SetLocalScale({scaleX, 1, 1});
            if (button) root->AddComponent<Platform::Button>();
            return root;
        });
        templates_.push_back(made);
        return made;
    }

    // Layout roots: a rectangle, and unless withoutAnimator names the layout
    // an animator that enters "Shown" on "EntranceTrigger", "Exit" on
    // "ExitTrigger", and leaves "Exit" after exitSeconds (setting "ExitEnded").
    Platform::GameObject* BuildLayout(Platform::GameObject* parent, const std::string& layoutName) {
        Platform::GameObject* root = Platform::Prefab::CreateChild(*parent, layoutName);
        root->AddComponent<Platform::RectTransform>()->sizeDelta = {40, 20};
        if (withoutAnimator.count(layoutName) != 0) return root;
        auto* animator = root->AddComponent<Platform::Animator>();
        animator->AddState("Idle");
        animator->AddState("Shown");
        animator->AddState("Exit", {std::make_shared<PS::ExitStateMachine>()});
        animator->AddState("Gone");
        animator->AddTransition("Idle", "Shown", "EntranceTrigger");
        animator->AddTransition("Shown", "Exit", "ExitTrigger");
        animator->AddTransition("Exit", "Gone", "", exitSeconds);
        animator->Play("Idle");
        return root;
    }

    // The impressions posted so far, as "offer generation".
    [[nodiscard]] std::vector<std::string> Impressions(const std::string& displayName) const {
        std::vector<std::string> result;
        std::string prefix = "promo_" + displayName + "_impression ";
        for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& line : analytics->events) {
            if (line.rfind(prefix, 0) == 0) result.push_back(line.substr(prefix.size()));
        }
        return result;
    }

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    std::shared_ptr<FakeDelivery> delivery = std::make_shared<FakeDelivery>();
    std::shared_ptr<NamedLayout> layout = std::make_shared<NamedLayout>();
    std::shared_ptr<FakeEvents> events = std::make_shared<FakeEvents>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::set<std::string> withoutAnimator;
    float exitSeconds = 0.5f;

private:
    std::vector<Platform::GameObject*> templates_;
};

}  // namespace RotationTest
