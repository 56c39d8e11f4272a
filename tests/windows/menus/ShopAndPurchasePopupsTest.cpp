/*
 * Drives the pending purchase, shop, promotion and purchase complete windows through a window
 * harness, with fake services bound in its container. The usual test opens a window, raises an
 * outcome by event, click or back press, pumps frames until the work settles, and compares the
 * window with what the fakes counted. Pending outcomes travel through the global event dispatcher
 * and are matched to the popup by transaction id. The purchase complete tests first check the step
 * that turns product ids and amounts into contents, then hand such contents to an open popup.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/Equipment.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"
#include "support/FakeRewardsSeams.h"
#include "support/FakeShopSeams.h"
#include "support/GameWindowHarness.h"
#include "support/LogCapture.h"
#include "wallet/ProductPropertyValue.h"
#include "windows/menus/CorvaPendingPurchasePopup.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/PromoPopup.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::Match::AudioEvents;
using Corvalis::UI::CorvaPendingPurchasePopup;
using Corvalis::UI::PromoPopup;
using Corvalis::UI::PurchaseCompletePopup;
using Corvalis::UI::ShopWindow;
using Corvalis::UI::TransactionFailType;
using Corvalis::UI::Window;

// The shop and purchase windows under the game's window manager with the
// bundled registry and sounds, their services faked.
class ShopAndPurchasePopups : public CorvaTest::CoreTest {
protected:
    // The order matters: the sample list type and the data folder are registered before the list
    // is loaded, and the fakes are bound before the window entries are registered and the manager
    // is initialised, so that windows find their services when they are built.
    ShopAndPurchasePopups() {
        Corvalis::Match::AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* list = Platform::Resources::Load<Corvalis::Match::AudioSampleList>(
            Corvalis::Match::AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::Music, 2);
        settings.soundEffectSources =
            Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::SoundEffect, 8);
        settings.sampleDictionary = list != nullptr ? list->Dictionary() : nullptr;
        Platform::GameObject::Create("Audio")->AddComponent<Orvex::Audio::AudioManager>(std::move(settings));

        Corvalis::UI::MenusShopTemplates::Register();
        Platform::DiContainer& c = ui.Container();
        c.Bind<Corvalis::UI::IHeartbeatTimeout>().FromInstance(&heartbeat);
        c.Bind<Corvalis::UI::IPendingPurchaseHandler>().FromInstance(&handler);
        c.Bind<Corvalis::UI::IPendingTransactionStarter>().FromInstance(&starter);
        c.Bind<Corvalis::UI::IShopPurchaseEvents>().FromInstance(&purchases);
        c.Bind<Corvalis::UI::IInterstitialAdsLocator>().FromInstance(&ads);
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
    }

    template <class T>
    T* Find() {
        return ui.Manager().template GetInstanceFromType<T>();
    }

    // Opens the pending popup for "BuyGems" from the shop and pumps until it shows.
    CorvaPendingPurchasePopup* OpenPending() {
        // The callback notes its run in startOrder, so a test can see that it ran and how often. A
        // failed opening is reported but not fatal, since a function with a return value can't use
        // ASSERT; callers check the result for null before going on.
        auto open = CorvaPendingPurchasePopup::OpenPendingPurchasePopup(
            "BuyGems", "Shop", [this] { startOrder.push_back("callback"); });
        EXPECT_TRUE(ui.Settle(open));
        return Find<CorvaPendingPurchasePopup>();
    }

    // The payload has the transaction id first and two empty slots after it; a fail type is
    // appended as the fourth element only when given. Without one the array has three elements,
    // which is what the "no fail type" row exercises. Being static, the helper can also be called
    // from a worker thread without the fixture.
    static void Publish(const char* event, const std::string& transactionId,
                        std::optional<TransactionFailType> failType = std::nullopt) {
        Orvex::Core::ObjectArray args{std::any(transactionId), std::any(), std::any()};
        if (failType) args.emplace_back(*failType);
        Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(event, args);
    }

    static bool PurchaseSoundPlaying() {
        auto* sound = AudioEvents::PurchaseEvent();
        return sound != nullptr && sound->IsPlaying();
    }

    CorvaTest::FakeHeartbeatTimeout heartbeat;
    CorvaTest::FakePendingPurchaseHandler handler;
    CorvaTest::FakePendingTransactionStarter starter;
    CorvaTest::FakeShopPurchaseEvents purchases;
    CorvaTest::FakeInterstitialAdsLocator ads;
    // Declared after the fakes, so it is destroyed before them and the pointers bound in its
    // container stay valid for its whole life.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    std::vector<std::string> startOrder;
};

// ---- pending purchase -------------------------------------------------------------

TEST_F(ShopAndPurchasePopups, PendingPopupStartsThePurchaseAfterItsDelayAndOffersExitAfterTimeout) {
    CorvaPendingPurchasePopup* popup = OpenPending();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(heartbeat.extends, 1);
    EXPECT_TRUE(heartbeat.extended);
    EXPECT_EQ(handler.skipped, std::vector<std::string>{"BuyGems"});
    EXPECT_EQ(popup->currentActiveTitleObject(), popup->pendingTitleObject.Get());
    EXPECT_TRUE(popup->pendingBodyObject->ActiveSelf());
    EXPECT_FALSE(popup->exitButton->GetGameObject()->ActiveSelf());
    // The purchase waits for the start delay, the callback first.
    EXPECT_TRUE(starter.started.empty());
    Frames(25);  // 0.5 s
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(startOrder, std::vector<std::string>{"callback"});
    EXPECT_EQ(starter.started[0], std::make_pair(std::string("BuyGems"), std::string("Shop")));
    EXPECT_FALSE(popup->exitButton->GetGameObject()->ActiveSelf());
    // The 25 frames above made 0.5 s at 20 ms a frame; 130 more bring the total to 155 frames, or
    // 3.1 s.
    Frames(130);  // past the 3 s time-out
    EXPECT_TRUE(popup->exitButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(starter.started.size(), 1u);
}

TEST_F(ShopAndPurchasePopups, PendingPopupOutcomesCloseOrShowTheirState) {
    struct Case {
        const char* name;
        const char* event;  // null: the exit button is pressed
        std::optional<TransactionFailType> failType;
        bool closes;
        bool purchaseSound;
        // Compared only for popups that stay open; the closing rows end their pass earlier, so
        // their 0 is never read.
        int shownPair;  // 0 pending, 1 error, 2 insufficient funds
    };
    const Case cases[] = {
        {"success", Corvalis::UI::TransactionPendingSuccessEvent, std::nullopt, true, true, 0},
        {"cancelled by the backend", Corvalis::UI::TransactionPendingCancelledEvent, std::nullopt, true,
         false, 0},
        {"exit button", nullptr, std::nullopt, true, false, 0},
        {"error", Corvalis::UI::TransactionPendingFailEvent, TransactionFailType::ERROR, false, false, 1},
        {"no fail type reads as error", Corvalis::UI::TransactionPendingFailEvent, std::nullopt, false, false,
         1},
        {"insufficient funds", Corvalis::UI::TransactionPendingFailEvent,
         TransactionFailType::INSUFFICIENT_FUNDS, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh value clears the counts but keeps the object at the address the
        // container was given, so the popup still reports to it.
        heartbeat = {};
        // A sound left over from the success row would make the later rows seem to play it.
        if (auto* sound = AudioEvents::PurchaseEvent()) sound->Stop();
        CorvaPendingPurchasePopup* popup = OpenPending();
        ASSERT_NE(popup, nullptr);
        // Another transaction's outcome is not this popup's.
        Publish(Corvalis::UI::TransactionPendingSuccessEvent, "OtherTransaction");
        Publish(Corvalis::UI::TransactionPendingCancelledEvent, "OtherTransaction");
        // Pumping to idle gives a wrongly accepted outcome time to close the popup, so the check
        // below can't pass just because the close was still under way.
        ASSERT_TRUE(ui.PumpUntilIdle());
        ASSERT_EQ(Find<CorvaPendingPurchasePopup>(), popup);
        if (c.event != nullptr) {
            Publish(c.event, "BuyGems", c.failType);
        } else {
            Frames(160);
            ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
        }
        ASSERT_TRUE(ui.PumpUntilIdle());
        EXPECT_EQ(Find<CorvaPendingPurchasePopup>() == nullptr, c.closes);
        EXPECT_EQ(PurchaseSoundPlaying(), c.purchaseSound);
        // The heartbeat is extended only while the popup is open.
        EXPECT_EQ(heartbeat.extends, 1);
        EXPECT_EQ(heartbeat.resets, c.closes ? 1 : 0);
        if (c.closes) continue;
        Platform::GameObject* expected =
            c.shownPair == 1 ? popup->errorTitleObject.Get() : popup->insufficientFundsTitleObject.Get();
        EXPECT_EQ(popup->currentActiveTitleObject(), expected);
        EXPECT_TRUE(expected->ActiveSelf());
        EXPECT_FALSE(popup->pendingTitleObject->ActiveSelf());
        EXPECT_TRUE(popup->exitButton->GetGameObject()->ActiveSelf());
        // The exit button is the way out of a failure; it restores the heartbeat.
        ASSERT_TRUE(ui.Click(popup->exitButton.Get()));
        EXPECT_EQ(Find<CorvaPendingPurchasePopup>(), nullptr);
        EXPECT_EQ(heartbeat.resets, 1);
        EXPECT_FALSE(heartbeat.extended);
    }
}

TEST_F(ShopAndPurchasePopups, BackNeverDismissesThePendingPopupAndLateEventsAfterExitDoNothing) {
    CorvaPendingPurchasePopup* popup = OpenPending();
    ASSERT_NE(popup, nullptr);
    // By now the time-out has passed and the exit button is available, yet back still isn't a
    // second way to press it.
    Frames(160);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(Find<CorvaPendingPurchasePopup>(), popup);
    EXPECT_EQ(heartbeat.resets, 0);
    // Success and a second outcome in the same frame: one way out only.
    Publish(Corvalis::UI::TransactionPendingSuccessEvent, "BuyGems");
    // Both events go out before a frame is pumped, so the second one arrives before the first
    // one's closing has been pumped through. A single reset shows that the first outcome claimed
    // the exit.
    Publish(Corvalis::UI::TransactionPendingCancelledEvent, "BuyGems");
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(Find<CorvaPendingPurchasePopup>(), nullptr);
    EXPECT_EQ(heartbeat.resets, 1);
}

TEST_F(ShopAndPurchasePopups, PendingOutcomeFromAnotherThreadIsHandledOnTheMainThread) {
    CorvaPendingPurchasePopup* popup = OpenPending();
    ASSERT_NE(popup, nullptr);
    std::thread worker([] { Publish(Corvalis::UI::TransactionPendingCancelledEvent, "BuyGems"); });
    worker.join();
    // The worker has been joined, so publishing is over, but no frame has been pumped since. A
    // count of 0 shows that the popup put its work off; handling the event on the worker's thread
    // would already have reset the heartbeat.
    EXPECT_EQ(heartbeat.resets, 0);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(Find<CorvaPendingPurchasePopup>(), nullptr);
    EXPECT_EQ(heartbeat.resets, 1);
}

// ---- shop and promotion popup ----------------------------------------------------

TEST_F(ShopAndPurchasePopups, ShopBannerIsShownHiddenOrLeftByTheValidator) {
    CorvaTest::FakeInterstitialValidator validator;
    struct Case {
        const char* name;
        bool hasValidator;
        bool canShow;
        bool bannerBefore;
        bool bannerAfter;
    };
    // In the rows without a validator, canShow is the opposite of the expected banner, so a result
    // taken from the fake's answer would fail them.
    const Case cases[] = {
        {"allowed", true, true, false, true},
        {"refused", true, false, true, false},
        {"no validator leaves it shown", false, false, true, true},
        {"no validator leaves it hidden", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.validator = c.hasValidator ? &validator : nullptr;
        validator.canShow = c.canShow;
        ASSERT_TRUE(ui.Open(*Window::Shop()));
        ShopWindow* shop = Find<ShopWindow>();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->popupPromotionComponent->ActiveSelf());
        // The banner is set after the opening and setup is then called directly, so the change
        // checked comes from this one call.
        shop->interstitialsBanner->SetActive(c.bannerBefore);
        const int registrations = purchases.registrations;
        ASSERT_TRUE(ui.Settle(shop->SetupAsync({}, nullptr)));
        EXPECT_EQ(purchases.registrations, registrations + 1);
        EXPECT_EQ(shop->interstitialsBanner->ActiveSelf(), c.bannerAfter);
        // A finished store purchase asks again while the shop is open.
        validator.canShow = !c.canShow;
        purchases.RaisePurchaseComplete();
        // The answer was flipped just before the event. In the "allowed" row setup showed the
        // banner, canShow then became false, and the completed purchase hides it; without a
        // validator the banner stays as setup left it.
        EXPECT_EQ(shop->interstitialsBanner->ActiveSelf(), c.hasValidator ? !c.canShow : c.bannerAfter);
        ASSERT_TRUE(ui.Close<ShopWindow>());
        // Closing must take the shop's handler off the event, or a later purchase would call into
        // a window that is gone.
        EXPECT_EQ(purchases.purchaseComplete.HandlerCount(), 0u);
    }
}

TEST_F(ShopAndPurchasePopups, OpenShopOnClickEntersTheShop) {
    CorvaTest::FakeShopEntry shop;
    auto* button = Platform::GameObject::Create("OpenShop")->AddComponent<Corvalis::UI::OpenShopOnClick>();
    button->Construct(&shop);
    button->OnClick();
    EXPECT_EQ(shop.enters, 1);
}

TEST_F(ShopAndPurchasePopups, PromoPopupBackPressesTheExitButtonOnlyOnceItIsShown) {
    Platform::GameObject* layout = Platform::GameObject::Create("PromoLayout");
    layout->SetActive(false);
    Platform::Button* exit = nullptr;
    int exits = 0;
    // Held outside the callback because dropping the subscription ends it; a local one would be
    // gone before the first press, and exits would stay 0.
    Platform::Subscription exitClick;
    Corvalis::UI::PromoPopupInfo info;
    info.popupTemplate = layout;
    info.instantiateCallback = [](Platform::GameObject* original, Platform::GameObject* parent) {
        Platform::GameObject* copy = Platform::Prefab::CreateChild(*parent, original->Name());
        copy->SetActive(false);
        return copy;
    };
    info.instantiateExitButtonCallback = [&](Platform::GameObject* parent, float, float) {
        Platform::GameObject* node = Platform::Prefab::CreateChild(*parent, "Exit");
        node->SetActive(false);
        exit = node->AddComponent<Platform::Button>();
        exitClick = exit->SubscribeClick([&] { ++exits; });
        return exit;
    };
    ASSERT_TRUE(ui.Open(*Window::PromoPopup()));
    PromoPopup* popup = Find<PromoPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Settle(popup->SetupAsync(info)));
    ASSERT_EQ(popup->exitButton(), exit);
    EXPECT_TRUE(exit->GetGameObject()->Parent()->ActiveSelf());
    // Not shown yet: the press is consumed and nothing happens.
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(Find<PromoPopup>(), popup);
    exit->GetGameObject()->SetActive(true);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(exits, 1);
    // Back goes no further than the button's click, and the handler here merely counts, so the
    // popup remains open.
    EXPECT_EQ(Find<PromoPopup>(), popup);
}

// ---- purchase complete ------------------------------------------------------------

class RecordingUserSettings final : public Corvalis::Characters::IUserSettings {
public:
    // Looking up an unknown id inserts it with an empty value and returns that; writes isn't
    // touched, so reads never show up in it.
    std::string GetUserSetting(const std::string& settingId) override { return values[settingId]; }
    // The map keeps the last value per id, while writes keeps the full sequence, repeats included,
    // as "id=value" with " (server)" added when sendToServer is set. Setting jersey_id to
    // jersey_royal for the server gives "jersey_id=jersey_royal (server)".
    void SetUserSetting(const std::string& settingId, const std::string& value, bool sendToServer) override {
        values[settingId] = value;
        writes.push_back(settingId + "=" + value + (sendToServer ? " (server)" : ""));
    }
    void StoreSettingsOnServer() override {}
    std::uint32_t LastUnlockedItemTierLevel(Corvalis::Characters::TabID) override { return 0; }
    bool HasTierBeenPlayed(const std::string&) override { return false; }
    std::map<std::string, std::string> values;
    std::vector<std::string> writes;
};

class PurchaseCompleteWindow : public ShopAndPurchasePopups {
protected:
    // Asset types are registered before the data files that use them are added, and both files are
    // in the registry before the character and equipment tables are loaded.
    PurchaseCompleteWindow() {
        Corvalis::Characters::RegisterCharacterDataAssetTypes();
        const std::filesystem::path assets = std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets";
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "Characters.json"));
        EXPECT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(assets / "Equipments.json"));
        EXPECT_TRUE(Corvalis::Characters::Characters::Load());
        EXPECT_TRUE(Corvalis::Characters::Equipments::Load());
        equipPresses = Orvex::Core::GlobalEventDispatcher::Subscribe<
            Orvex::Corvalis::Events::OnPurchaseCompleteEquipButtonPress>(
            [this](const Orvex::Corvalis::Events::OnPurchaseCompleteEquipButtonPress& event) {
                // An event without a character is recorded as "none", so a test can tell it from
                // no event at all.
                equipped.push_back(event.CharacterData.Get() != nullptr ? event.CharacterData->Name()
                                                                        : "none");
            });
    }
    // The dispatcher and the loaded tables are global and outlive the fixture, so the
    // subscription, whose handler uses this object, is dropped and the tables are reset before the
    // base teardown.
    void TearDown() override {
        equipPresses = {};
        Corvalis::Characters::Characters::ResetForTests();
        Corvalis::Characters::Equipments::ResetForTests();
        ShopAndPurchasePopups::TearDown();
    }

    // Returns null when the window doesn't open, so callers check the result first. It is defined
    // further down because it needs Amounts, which is built on FakeProduct.
    PurchaseCompletePopup* OpenWith(
        const std::vector<std::string>& productIds,
        const std::vector<std::tuple<std::string, std::string, std::int64_t>>& amounts);

    CorvaTest::FakeLocalization localization{{{"claim_label", "Claim"}}};
    CorvaTest::FakeCorvaGachaService gacha;
    RecordingUserSettings settings;
    Platform::Subscription equipPresses;
    std::vector<std::string> equipped;
};

// Identity is the name alone: Equals and GetHashCode both use it, so equal products have equal
// hashes, and the type plays no part. The accessors return references to members, valid as long as
// the product lives.
class FakeProduct final : public Orvex::Qbx::IProduct {
public:
    FakeProduct(std::string name, std::string type) : name_(std::move(name)), type_(std::move(type)) {}
    const std::string& Name() const override { return name_; }
    bool Equals(const Orvex::Qbx::IBaseEntity* other) const override {
        return other != nullptr && other->Name() == name_;
    }
    std::size_t GetHashCode() const override { return std::hash<std::string>{}(name_); }
    const Orvex::Qbx::Text& Type() const override { return type_; }
    const Orvex::Qbx::Text& ExternalId() const override { return none_; }
    const Orvex::Qbx::Text& AnalyticsTag() const override { return none_; }

private:
    std::string name_;
    Orvex::Qbx::Text type_;
    Orvex::Qbx::Text none_;
};

// Turns (name, type, amount) rows into property values in the same order. Nothing is filtered or
// merged, so zero, negative and huge amounts reach the code under test as written.
Orvex::Qbx::QbxHelper::Values Amounts(
    const std::vector<std::tuple<std::string, std::string, std::int64_t>>& rows) {
    std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue>> values;
    for (const auto& [name, type, amount] : rows)
        values.push_back(std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(
            std::make_shared<FakeProduct>(name, type), nullptr, amount));
    return Orvex::Qbx::QbxHelper::Values::Of(std::move(values));
}

// rfind with position 0 matches only at the start of the id, which makes these prefix tests:
// "char_2" and "character_ace" are characters. Ids with no known prefix, such as "gems", fall
// through to currency.
std::string TypeOf(const std::string& id) {
    if (id.rfind("char", 0) == 0) return "character";
    if (id.rfind("jersey", 0) == 0) return "equipment";
    if (id.rfind("pack", 0) == 0) return "gacha";
    return "currency";
}

TEST(PurchaseCompleteContents, BundlesGiveTheProductsToEquipAndOnePackPerUnit) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* name;
        Strings productIds;
        std::vector<std::tuple<std::string, std::string, std::int64_t>> amounts;
        // Lists each type to equip once, by first appearance: char_2, jersey_7, char_5 give
        // character, equipment.
        Strings order;
        Strings characters;
        Strings equipment;
        Strings packs;
    };
    // Packs follow the amounts and not the product ids: pack_bronze appears only in the amounts
    // and is still opened, while pack_gold is among the ids but adds nothing with its amount of
    // -4. Three units become three entries rather than one entry with a count.
    const Case cases[] = {
        {"two characters and one equipment piece",
         {"char_2", "jersey_7", "char_5", "gems"},
         {{"char_2", "character", 1},
          {"jersey_7", "equipment", 1},
          {"char_5", "character", 1},
          {"gems", "currency", 50}},
         {"character", "equipment"},
         {"char_2", "char_5"},
         {"jersey_7"},
         {}},
        {"three units of one card pack",
         {"pack_gold"},
         {{"pack_gold", "gacha", 3}},
         {},
         {},
         {},
         {"pack_gold", "pack_gold", "pack_gold"}},
        {"only equipment", {"jersey_7"}, {{"jersey_7", "equipment", 1}}, {"equipment"}, {}, {"jersey_7"}, {}},
        {"a negative or zero pack amount adds nothing",
         {"pack_gold", "pack_silver"},
         {{"pack_gold", "gacha", -4}, {"pack_silver", "gacha", 0}, {"pack_bronze", "gacha", 1}},
         {},
         {},
         {},
         {"pack_bronze"}},
        {"nothing to act on", {"gems"}, {{"gems", "currency", 10}}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = PurchaseCompletePopup::BuildContents(c.productIds, &TypeOf, Amounts(c.amounts));
        EXPECT_EQ(contents.equipTypeOrder, c.order);
        auto listed = [&](const char* type) {
            auto it = contents.productsToEquip.find(type);
            return it == contents.productsToEquip.end() ? Strings{} : it->second;
        };
        EXPECT_EQ(listed("character"), c.characters);
        EXPECT_EQ(listed("equipment"), c.equipment);
        EXPECT_EQ(contents.gachaPacksToOpen, c.packs);
    }
}

TEST(PurchaseCompleteContents, PacksBeyondTheCapStayUnopenedWithALogLine) {
    CorvaTest::LogCapture log;
    const auto contents =
        PurchaseCompletePopup::BuildContents({}, &TypeOf,
                                             Amounts({{"pack_gold", "gacha", 60},
                                                      {"pack_silver", "gacha", 1'000'000'000'000},
                                                      {"pack_bronze", "gacha", 5}}));
    // The cap is 100: the 60 gold packs fit, the first 40 silver ones fill the rest, and no room
    // is left for bronze. The silver amount is beyond 32 bits, so it has to stay a 64-bit value
    // until it is cut down.
    ASSERT_EQ(contents.gachaPacksToOpen.size(), PurchaseCompletePopup::MaxPacksPerPurchase);
    EXPECT_EQ(std::count(contents.gachaPacksToOpen.begin(), contents.gachaPacksToOpen.end(), "pack_gold"),
              60);
    EXPECT_EQ(std::count(contents.gachaPacksToOpen.begin(), contents.gachaPacksToOpen.end(), "pack_silver"),
              40);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning).size(), 1u);

    // A new capture starts empty, so the warning above isn't counted. Exactly 100 packs is within
    // the cap and logs no warning.
    CorvaTest::LogCapture exact;
    EXPECT_EQ(PurchaseCompletePopup::BuildContents({}, &TypeOf, Amounts({{"pack_gold", "gacha", 100}}))
                  .gachaPacksToOpen.size(),
              100u);
    EXPECT_TRUE(exact.Texts(Platform::LogLevel::Warning).empty());
}

PurchaseCompletePopup* PurchaseCompleteWindow::OpenWith(
    const std::vector<std::string>& productIds,
    const std::vector<std::tuple<std::string, std::string, std::int64_t>>& amounts) {
    // The type lookup reads the same rows as the amounts, so the two can't disagree. It holds its
    // own copy of them, and an id missing from the rows gets an empty type.
    const auto typeOf = [amounts](const std::string& id) {
        for (const auto& [name, type, amount] : amounts)
            if (name == id) return type;
        return std::string();
    };
    if (!ui.Open(*Window::PurchaseComplete())) return nullptr;
    PurchaseCompletePopup* popup = Find<PurchaseCompletePopup>();
    if (popup == nullptr) return nullptr;
    // The popup is given this fixture's fakes before the contents are applied, so its buttons act
    // on services the tests can read.
    popup->Construct(&gacha, &settings);
    popup->ApplyContents(PurchaseCompletePopup::BuildContents(productIds, typeOf, Amounts(amounts)));
    return popup;
}

TEST_F(PurchaseCompleteWindow, EquipWritesTheBoughtItemsAndAnnouncesTheLastCharacter) {
    PurchaseCompletePopup* popup =
        OpenWith({"character_ace", "jersey_flash", "character_blaze"}, {{"character_ace", "character", 1},
                                                                        {"jersey_flash", "equipment", 1},
                                                                        {"character_blaze", "character", 1}});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->equipButton->GetGameObject()->ActiveSelf());
    const std::string labelBefore = popup->textComponent->GetText();
    ASSERT_TRUE(ui.Click(popup->equipButton.Get()));
    // Writes are grouped by type in order of first appearance, not in purchase order: the ids were
    // ace, flash, blaze, and the jersey comes last. Both characters write character_id, so the
    // later one, blaze, is what stays set and what the event announces.
    EXPECT_EQ(settings.writes, (std::vector<std::string>{"character_id=character_ace (server)",
                                                         "character_id=character_blaze (server)",
                                                         "jersey_id=jersey_flash (server)"}));
    EXPECT_EQ(equipped, std::vector<std::string>{"character_blaze"});
    // No packs: the label and the proceed button keep their template state.
    EXPECT_EQ(popup->textComponent->GetText(), labelBefore);
    EXPECT_EQ(popup->proceedButton->ListenerCount(), 0u);
    // The popup does not close itself.
    EXPECT_EQ(Find<PurchaseCompletePopup>(), popup);
}

TEST_F(PurchaseCompleteWindow, OnlyEquipmentAnnouncesNoCharacter) {
    PurchaseCompletePopup* popup = OpenWith({"jersey_royal"}, {{"jersey_royal", "equipment", 1}});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.Click(popup->equipButton.Get()));
    EXPECT_EQ(settings.writes, std::vector<std::string>{"jersey_id=jersey_royal (server)"});
    EXPECT_EQ(equipped, std::vector<std::string>{"none"});
}

TEST_F(PurchaseCompleteWindow, BoughtPacksAreClaimedAndOpenedOneAfterAnother) {
    PurchaseCompletePopup* popup =
        OpenWith({"pack_gold"}, {{"pack_gold", "gacha", 3}, {"gems", "currency", 20}});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->equipButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(popup->textComponent->GetText(), "Claim");
    ASSERT_TRUE(ui.Click(popup->proceedButton.Get()));
    // One request carries the three packs in a single list, rather than one request per pack.
    ASSERT_EQ(gacha.openedPacks.size(), 1u);
    EXPECT_EQ(gacha.openedPacks[0], (std::vector<std::string>{"pack_gold", "pack_gold", "pack_gold"}));
}

}  // namespace
