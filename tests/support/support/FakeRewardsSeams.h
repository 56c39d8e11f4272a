#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "match/results/RewardsWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/util/Exceptions.h"
#include "wallet/IBaseEntity.h"

// Scriptable fakes of the card-pack seams and of the rewards window's
// animation controller and registry entry. Each fake that stands for an
// installed service installs itself while it lives. Main thread.
namespace CorvaTest {

// The reward-card provider by its contract: no card for "token", "gacha" and
// "gacha_card" products, for a change of 0 or for a "gem" change equal to
// minus the gem cost; amount = gem cost (gems only) + delta, prefix "+" for
// "coin" and "gem", "x" otherwise; the coin card first, the gem card second,
// the rest in input order. A change without a product throws
// NullReferenceException, as reading its type does. Records each call;
// throws `failure` on cue.
class FakeRewardCardProvider final : public Orvex::Gacha::IRewardCardProvider {
public:
    FakeRewardCardProvider() { Orvex::Gacha::RewardCardProvider::Install(this); }
    ~FakeRewardCardProvider() override { Orvex::Gacha::RewardCardProvider::Install(nullptr); }
    FakeRewardCardProvider(const FakeRewardCardProvider&) = delete;
    FakeRewardCardProvider& operator=(const FakeRewardCardProvider&) = delete;

    struct Call {
        std::size_t changeCount = 0;
        std::int64_t gemCost = 0;
    };

    [[nodiscard]] std::vector<Orvex::Gacha::RewardCardData> GetRewardCardsFromProductsEarned(
        const Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValueChange>& changes,
        std::int64_t gemCost) override {
        calls.push_back({changes.size(), gemCost});
        if (failure) std::rethrow_exception(failure);
        std::vector<Orvex::Gacha::RewardCardData> coins;
        std::vector<Orvex::Gacha::RewardCardData> gems;
        std::vector<Orvex::Gacha::RewardCardData> others;
        for (const auto& change : changes) {
            if (change == nullptr || change->Product() == nullptr) throw Platform::NullReferenceException();
            const std::string type = change->Product()->Type().value_or("");
            const std::string& name = change->Product()->Name();
            if (type == "token" || type == "gacha" || type == "gacha_card") continue;
            const std::int64_t delta = change->DeltaValue();
            if (delta == 0) continue;
            const bool isCoin = name == "coin";
            const bool isGem = name == "gem";
            if (isGem && delta == -gemCost) continue;
            Orvex::Gacha::RewardCardData card;
            card.ProductName = name;
            card.LocalizedProductType = type;
            card.Amount = static_cast<std::int32_t>((isGem ? gemCost : 0) + delta);
            card.AmountPrefix = isCoin || isGem ? "+" : "x";
            (isCoin ? coins : isGem ? gems : others).push_back(std::move(card));
        }
        std::vector<Orvex::Gacha::RewardCardData> cards = std::move(coins);
        cards.insert(cards.end(), gems.begin(), gems.end());
        cards.insert(cards.end(), others.begin(), others.end());
        return cards;
    }

    std::vector<Call> calls;
    std::exception_ptr failure;
};

// A pack catalogue of the packs a test adds. Records every lookup.
class FakeGachaPacks final : public Corvalis::Match::IGachaPackCatalogue {
public:
    FakeGachaPacks() { Corvalis::Match::GachaPackCatalogue::Install(this); }
    ~FakeGachaPacks() override { Corvalis::Match::GachaPackCatalogue::Install(nullptr); }
    FakeGachaPacks(const FakeGachaPacks&) = delete;
    FakeGachaPacks& operator=(const FakeGachaPacks&) = delete;

    // A pack with the looks of its visual set (nothing: a pack without one).
    void Add(const std::string& id, std::optional<Corvalis::Match::GachaPackLooks> looks) {
        packs[id] = std::move(looks);
    }
    [[nodiscard]] bool HasGachaPack(const std::string& id) override {
        lookups.push_back(id);
        return packs.contains(id);
    }
    [[nodiscard]] std::optional<Corvalis::Match::GachaPackLooks> GetGachaPackLooks(
        const std::string& id) override {
        lookups.push_back(id);
        auto it = packs.find(id);
        return it != packs.end() ? it->second : std::nullopt;
    }

    std::map<std::string, std::optional<Corvalis::Match::GachaPackLooks>> packs;
    std::vector<std::string> lookups;
};

// The card-pack service: records every request in `log` ("open:<ids>",
// "merged:<ids>", "model:<reference>", ids joined by ","), gives the scripted
// cards of each pack id (merged in the ids' order), and fails a request that
// names a pack in `failingPacks` with std::runtime_error("pack <id> failed").
// Models are built under the parent by the builder registered for their
// reference; an unknown reference fails with std::runtime_error("no model
// <reference>").
class FakeCorvaGachaService final : public Orvex::Gacha::ICorvaGachaService {
public:
    using ModelBuilder = std::function<void(Platform::GameObject& root)>;

    Platform::Task<void> OpenMultipleProductGachaPacks(std::vector<std::string> packIds) override {
        log.push_back("open:" + Join(packIds));
        openedPacks.push_back(packIds);
        for (const std::string& id : packIds) {
            if (Fails(id)) return Platform::Task<void>::FromException(Failure(id));
        }
        return Platform::Task<void>::CompletedTask();
    }

    Platform::Task<std::vector<Orvex::Gacha::RewardCardData>> GetMergedCardDataFromGachaPacksAsync(
        std::vector<std::string> packIds) override {
        log.push_back("merged:" + Join(packIds));
        mergedPacks.push_back(packIds);
        std::vector<Orvex::Gacha::RewardCardData> merged;
        for (const std::string& id : packIds) {
            if (Fails(id)) {
                return Platform::Task<std::vector<Orvex::Gacha::RewardCardData>>::FromException(Failure(id));
            }
            auto it = packCards.find(id);
            if (it != packCards.end()) merged.insert(merged.end(), it->second.begin(), it->second.end());
        }
        return Platform::Task<std::vector<Orvex::Gacha::RewardCardData>>::FromResult(std::move(merged));
    }

    Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackTemplate(
        std::string reference, Platform::GameObject* parent) override {
        log.push_back("model:" + reference);
        auto it = modelBuilders.find(reference);
        if (it == modelBuilders.end()) {
            return Platform::Task<Platform::Handle<Platform::GameObject>>::FromException(
                std::make_exception_ptr(std::runtime_error("no model " + reference)));
        }
        Platform::GameObject* model = Platform::GameObject::Create(reference);
        if (parent != nullptr) model->SetParent(parent);
        it->second(*model);
        ++modelCount;
        return Platform::Task<Platform::Handle<Platform::GameObject>>::FromResult(
            Platform::Handle<Platform::GameObject>(model));
    }

    std::vector<std::string> log;
    std::vector<std::vector<std::string>> openedPacks;
    std::vector<std::vector<std::string>> mergedPacks;
    std::map<std::string, std::vector<Orvex::Gacha::RewardCardData>> packCards;
    std::vector<std::string> failingPacks;
    std::map<std::string, ModelBuilder> modelBuilders;
    int modelCount = 0;

private:
    static std::string Join(const std::vector<std::string>& ids) {
        std::string joined;
        for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
        return joined;
    }
    [[nodiscard]] bool Fails(const std::string& id) const {
        return std::find(failingPacks.begin(), failingPacks.end(), id) != failingPacks.end();
    }
    static std::exception_ptr Failure(const std::string& id) {
        return std::make_exception_ptr(std::runtime_error("pack " + id + " failed"));
    }
};

// The earned-cards animation: records what it was given and each tap.
class FakeRewardCardEarnedAnimationController final
    : public Platform::Component,
      public Corvalis::Match::IRewardCardEarnedAnimationController {
public:
    void Initialize(std::vector<Platform::Handle<Platform::GameObject>> cardDisplays,
                    std::vector<Orvex::Gacha::RewardCardData> cardsData) override {
        ++initializeCount;
        displays = std::move(cardDisplays);
        cards = std::move(cardsData);
    }
    void ScreenTap() override { ++taps; }

    int initializeCount = 0;
    int taps = 0;
    std::vector<Platform::Handle<Platform::GameObject>> displays;
    std::vector<Orvex::Gacha::RewardCardData> cards;
};

// Fills a rewards window's root as its template does: a canvas, a canvas
// group, the window, the fake animation controller, a full-screen button
// ("Button") and the cards' holder ("Cards").
inline Corvalis::Match::RewardsWindow& BuildRewardsWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* controller = root.AddComponent<FakeRewardCardEarnedAnimationController>();
    auto* window = root.AddComponent<Corvalis::Match::RewardsWindow>();
    window->animationController = controller;
    Platform::GameObject* button = Platform::GameObject::Create("Button");
    button->SetParent(&root);
    window->button = button->AddComponent<Platform::Button>();
    Platform::GameObject* cards = Platform::GameObject::Create("Cards");
    cards->SetParent(&root);
    window->cardsHolder = cards;
    return *window;
}

// The rewards window's registry entry without a window manager: each call
// builds a new window (BuildRewardsWindow) on a root node, awaits the set-up
// on it, then lets the previous window exit (OnUIExit(true), then destroyed)
// and records the new one as the top. `log` gets "replace" at each call and
// "entered" once the set-up has finished.
class FakeRewardsWindowEntry final : public Corvalis::Match::IRewardsWindowEntry {
public:
    Platform::Task<void> ReplaceTopAsyncWithParameters(SetUp setUp) override {
        if (!setUp) throw Platform::ArgumentNullException("callback");
        log.push_back("replace");
        Platform::GameObject* root = Platform::GameObject::Create("RewardsWindow");
        Corvalis::Match::RewardsWindow& window = BuildRewardsWindow(*root);
        Platform::Handle<Corvalis::Match::RewardsWindow> handle(&window);
        windows.push_back(handle);
        Platform::Task<void> set = setUp(&window);
        co_await set;
        if (top) {
            Platform::Task<void> exit = top->OnUIExit(true);
            co_await exit;
            if (top) Platform::Object::Destroy(top->GetGameObject());
        }
        top = handle;
        log.push_back("entered");
    }

    [[nodiscard]] Corvalis::Match::RewardsWindow* Top() const { return top.Get(); }
    [[nodiscard]] FakeRewardCardEarnedAnimationController* TopController() const {
        return top ? top->GetGameObject()->GetComponent<FakeRewardCardEarnedAnimationController>() : nullptr;
    }

    std::vector<std::string> log;
    std::vector<Platform::Handle<Corvalis::Match::RewardsWindow>> windows;  // every window made, in order
    Platform::Handle<Corvalis::Match::RewardsWindow> top;
};

}  // namespace CorvaTest
