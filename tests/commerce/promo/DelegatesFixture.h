/*
 * Builds a complete promotion environment for a test by pointing process-wide holders (clock,
 * promotion storage, wallet catalogue, wallet, wallet service) at objects owned by the fixture.
 * The constructor installs them and TearDown clears them, so a test body runs with all of them in
 * place. Table data comes from a temporary copy of the bundled folder, which a test may overwrite
 * before the tables are read. Wallet contents are written through the real wallet facade, while
 * wallet service events and limits are steered through the public fields of the fake.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PromoEngineFixture.h"
#include "ServiceTestSupport.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "match/driver/MatchSeams.h"
#include "platform/util/WallClock.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"
#include "services/UserProfileData.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "support/FakePromoGameSeams.h"
#include "support/LogCapture.h"
#include "tables/GameContent.h"
#include "wallet/IQbxService.h"
#include "wallet/QbxHolders.h"
#include "wallet/remote/DefaultExternalWallet.h"

namespace DelegatesTest {

namespace PS = Orvex::PromoSystem;
namespace Qbx = Orvex::Qbx;

// The wallet service as the hooks see it: updates raised on cue (from any
// thread), and a set of transactions at their claim limit.
class FakeQbxService final : public Qbx::IQbxService {
public:
    // The handler is copied into the subscribed lambda, so it outlives this call. A test raises an
    // update through the updates source, and the returned subscription is what ties the handler to
    // it.
    Platform::Subscription OnUpdateEvent(Qbx::OnUpdateEventHandler handler) override {
        return updates.Subscribe([handler](const Qbx::QbxUpdate& update) { handler(update); });
    }
    const Qbx::TransactionForProductCallback& DefaultTransactionCallback() const override { return callback; }
    void SetDefaultTransactionCallback(Qbx::TransactionForProductCallback c) override {
        callback = std::move(c);
    }
    bool CanPerformTransaction(const Qbx::TransactionPtr&, Qbx::TransactionErrorPtr&) override {
        return true;
    }
    bool HasTransactionReachedLimit(const Qbx::TransactionPtr& transaction,
                                    Qbx::TransactionErrorPtr&) override {
        // Limits are matched by transaction name, so a test inserts a name into limitReached to
        // make that transaction report its limit. A null transaction counts as not limited, and
        // the error argument is left untouched in both cases.
        return transaction != nullptr && limitReached.contains(transaction->Name());
    }
    bool TryGetRealPriceStringForProduct(const std::string&, std::string& price) override {
        // The output is cleared as well as returning false, so a caller's earlier price text
        // cannot survive a failed lookup.
        price.clear();
        return false;
    }
    Platform::Task<Qbx::QbxUpdate> StartTransaction(Qbx::TransactionPtr,
                                                    std::optional<Qbx::AssociatedData>) override {
        // Thrown directly from the call and not stored in a task, so a test that reaches this by
        // accident fails at the point of the call.
        throw std::logic_error("not used");
    }
    Platform::Task<Qbx::RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<Qbx::TransactionPtr>>) override {
        throw std::logic_error("not used");
    }

    Platform::EventSource<const Qbx::QbxUpdate&> updates;
    std::set<std::string> limitReached;
    Qbx::TransactionForProductCallback callback;
};

class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

// An engine on the manual clock with the bundled tables over a temporary
// copy (so a test may rewrite one), the wallet facade over a code-built
// catalogue (ServiceTest::Catalogue, gaining the property "cards") and a
// wallet mirror, the fake wallet service installed, and the promotion engine
// with in-memory records.
class DelegatesTest : public CorvaTest::CoreTest {
protected:
    // Members are fully constructed before this body runs, so their addresses can be handed to the
    // global holders here.
    DelegatesTest() {
        Platform::WallClock::SetCurrent(&clock);
        PS::PromoSystem::Instance().SetStorage(&storage);
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Configuration::GameContent::AddDataAssets(CORVA_CONTENT_DIR);
        const std::filesystem::path tables =
            root.Path() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder;
        // The target folder is created first, then the contents of the bundled folder are copied
        // into it recursively.
        std::filesystem::create_directories(tables);
        std::filesystem::copy(std::filesystem::path(CORVA_CONTENT_DIR) /
                                  Orvex::Configuration::FolderFileReader::ConfigurationsFolder,
                              tables, std::filesystem::copy_options::recursive);
        // The configuration is installed from the temporary root only once the copy is complete,
        // so lookups see the copied tables and the bundled files stay unmodified.
        loader = Corvalis::Configuration::GameContent::InstallConfiguration(root.Path());
        catalogue.properties.push_back(std::make_shared<ServiceTest::Property>("cards"));
        Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Qbx::Wallet::SetImplementation(&wallet);
        Qbx::QbxService::SetImplementation(&qbx);
    }
    void TearDown() override {
        // Cleanup runs first, while the wallet, storage and clock are still installed, and the
        // delegates are then replaced by an empty set. The holders are cleared afterwards because
        // they point at members that are destroyed with the fixture.
        PS::PromoManager::Cleanup();
        PS::PromoManager::InitializeDelegates({});
        Qbx::QbxService::SetImplementation(nullptr);
        Qbx::Wallet::SetImplementation(nullptr);
        Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        PS::PromoSystem::Instance().SetStorage(nullptr);
        Platform::WallClock::SetCurrent(nullptr);
        CorvaTest::CoreTest::TearDown();
    }

    // Replaces a bundled table file of the temporary copy (before its first read).
    void WriteTable(const std::string& fileName, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is complete when the method returns. Truncation drops the bundled text
        // entirely.
        std::ofstream(root.Path() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder / fileName,
                      std::ios::binary | std::ios::trunc)
            << text;
    }

    // Writes the wallet's values (product, property, value).
    void Hold(const ServiceTest::Triples& held) {
        // Each triple is resolved to a value through the catalogue, and the whole set goes to the
        // wallet in one call. The assertion leaves only this helper when it fails, so the calling
        // test still continues.
        std::vector<Qbx::ValuePtr<Qbx::IProductPropertyValue>> values;
        for (const auto& [product, property, value] : held)
            values.push_back(catalogue.Value(product, property, value));
        const auto collection = Qbx::ValueCollection<Qbx::IProductPropertyValue>::Of(values);
        std::shared_ptr<const Qbx::ProductPropertyValueChanges> changes;
        ASSERT_TRUE(wallet.Set(&collection, changes));
    }

    Platform::ManualWallClock clock;
    PS::MemoryPromoStorage storage;
    CorvaTest::TempDir root;
    std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> loader;
    ServiceTest::Catalogue catalogue;
    // Declared after the catalogue because it is built with its address; members are destroyed in
    // reverse order, so the wallet also goes first.
    Qbx::DefaultExternalWallet wallet{&catalogue};
    FakeQbxService qbx;
    CorvaTest::FakeInAppPurchasesService store;
    FakeProfiles profiles;
    CorvaTest::LogCapture log;
};

}  // namespace DelegatesTest
