/*
 * Runs the bundled campaign files through asset loading and the promotion engine, then checks what
 * the engine holds. The fixture installs a clock, in-memory storage, a text provider and the
 * catalogue in process-wide singletons, and takes the engine's share back out in TearDown. The
 * test registers the hooks, starts both loads, pumps frames until the hooks report completion, and
 * only then reads the log, the display types and the offers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PromoEngineFixture.h"
#include "commerce/promo/BundledCampaigns.h"
#include "commerce/promo/CorvaLayoutDelegate.h"
#include "core/environment/TextAssetProvider.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ContentStore.h"
#include "platform/http/HttpClient.h"
#include "platform/util/WallClock.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace {

namespace PS = Orvex::PromoSystem;
using Corvalis::Promo::BundledCampaigns;
using Orvex::AddressedAssets::ZQAddressedAssets;

// The bundled campaigns behind asset addressing, read from their files by
// the text provider, delivered by the real delivery hook into the promotion
// engine on a manual wall clock (2026-06-01) with in-memory records.
class BundledCampaignsTest : public CorvaTest::CoreTest {
protected:
    BundledCampaignsTest() {
        // The step is a difference from the engine tests' own start time, so the clock lands on
        // 1780272000 if it begins at that start.
        clock.Advance(std::chrono::seconds(1780272000 - PromoEngineTest::Start));
        Platform::WallClock::SetCurrent(&clock);
        // The singletons receive raw pointers to fixture members here, so TearDown has to clear
        // them before those members are destroyed.
        PS::PromoSystem::Instance().SetStorage(&storage);
        Platform::Assets::AssetSystem& system = ZQAddressedAssets::System();
        system.Release(system.InitializeAsync());
        system.Manager().AddProvider(std::make_shared<Orvex::AddressedAssets::TextAssetProvider>(
            Platform::Http::CurlHttpClient::Shared(), rawCache));
        // The handle's status is read before the handle is released. EXPECT is used because fatal
        // assertions cannot be used in a constructor.
        auto added = system.InitializeCatalog(BundledCampaigns::Catalog(CORVA_CONTENT_DIR));
        EXPECT_EQ(added.Status(), Platform::Assets::AsyncOperationStatus::Succeeded);
        system.Release(added);
    }
    // The engine is cleaned up and its hooks replaced with empty ones while storage and clock are
    // still attached; detaching those first would leave the cleanup without them.
    void TearDown() override {
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    CorvaTest::TempDir cacheDir;
    // Members are built in declaration order, so cacheDir must stay above this line, which reads
    // its path.
    std::shared_ptr<Platform::Assets::ContentStore> rawCache =
        std::make_shared<Platform::Assets::ContentStore>(cacheDir.Path());
    // Constructed before the constructor body runs, so it already exists while the catalogue is
    // being added.
    CorvaTest::LogCapture log;
};

TEST_F(BundledCampaignsTest, LoadThroughTheRealDeliveryWithoutAnErrorLine) {
    // Both hooks stay in local shared pointers because the hooks struct is moved into the engine
    // and the test still has to query them.
    auto delivery = std::make_shared<Orvex::PromoSystemAddressedSupport::AddressedDeliveryDelegate>();
    auto layout = std::make_shared<Corvalis::Promo::CorvaLayoutDelegate>();
    PS::PromoDelegates hooks;
    hooks.DeliveryDelegate = delivery;
    hooks.LayoutDelegate = layout;
    hooks.EventsDelegate = std::make_shared<PromoEngineTest::FakeEvents>();
    PS::PromoManager::Initialize(std::move(hooks));

    delivery->RequestPromoConfiguration();
    layout->LoadDisplayTypes();
    // The files are read on the HTTP client's threads: the wait is on the
    // deliveries themselves, bounded by the wall clock, not a frame count.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return delivery->AreConfigurationsLoaded() && layout->AreDisplayTypesLoaded(); },
        60));

    // Reading the counts after the wait covers the whole load; on failure the captured texts are
    // printed, so the offending line is visible.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u)
        << ::testing::PrintToString(log.Texts(Platform::LogLevel::Error));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u)
        << ::testing::PrintToString(log.Texts(Platform::LogLevel::Warning));

    // The whole map is compared, so an extra, missing or renamed display type fails as well as a
    // wrong number.
    const PS::LayoutDelegate::DisplayTypeMap expectedTypes{{10, "PromotionPopup"},
                                                           {70, "ShopOffers"},
                                                           {80, "ShopGems"},
                                                           {120, "ShopBundles"},
                                                           {130, "StartPagePopup"}};
    EXPECT_EQ(layout->GetPromotionDisplayTypes(), expectedTypes);

    const struct {
        const char* offer;
        const char* campaign;
    } offers[] = {{"shop_pack_super", "corva_shop_launch"},
                  {"shop_gems_medium", "corva_shop_launch"},
                  {"shop_bundle_mega", "corva_shop_launch"},
                  {"gem_rescue_popup", "corva_gem_rescue"}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.offer);
        PS::Offer* offer = PS::PromoSystem::Instance().GetOffer(o.offer);
        // Fatal on purpose: the next line dereferences the pointer.
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->Config()->campaignId, o.campaign);
    }
    EXPECT_EQ(delivery->AddressedAssetReferences().count("corva_shop_launch"), 1u);
}

}  // namespace
