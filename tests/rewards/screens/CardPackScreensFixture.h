#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cardpacks/CardPackServiceFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/util/WallClock.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "rewards/screens/GachaOpenPackWindow.h"
#include "rewards/screens/GachaPackPopup.h"
#include "rewards/screens/GachaSlotView.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "support/FakeCardPackScreenSeams.h"
#include "support/FakeHudServices.h"
#include "support/GameWindowHarness.h"
#include "tables/KillSwitchChecker.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/Window.h"

namespace CardPackScreensTest {

namespace gacha = zr_gacha::proto;
namespace ext = brelmont::vorlink::user_proto;
using Corvalis::UI::CardPackScreenTemplates;
using Corvalis::UI::GachaOpenAnimationController;
using Corvalis::UI::GachaOpenPackWindow;
using Corvalis::UI::GachaSlotsView;
using Corvalis::UI::GachaSlotView;
using Corvalis::UI::GachaVictoryPackPopup;
using Corvalis::UI::Window;
using RewardsTest::Free;
using RewardsTest::Locked;
using RewardsTest::SlotList;
using RewardsTest::Unlocked;

constexpr const char* BasicPack = "pack_tier1_basic";  // 900 s to unlock, 6 minutes per gem-minute
constexpr const char* GoldPack = "pack_tier1_gold";

// The main menu's stand-in: a bare window holding the slot row.
class MenuHost final : public Orvex::UI::UIFoundationComponent {};

// How often the animator's trigger was set.
inline int Triggered(const Platform::Animator* animator, const char* trigger) {
    return animator != nullptr ? animator->TriggerCount(Platform::Animator::StringToHash(trigger)) : 0;
}
inline bool InState(const Platform::Animator* animator, const char* state) {
    return animator != nullptr && animator->CurrentStateHash() == Platform::Animator::StringToHash(state);
}
inline bool Shown(const Platform::GameObject* node) { return node != nullptr && node->ActiveSelf(); }
template <class T>
bool Shown(const Platform::Handle<T>& component) {
    if constexpr (std::is_same_v<T, Platform::GameObject>) {
        return Shown(component.Get());
    } else {
        return component && Shown(component->GetGameObject());
    }
}

// A slot-open or break-lock answer: `result`, and on success the freed slot
// and details with these wallet bytes and refunds.
inline gacha::chest_open_response OpenAnswer(std::uint32_t index,
                                             gacha::chest_open_response::result_type result,
                                             const std::string& walletBytes = {},
                                             const std::vector<ext::Refund>& refunds = {}) {
    gacha::chest_open_response open;
    open.set_result(result);
    if (result == gacha::chest_open_response::success) {
        ext::GachaOpenSuccessDetails details;
        for (const ext::Refund& refund : refunds) *details.add_refunds() = refund;
        details.set_qbx_opaque_data(walletBytes);
        open.mutable_success_data()->set_details(details.SerializeAsString());
        *open.mutable_success_data()->mutable_slot() = Free(index);
    }
    return open;
}

// The game's card-pack service over the loopback backend (connected, with a
// session), the game's window manager over the bundled registry with the
// card-pack screens' templates, the slot row in a bare window, the ads and
// profile fakes in the windows' container and a manual wall clock. The
// bundled products hold "character_01", the extra card's placeholder; a
// fixture made without it drops it from its copy of the tables.
class CardPackScreens : public CardPacksTest::CardPackServiceTest {
public:
    // A server Unix time `seconds` from the wall clock's now.
    [[nodiscard]] std::uint64_t ServerIn(std::int64_t seconds) const {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(rewards.ServerNow()) + seconds);
    }

protected:
    using Layers = Corvalis::UI::GameUILayers;

    explicit CardPackScreens(bool withPlaceholder = true) {
        if (!withPlaceholder) RemoveProduct("character_01");
        Platform::WallClock::SetCurrent(&clock);
        // The card-pack feature's row asks for level 2.
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource([this] { return featureLevel; });
        CardPackScreenTemplates::Register();
        Platform::DiContainer& container = ui.Container();
        container.Bind<Corvalis::UI::ICardPackAdsLocator>().FromInstance(&ads);
        container.Bind<Corvalis::Characters::IPlayerProfile>().FromInstance(&player);
        container.Bind<Corvalis::UI::IExtraCardConditionValidator>().FromInstance(&extraCardCondition);
        ui.RegisterEntries();
        ui.Register<MenuHost>(
            Layers::Window, Orvex::UI::UICachingMode::NoCaching, 0, std::nullopt, {},
            [](Platform::GameObject& root, MenuHost&) { CardPackScreenTemplates::BuildSlotRow(root); });
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
    }

    void TearDown() override {
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource(nullptr);
        CardPackServiceTest::TearDown();
    }

    void SetUp() override {
        CardPackServiceTest::SetUp();
        CardPackScreenTemplates::InstallCatalog();
        Connect();
        ASSERT_FALSE(HasFatalFailure());
        slotsRequested = false;
    }

    // Drops the product's rows from the copied products and products-extension tables.
    void RemoveProduct(const std::string& name) {
        const auto remove = [this, &name](const std::string& file, const char* column) {
            nlohmann::json rows = nlohmann::json::parse(std::ifstream(Tables() / file, std::ios::binary));
            ASSERT_TRUE(rows.is_array()) << file;
            const auto kept = std::remove_if(rows.begin(), rows.end(), [&](const nlohmann::json& row) {
                return row.value(column, std::string()) == name;
            });
            ASSERT_NE(kept, rows.end()) << name << " is not in " << file;
            rows.erase(kept, rows.end());
            Write(file, rows.dump());
        };
        remove("table_qbx.products.json", "name");
        remove("table_ProductsExtension.json", "product_name");
    }

    // The server's slot list, as the card-pack listener receives it.
    void ListSlots(const std::vector<gacha::chest_slot>& slots) { Dispatch(SlotList(slots)); }
    // A slot pushed by the server (an unlock, open or speed-up answer's slot).
    void UpdateSlot(const gacha::chest_slot& slot) { ListSlots({slot}); }

    void AdvanceWallClock(std::chrono::seconds seconds) { clock.Set(clock.UtcNow() + seconds); }

    // Opens the bare menu window; its row starts on the next frame.
    GachaSlotsView* OpenMenu() {
        auto request = Window::EnterAsyncWithParameters<MenuHost>(nullptr);
        EXPECT_TRUE(ui.Settle(request));
        auto* host = Open<MenuHost>();
        EXPECT_NE(host, nullptr);
        Frames([] { return false; }, 2);
        return host != nullptr ? host->GetGameObject()->GetComponentInChildren<GachaSlotsView>(true)
                               : nullptr;
    }
    [[nodiscard]] GachaSlotView* View(GachaSlotsView* row, std::size_t index) const {
        return row != nullptr && index < row->GachaSlotViews().size() ? row->GachaSlotViews()[index].Get()
                                                                      : nullptr;
    }

    template <class T>
    [[nodiscard]] T* Open() {
        return ui.Manager().template GetInstanceFromType<T>();
    }
    bool Frames(const std::function<bool()>& condition, int maxFrames = 2000) {
        return FramesUntil(condition, maxFrames);
    }

    Platform::ManualWallClock clock{std::chrono::system_clock::now()};
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    CorvaTest::FakeCardPackAdsLocator ads;
    CorvaTest::FakePlayerLevel player;
    CorvaTest::FakeExtraCardConditionValidator extraCardCondition;
    bool slotsRequested = false;
    std::uint32_t featureLevel = 5;  // the level the feature switches see
};

}  // namespace CardPackScreensTest

namespace CardPackScreensTest {

using Corvalis::UI::RewardCardSpriteDisplay;
using Orvex::Corvalis::RewardCard::RewardCardData;

// A reward card as the card-pack service makes them.
inline RewardCardData Card(const std::string& product, std::int32_t amount, const std::string& rarity,
                           const std::string& type, bool duplicate = false, std::int64_t coinsRefund = 0) {
    RewardCardData card;
    card.ProductName = product;
    card.LocalizedProductType = type;
    card.Amount = amount;
    card.AmountPrefix = product == "coin" || product == "gem" ? "+" : "x";
    card.RewardCardRarity = Corvalis::Characters::RewardCardRarities::GetItem(rarity);
    card.IsDuplicate = duplicate;
    card.CoinsRefund = coinsRefund;
    return card;
}

// The opening window's pieces, for tests that drive it.
class OpeningWindow : public CardPackScreens {
protected:
    explicit OpeningWindow(bool withPlaceholder = true) : CardPackScreens(withPlaceholder) {}

    // Replaces the top of the window's layer with it, set up for `pack`'s
    // visual set and these cards, as the card-pack service does.
    GachaOpenPackWindow* ShowWindow(const std::string& pack, std::vector<RewardCardData> cards,
                                    std::vector<std::string> morePacks = {}) {
        const Orvex::Gacha::GachaPack* found = Orvex::Gacha::GachaPacks::GetGachaPackFromID(pack);
        EXPECT_NE(found, nullptr) << pack;
        const Orvex::Gacha::GachaPackVisual* visual =
            found != nullptr ? found->GetGachaPackVisual() : nullptr;
        auto request = Window::ReplaceTopAsyncWithParameters<GachaOpenPackWindow>(
            [this, visual, cards = std::move(cards),
             morePacks = std::move(morePacks)](GachaOpenPackWindow* window) {
                return window->SetupAsync(
                    visual, Orvex::Gacha::GachaOpenPackReward(cards), [this] { ++finished; }, morePacks);
            });
        EXPECT_TRUE(ui.Settle(request));
        TakeWindow();
        return window;
    }
    // Takes the opening window that is open (the card-pack service's, or ShowWindow's).
    bool TakeWindow() {
        window = Open<GachaOpenPackWindow>();
        controller = window != nullptr ? window->animationController.Get() : nullptr;
        animator = controller != nullptr ? controller->GetComponent<Platform::Animator>() : nullptr;
        return animator != nullptr;
    }
    // The opening tap, the reveal until the collect button shows, then collect.
    void PlayThrough() {
        Tap();
        ASSERT_TRUE(UntilState(GachaOpenAnimationController::CollectButtonState));
        ASSERT_TRUE(ui.Click(controller->collectRewardButton.Get()));
    }
    // Taps the window's full-screen button.
    void Tap() { ASSERT_TRUE(ui.Click(window->Button())); }
    bool UntilState(const char* state, int maxFrames = 2000) {
        return Frames([&] { return InState(animator, state); }, maxFrames);
    }
    [[nodiscard]] RewardCardSpriteDisplay* Display(std::size_t index) const {
        const auto& displays = controller->CardDisplays();
        return index < displays.size() ? displays[index].Get() : nullptr;
    }
    [[nodiscard]] static Platform::Animator* CardAnimator(RewardCardSpriteDisplay* display) {
        return display != nullptr && display->rewardCardAnimator ? display->rewardCardAnimator->Animator()
                                                                 : nullptr;
    }
    [[nodiscard]] std::vector<std::string> ShownProducts() const {
        std::vector<std::string> products;
        for (const auto& display : controller->CardDisplays()) {
            products.push_back(display ? display->RewardCardData().ProductName : "<gone>");
        }
        return products;
    }

    GachaOpenPackWindow* window = nullptr;
    GachaOpenAnimationController* controller = nullptr;
    Platform::Animator* animator = nullptr;
    int finished = 0;
};

}  // namespace CardPackScreensTest
