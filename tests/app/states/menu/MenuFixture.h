/*
 * Gives menu tests a complete fake surrounding: product tables, a signed-in user, saved data, a
 * wallet, a browser and the fakes of the app states. The constructor installs the fixture's own
 * members as the implementations behind several static services, and TearDown takes them out
 * again, so the two must stay in step when a service is added. Tests then shape the surroundings
 * through small helpers that rewrite a table, fill the wallet or read back the stored record. The
 * view container fake shares the call log of the other fakes, which lets a test compare the order
 * of calls between them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TablesFixture.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/tasks/Task.h"
#include "platform/util/Browser.h"
#include "services/IQbxViewContainer.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "support/FakeAppStateSeams.h"
#include "tables/KillSwitchChecker.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"
#include "wallet/remote/DefaultExternalWallet.h"

namespace MenuTest {

// Hands out the same profile object by reference on each call, so a change that a test makes to
// `profile` is seen by code that asks later, and the other way round.
class FakeProfileManager final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData profile;
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
};

// Records what it is asked to open ("<product type>: <product>=<value> ..."
// per call) into the seams' call log; with `hold` each open waits for Release.
class RecordingViews final : public Orvex::Qbx::IQbxViewContainer {
public:
    explicit RecordingViews(CorvaTest::AppCallLog& log) : log_(log) {}

    // Opens of a message or an update complete at once even while `hold` is set; the overload for
    // product values is the one that can be held.
    Platform::Task<void> Open(std::string, const google::protobuf::Message&) override {
        log_.Add("views.Open message");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> Open(Orvex::Qbx::QbxUpdate) override {
        log_.Add("views.Open update");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> Open(
        Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> changes) override {
        // One card_of_pack with value 3 gives "views.Open gacha_card:card_of_pack=3". The
        // property's name is left out, and the product must have a type because it is
        // dereferenced.
        std::string entry = "views.Open";
        for (const auto& value : changes) {
            entry += " " + *value->Product()->Type() + ":" + value->Product()->Name() + "=" +
                     std::to_string(value->Value());
        }
        // Logged before the hold is looked at, so a test can see the request while it is still
        // pending.
        log_.Add(entry);
        if (!hold) return Platform::Task<void>::CompletedTask();
        held_.emplace_back();
        return held_.back().GetTask();
    }
    // Completes the oldest held open.
    void Release() {
        if (held_.empty()) return;
        // The source is copied out and removed before it completes, so code resumed by the
        // completion finds the list already shortened and may open another view. With nothing
        // held, Release does nothing.
        Platform::TaskCompletionSource<void> first = held_.front();
        held_.erase(held_.begin());
        first.TrySetResult();
    }

    bool hold = false;

private:
    // Not owned: the log must outlive this object, so the fixture declares `seams` before `views`.
    CorvaTest::AppCallLog& log_;
    std::vector<Platform::TaskCompletionSource<void>> held_;
};

// The bundled tables over a temporary root (the product table gains one pack
// card, "card_of_pack", of type "gacha_card"), the saved record of a signed-in
// user in memory, the wallet facade over the configured catalogue and a
// wallet mirror filled directly, the application version 1.0.0 (the bundled
// incentivized version: no soft upgrade) and a recording browser.
class MenuTest : public TablesTest::TablesTest {
protected:
    MenuTest() {
        Orvex::Qbx::RegisterQbxTables();
        const std::filesystem::path products = Tables() / "table_qbx.products.json";
        // The temporary stream lives until the end of this statement, long enough for the
        // iterators to read the whole file.
        std::string text{std::istreambuf_iterator<char>(std::ifstream(products, std::ios::binary).rdbuf()),
                         {}};
        // The row goes in front of the last ']' with a leading comma, so the bundled table must
        // hold at least one row. If the file could not be read, rfind finds nothing and insert
        // throws.
        text.insert(
            text.rfind(']'),
            ",{\"name\": \"card_of_pack\", \"type\": \"gacha_card\", \"external_product_identifier\": null, "
            "\"analytics_tag\": \"card_of_pack\", \"value_in_units\": 0}\n");
        Write("table_qbx.products.json", text);
        // From here on static services point at members of this fixture, which is why TearDown
        // must reset them before the members are destroyed.
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        auto user = std::make_shared<Orvex::User::UserData>();
        // StoredHasSeenSoftUpgrade reads the record under this same id, so the two must match.
        user->UserId = "user-1";
        Orvex::User::UserService::SetUserData(user);
        Corvalis::Services::SaveData::SessionData().Reset();
        Platform::Application::SetVersion("1.0.0");
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Orvex::Qbx::Wallet::SetImplementation(&wallet);
        Platform::Browser::SetCurrent(&browser);
    }
    // The saved data is reset and its cache cleared while the user and persistence services still
    // have their implementations; those go afterwards, and the base fixture's own cleanup comes
    // last.
    void TearDown() override {
        Platform::Browser::SetCurrent(nullptr);
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        // A test's level source may refer to its locals, so it must not stay behind after the
        // test.
        Corvalis::Configuration::KillSwitchChecker::SetPlayerLevelSource({});
        Corvalis::Services::SaveData::SessionData().Reset();
        Corvalis::Services::SaveData::Instance().ClearCachedInfo();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    // Sets the incentivized version of the row "ANDROID".
    void Incentivize(const std::string& version) {
        // Replaces the whole table by this single row; the version is pasted into the JSON
        // unescaped.
        Write("table_MinClientVersions.json",
              "[{\"platform\": \"ANDROID\", \"incentivized_version\": \"" + version + "\"}]");
    }
    // Replaces the wallet's values with (product, property, value) triples.
    void Hold(const std::vector<std::tuple<std::string, std::string, std::int64_t>>& held) {
        std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue>> values;
        for (const auto& [product, property, value] : held) {
            auto entity = catalogue.GetProduct(product);
            // A product missing from the catalogue is reported by name, but the loop goes on with
            // a null entity.
            EXPECT_NE(entity, nullptr) << product;
            values.push_back(std::make_shared<Orvex::Qbx::DefaultProductPropertyValue>(
                entity, catalogue.GetProperty(property), value));
        }
        const auto collection = Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>::Of(values);
        std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> changes;
        // A failed ASSERT returns from this helper alone; the calling test continues.
        ASSERT_TRUE(wallet.Set(&collection, changes));
    }
    // The stored record's session flag (saved at once by its setter).
    [[nodiscard]] static bool StoredHasSeenSoftUpgrade() {
        // Nothing stored yet gives the empty default and so false. The search expects compact JSON
        // without a space after the colon.
        const std::string text = Orvex::Persistence::PersistenceService::Get<std::string>(
            "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1");
        return text.find("\"hasSeenSoftUpgrade\":true") != std::string::npos;
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    // Declared before `wallet`, which takes its address.
    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    Orvex::Qbx::DefaultExternalWallet wallet{&catalogue};
    Platform::RecordingBrowser browser;
    CorvaTest::FakeAppStateSeams seams;
    RecordingViews views{seams.log};
    FakeProfileManager profiles;
};

}  // namespace MenuTest
