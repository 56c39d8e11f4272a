/*
 * Runs the bundled campaigns through the promotion engine into the real shop and popup windows,
 * and checks what a player would see and tap there. The fixture installs clock, storage, asset
 * catalog, window templates and delegates in that order, then pumps frames until the campaigns and
 * display types are loaded. Fake delegates answer with texts built from their arguments, so a
 * label on a card tells which product and transaction reached it. The tests open the shop through
 * OpenShop, find cards by offer name and read or tap them. Much of the set-up is process-wide
 * state, which TearDown takes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PromoEngineFixture.h"
#include "app/views/GachaPackModelComponent.h"
#include "app/views/PromoLayoutTemplates.h"
#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/ads/AdsRewardAmountComponent.h"
#include "commerce/ads/ProgressiveAdsOfferState.h"
#include "commerce/promo/BundledCampaigns.h"
#include "commerce/promo/CorvaLayoutDelegate.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/CorvaShopTemplates.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "core/environment/TextAssetProvider.h"
#include "core/environment/ZQAddressedAssets.h"
#include "monetization/ads/AdsRewardData.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ContentStore.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Pointer.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/util/WallClock.h"
#include "promo/displays/ActionComponent.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"
#include "promo/shop/ShopDisplayComponent.h"
#include "promo/shop/ShopModel.h"
#include "promo/shop/SimpleLayoutBackground.h"
#include "support/CoreFixture.h"
#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/GameWindowHarness.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/PromoPopup.h"
#include "windows/menus/ShopWindow.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace {

namespace PS = Orvex::PromoSystem;
using Corvalis::Promo::BundledCampaigns;
using Corvalis::Views::PromoLayoutTemplates;
using Orvex::AddressedAssets::ZQAddressedAssets;
using Orvex::Corvalis::Shop::CorvaShopManager;

class FirstScreen final : public Orvex::UI::UIFoundationComponent {};

// Product texts that name what they were asked for.
struct NamingProducts final : PS::ProductInfoDelegate {
protected:
    // The product id is left out, so a matching text proves the transaction alone: "price of
    // buy_gems_small" on a card means that its offer handed over buy_gems_small.
    std::string GetPrice(const std::string&, const std::string& transactionId) override {
        return "price of " + transactionId;
    }
    std::string GetTransactionDescription(const std::string&, const std::string& transactionId) override {
        return "title of " + transactionId;
    }
    // Joins both ids, so a mix-up of either shows: product "gem" and transaction "buy_gems_small"
    // give "gem in buy_gems_small".
    std::string GetAmountAndProductDescription(const std::string& productId,
                                               const std::string& transactionId) override {
        return productId + " in " + transactionId;
    }
};

// The purchases asked for, by transaction.
struct RecordingActions final : PS::ActionDelegate {
    // Answers at once with success and keeps the transaction, in the order of the calls. A
    // repeated purchase adds a second entry and so does not go unnoticed.
    PS::ActionResult Purchase(const PS::ActionParameters& parameters) override {
        purchases.push_back(parameters.ActionConfigParameter);
        return PS::ActionResult::Success;
    }
    std::vector<std::string> purchases;
};

// The reward of each video position: "x<10 × (index + 1)>" coins.
struct CountingRewards final : Orvex::ZQAdsImplementation::IAdsRewardCalculator {
    // Gives one reward per requested index, in the order of the request, and an empty list for an
    // empty request.
    std::vector<Orvex::ZQAdsImplementation::AdsRewardData> GetAdRewards(
        const std::string&, const std::vector<std::int32_t>& videoIndices) override {
        std::vector<Orvex::ZQAdsImplementation::AdsRewardData> answer;
        for (std::int32_t index : videoIndices) {
            Orvex::ZQAdsImplementation::AdsRewardData reward;
            reward.Product = "coin";
            // Indices count from zero: index 0 gives 10 * 1, "x10", and index 2 gives 10 * 3,
            // "x30". The amounts differ, so a reward shown at the wrong position is noticed.
            reward.AmountText = "x" + std::to_string(10 * (index + 1));
            answer.push_back(reward);
        }
        return answer;
    }
};

// The bundled campaigns delivered from their files by the real delivery
// hook into the promotion engine (on a manual wall clock, in-memory
// records), the campaigns' layouts addressed as the programs install them
// (injected from a container holding the video rewards), and the game's
// shop window, promotion popup and main menu stand-in under the game's
// window manager.
class PromoLayoutTemplatesTest : public CorvaTest::CoreTest {
protected:
    // Checks in here are EXPECT, since ASSERT cannot be used in a constructor. A failure is
    // recorded, but the test body still runs.
    PromoLayoutTemplatesTest() {
        // The time is set before the clock is installed, so the engine does not see it jump.
        clock.Advance(std::chrono::seconds(1780272000 - PromoEngineTest::Start));
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        Platform::Assets::AssetSystem& system = ZQAddressedAssets::System();
        system.Release(system.InitializeAsync());
        // The provider joins the asset manager before the catalog is read and before the first
        // configuration is requested, so the campaign files have a reader when they are asked for.
        system.Manager().AddProvider(std::make_shared<Orvex::AddressedAssets::TextAssetProvider>(
            Platform::Http::CurlHttpClient::Shared(), rawCache));
        system.Release(system.InitializeCatalog(BundledCampaigns::Catalog(CORVA_CONTENT_DIR)));
        // Bound before the catalog is installed with this container, because the layouts draw
        // their video rewards from it. The container holds a plain pointer to the fixture's
        // member.
        container.Bind<Orvex::ZQAdsImplementation::IAdsRewardCalculator>().FromInstance(&rewards);
        PromoLayoutTemplates::InstallCatalog(&container);

        // The templates for the shop, the popup and the main menu are registered before the window
        // manager starts and opens its first window.
        Corvalis::UI::MenusShopTemplates::Register();
        Orvex::Corvalis::Shop::CorvaShopTemplates::Register();
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/MainMenu", [](Platform::GameObject& root) {
                (void)Corvalis::UI::WindowTemplateParts::AddWindow<FirstScreen>(root);
            });
        (void)Corvalis::UI::Window::MainMenu()->StandIn(Orvex::UI::UIType::Of<FirstScreen>());
        ui.RegisterEntries();
        ui.Initialize();
        EXPECT_TRUE(ui.Open(*Corvalis::UI::Window::MainMenu()));

        // Delivery, layout and actions are shared with the fixture, which polls or reads them
        // later. The product texts and the events delegate are handed over for good, as nothing
        // here looks at them again.
        PS::PromoDelegates hooks;
        hooks.DeliveryDelegate = delivery;
        hooks.LayoutDelegate = layout;
        hooks.ProductInfoDelegate = std::make_shared<NamingProducts>();
        hooks.ActionDelegate = actions;
        hooks.EventsDelegate = std::make_shared<PromoEngineTest::FakeEvents>();
        PS::PromoManager::Initialize(std::move(hooks));
        // Both loads only start here; the wait below ends when the two have finished, in whichever
        // order.
        delivery->RequestPromoConfiguration();
        layout->LoadDisplayTypes();
        // The files are read on the HTTP client's threads: the wait is on the
        // deliveries themselves, bounded by the wall clock, not a frame count.
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(
            GetEngine(),
            [&] { return delivery->AreConfigurationsLoaded() && layout->AreDisplayTypesLoaded(); }, 60));
        // Publishes what was queued during loading, so that the engine's listeners have heard of
        // it before a test body starts.
        PS::PromoEventDispatcher::PublishQueuedEvents();
    }
    void TearDown() override {
        // The catalog, the storage and the wall clock were given the addresses of fixture members.
        // They must be let go here, while those members still exist, because the process-wide
        // objects outlive the fixture.
        PromoLayoutTemplates::InstallCatalog(nullptr);
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    // Opens the shop (at `section` when given) and steps until its list has
    // been built and a frame laid out.
    Orvex::Shop::ShopDisplayComponent* OpenShop(std::optional<PS::DisplayType> section = std::nullopt) {
        // Set by the shop's own callback. The open task finishing is not enough, since the list is
        // built from layouts that arrive later.
        bool built = false;
        auto open = CorvaShopManager::EnterShopAsync(section, 0, nullptr, [&built] { built = true; });
        EXPECT_TRUE(ui.Settle(open));
        // Each layout arrives through the addressed assets a frame or so later.
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(
            GetEngine(), [&] { return built; }, 60));
        Frames(10);
        // A null answer stands for a shop that did not open or has no list under it, so callers
        // assert on the result before using it.
        auto* shop = ui.Manager().GetInstanceFromType<Corvalis::UI::ShopWindow>();
        return shop != nullptr
                   ? shop->GetGameObject()->GetComponentInChildren<Orvex::Shop::ShopDisplayComponent>()
                   : nullptr;
    }

    // The card of `offer` (the node of its "buy" button's parent) among the shown items of `list`.
    static Platform::GameObject* CardOf(Orvex::Shop::ShopDisplayComponent& list, const std::string& offer,
                                        const std::string& actionId = "buy") {
        // Takes the first match in the hierarchy. An offer can be listed in more than one section,
        // as shop_bundle_mega is under 120 and 130, so the card found depends on what is shown. An
        // action without an offer is passed over before its offer's name is read.
        for (auto* action : list.GetGameObject()->GetComponentsInChildren<PS::ActionComponent>()) {
            if (action->ActionID() == actionId && action->CurrentOffer() != nullptr &&
                action->CurrentOffer()->OfferName() == offer)
                return action->GetGameObject()->Parent();
        }
        return nullptr;
    }
    // Finds a label by its node's name. A missing node yields a text such as "(no Price)" in place
    // of a null, so the comparison fails with a message that names the node.
    static std::string TextOf(Platform::GameObject& card, const std::string& node) {
        for (auto* text : card.GetComponentsInChildren<Platform::RichText>(true)) {
            if (text->GetGameObject()->Name() == node) return text->GetText();
        }
        return "(no " + node + ")";
    }

    // Installed by address as the current wall clock, so it has to live until TearDown has taken
    // it out.
    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    // Declared ahead of rawCache, whose initializer reads its path. Members are built in this
    // order and destroyed in reverse, so the directory also outlasts the fixture's hold on the
    // store.
    CorvaTest::TempDir cacheDir;
    std::shared_ptr<Platform::Assets::ContentStore> rawCache =
        std::make_shared<Platform::Assets::ContentStore>(cacheDir.Path());
    // Stands before the container that points to it, so the container is destroyed first.
    CountingRewards rewards;
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    Platform::DiContainer container;
    // Already constructed when the constructor's body runs, but entries are registered and the
    // manager initialized only there, after the templates.
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
    // Kept by the fixture as well as the engine, so that the constructor can ask whether the
    // configurations are loaded.
    std::shared_ptr<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate> delivery =
        std::make_shared<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate>();
    std::shared_ptr<Corvalis::Promo::CorvaLayoutDelegate> layout =
        std::make_shared<Corvalis::Promo::CorvaLayoutDelegate>();
};

TEST_F(PromoLayoutTemplatesTest, TheShopListsEachBundledOfferInItsSectionWithTheCardItsSetsFill) {
    Orvex::Shop::ShopDisplayComponent* list = OpenShop();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Data, nullptr);

    // Every shop section has offers, in the list's items by section.
    std::map<std::int32_t, std::vector<std::string>> listed;
    // Offers come singly or several to a grid. Both kinds are filed under the layout type of their
    // item, while the grids are counted apart.
    int grids = 0;
    for (int i = 0; i < list->Data->Count(); ++i) {
        const auto& item = (*list->Data)[i];
        if (const auto* simple = dynamic_cast<const Orvex::Shop::SimpleLayoutModel*>(item.get())) {
            listed[item->DisplayType.LayoutType()].push_back(simple->Offer->OfferName());
        } else if (const auto* grid = dynamic_cast<const Orvex::Shop::GridLayoutModel*>(item.get())) {
            ++grids;
            for (const auto* offer : grid->Offers)
                listed[item->DisplayType.LayoutType()].push_back(offer->OfferName());
        }
    }
    // The order within a section is not what is tested, so the names are sorted to compare equal:
    // under 130, shop_bundle_mega comes before shop_progressive_videos.
    for (auto& [type, offers] : listed) std::sort(offers.begin(), offers.end());
    EXPECT_EQ(listed, (std::map<std::int32_t, std::vector<std::string>>{
                          {70, {"shop_pack_super", "shop_stamina_drink"}},
                          {80, {"shop_gems_medium"}},
                          {120, {"shop_bundle_mega"}},
                          {130, {"shop_bundle_mega", "shop_progressive_videos"}}}));
    EXPECT_EQ(grids, 1) << "the gems are one grid";
    auto* shop = ui.Manager().GetInstanceFromType<Corvalis::UI::ShopWindow>();
    // The window needs no null check here, because OpenShop has just returned a list found beneath
    // it.
    auto* manager = shop->GetGameObject()->GetComponentInChildren<CorvaShopManager>(true);
    // Matches the four layout types in the map above: 70, 80, 120 and 130.
    EXPECT_EQ(manager->ShopTabs().size(), 4u) << "one tab per section";
    bool background = false;
    // One decorator attached to a parent is enough; others may lie about without one.
    for (auto* decorator :
         list->GetGameObject()->GetComponentsInChildren<Orvex::Shop::SimpleLayoutBackground>(true))
        background = background || decorator->GetGameObject()->Parent() != nullptr;
    EXPECT_TRUE(background) << "the offer rows have their background";

    // The cards in sight, filled from their offers' sets.
    struct Card {
        const char* offer;
        const char* transaction;
        const char* product;  // the picture's product, or null
        const char* pack;     // the model's pack, or null
    };
    for (const Card& expected :
         {Card{"shop_pack_super", "buy_pack_premium_super", nullptr, "pack_premium_super"},
          Card{"shop_stamina_drink", "BuyConsumableRareStaminaDrink", "RareStaminaDrink", nullptr},
          Card{"shop_gems_medium", "buy_gems_medium", "gem", nullptr}}) {
        SCOPED_TRACE(expected.offer);
        Platform::GameObject* card = CardOf(*list, expected.offer);
        ASSERT_NE(card, nullptr) << "no card in sight";
        EXPECT_EQ(TextOf(*card, "Price"), std::string("price of ") + expected.transaction);
        auto* buy = card->GetComponentInChildren<PS::ActionComponent>();
        ASSERT_NE(buy, nullptr);
        // An action without a button and one whose button is disabled both fail here, before the
        // tap, which makes the cause easier to tell.
        EXPECT_TRUE(buy->Button() != nullptr && buy->Button()->Interactable());
        Platform::ScriptedPointer finger;
        // The tap goes through the pointer, not through a direct call of the delegate, so the way
        // from the button to the purchase is covered too.
        finger.Tap(*buy->GetGameObject());
        // Comparing the whole list also catches a tap that buys twice.
        EXPECT_EQ(actions->purchases, std::vector<std::string>{expected.transaction})
            << "the tap bought nothing";
        // The recorder is shared by all the cards. Left uncleared, the second card would find
        // buy_pack_premium_super ahead of its own transaction and fail.
        actions->purchases.clear();
        if (expected.product != nullptr) {
            auto* icon = card->GetComponentInChildren<Corvalis::Promo::ProductSpriteComponent>(true);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->ProductId(), expected.product);
        }
        auto* model = card->GetComponentInChildren<Corvalis::Views::GachaPackModelComponent>(true);
        if (expected.pack != nullptr) {
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->gachaId, expected.pack);
        } else if (model != nullptr) {
            // A card without a pack may still carry the model component, but then its pack id must
            // be empty, or it would ask for a model that the offer does not have.
            EXPECT_TRUE(model->gachaId.empty());
        }
    }
}

TEST_F(PromoLayoutTemplatesTest, TheVideoSectionShowsTheProgressiveVideosPageWithEachPositionsReward) {
    // Opening at section 130 brings the video page into view, which CardOf needs to find it.
    Orvex::Shop::ShopDisplayComponent* list = OpenShop(PS::DisplayType{130});
    ASSERT_NE(list, nullptr);
    // The page's buttons carry the action id "watch", so the default "buy" would not find it.
    Platform::GameObject* page = CardOf(*list, "shop_progressive_videos", "watch");
    ASSERT_NE(page, nullptr) << "the page is not in sight";
    EXPECT_EQ(page->GetComponentsInChildren<Corvalis::Ads::ProgressiveAdsOfferState>(true).size(),
              static_cast<std::size_t>(Corvalis::Ads::AdsMenuTemplates::ProgressiveRewardsVideoCount));
    std::vector<std::string> amounts;
    // Collected in hierarchy order, so the comparison checks each amount's position as well as its
    // value: indices 0, 1 and 2 give 10, 20 and 30.
    for (auto* amount : page->GetComponentsInChildren<Corvalis::Ads::AdsRewardAmountComponent>(true))
        amounts.push_back(amount->GetGameObject()->GetComponent<Platform::RichText>()->GetText());
    EXPECT_EQ(amounts, (std::vector<std::string>{"x10", "x20", "x30"}));
}

// The shop's single display takes the triggered rescue offer as it
// registers, so the promotion popup shows it over the shop.
TEST_F(PromoLayoutTemplatesTest, OverTheShopThePromotionPopupShowsTheRescueOfferUntilItsExitButton) {
    ASSERT_NE(OpenShop(), nullptr);
    // Nothing here opens the popup: it follows from the shop being open, some frames later, so the
    // test waits for it.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return ui.Manager().GetInstanceFromType<Corvalis::UI::PromoPopup>() != nullptr; },
        60));
    Frames(10);
    auto* popup = ui.Manager().GetInstanceFromType<Corvalis::UI::PromoPopup>();
    Platform::GameObject* page = nullptr;
    // The page has more than one action with this offer. They share the same parent, so it does
    // not matter which of them is met last.
    for (auto* action : popup->GetGameObject()->GetComponentsInChildren<PS::ActionComponent>()) {
        if (action->CurrentOffer() != nullptr && action->CurrentOffer()->OfferName() == "gem_rescue_popup")
            page = action->GetGameObject()->Parent();
    }
    ASSERT_NE(page, nullptr) << "the popup holds no rescue page";
    // The page's root bears the key of its layout, which shows that this layout was used and not
    // another one filled with the same offer.
    EXPECT_EQ(page->Name(), PromoLayoutTemplates::GemRescuePopupKey);
    EXPECT_EQ(TextOf(*page, "Price"), "price of buy_gems_small");
    EXPECT_EQ(TextOf(*page, "Amount"), "gem in buy_gems_small");
    // A set, because only the kinds of action matter here. Within this test the name hides the
    // fixture's purchase recorder.
    std::set<std::string> actions;
    for (auto* action : page->GetComponentsInChildren<PS::ActionComponent>())
        actions.insert(action->ActionID());
    EXPECT_EQ(actions, (std::set<std::string>{"buy", "close"}));

    Platform::Button* exit = popup->exitButton();
    ASSERT_NE(exit, nullptr) << "the popup has no exit button";
    exit->Click();
    // Closing takes frames, so the windows are looked up only when the manager has come to rest.
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<Corvalis::UI::PromoPopup>(), nullptr);
    // The exit button closes the popup alone and leaves the shop beneath it open.
    EXPECT_NE(ui.Manager().GetInstanceFromType<Corvalis::UI::ShopWindow>(), nullptr);
}

// The shop's own way back, for a device without a back button.
TEST_F(PromoLayoutTemplatesTest, TheShopsBackButtonReturnsToTheWindowBelow) {
    ASSERT_NE(OpenShop(), nullptr);
    auto* shop = ui.Manager().GetInstanceFromType<Corvalis::UI::ShopWindow>();
    Platform::Button* back = nullptr;
    // The button is looked up by the name its template gives it, so the test holds wherever the
    // button sits in the window.
    for (auto* button : shop->GetGameObject()->GetComponentsInChildren<Platform::Button>()) {
        if (button->GetGameObject()->Name() == Orvex::Corvalis::Shop::CorvaShopTemplates::BackButtonName)
            back = button;
    }
    ASSERT_NE(back, nullptr);
    back->Click();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(ui.Manager().GetInstanceFromType<Corvalis::UI::ShopWindow>(), nullptr);
    EXPECT_NE(ui.Manager().GetInstanceFromType<FirstScreen>(), nullptr);
}

}  // namespace
