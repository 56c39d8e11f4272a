/*
 * Gives collection tests an engine whose wallet, settings, player profile, upgrade requests and
 * popups are fakes held in memory. The fixture registers the asset types and tables, installs
 * pointers to its own fakes as the character services, and clears the shared registries both
 * before and after a test. A derived test writes its table files, installs them with UseTables,
 * then adds collection documents and loads the registries from them; UseBundledContent takes both
 * from the bundled folder instead. Tests steer the code by changing the fakes' public fields, so a
 * fake answers with whatever was set last.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "characters/UpgradeManager.h"
#include "core/config/ConfigurationService.h"
#include "core/config/FolderFileReader.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/tasks/Task.h"
#include "support/CoreFixture.h"
#include "tables/GameContent.h"

namespace CharactersTest {

namespace C = Corvalis::Characters;
using Response = vorlink::user_proto::UpgradeProductResponse;

// The wallet as the collection reads it, filled directly: values by
// (product, property), and upgrade prices by transaction.
class FakeWallet final : public C::ICollectionWallet {
public:
    // A pair that was never set reads as 0, so an item a test does not mention counts as level 0
    // with no cards.
    std::map<std::pair<std::string, std::string>, std::int64_t> values;
    // Read by the two price getters but not by HasEnoughCurrency, which looks in coinCosts; a test
    // that needs both answers has to fill both maps.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> prices;  // transaction -> (cards, coins)
    std::map<std::string, std::int64_t> coinCosts;                        // fee transaction -> coins
    std::vector<std::pair<std::string, std::int64_t>> notEnoughCurrency;

    void Set(const std::string& product, const std::string& property, std::int64_t value) {
        values[{product, property}] = value;
    }
    [[nodiscard]] std::int64_t GetProductPropertyValueInWallet(const std::string& product,
                                                               const std::string& property) const override {
        // Uses find because the method is const, and so that a read never adds an entry to the
        // map.
        auto it = values.find({product, property});
        return it == values.end() ? 0 : it->second;
    }
    [[nodiscard]] std::int64_t GetTransactionProperty(const std::string& transaction,
                                                      const std::string& property) const override {
        auto it = prices.find(transaction);
        // The || binds tighter than the ?:, so both an unknown transaction and a property other
        // than "cards" give 0. With prices {10, 50}, "cards" gives 10.
        return it == prices.end() || property != "cards" ? 0 : it->second.first;
    }
    [[nodiscard]] std::int64_t GetTransactionCostProductAmount(
        const std::string& product, const std::string& transaction) const override {
        auto it = prices.find(transaction);
        // The counterpart of the card price: with prices {10, 50}, "coin" gives 50 and another
        // product gives 0.
        return it == prices.end() || product != "coin" ? 0 : it->second.second;
    }
    [[nodiscard]] bool HasEnoughCurrency(const std::string& transaction) const override {
        auto it = coinCosts.find(transaction);
        // A transaction without a listed cost is affordable. With a cost of 50, an amount of 49
        // fails and 50 passes; the check deducts nothing.
        return it == coinCosts.end() || GetProductPropertyValueInWallet("coin", "amount") >= it->second;
    }
    void SendNotEnoughCurrencyEvent(const std::string& product, std::int64_t amount) override {
        notEnoughCurrency.emplace_back(product, amount);
    }
};

class FakeSettings final : public C::IUserSettings {
public:
    std::map<std::string, std::string> settings;
    std::map<C::TabID, std::uint32_t> lastUnlocked;
    std::string GetUserSetting(const std::string& id) override {
        auto it = settings.find(id);
        // A missing setting and one stored as an empty string look the same to the caller.
        return it == settings.end() ? std::string() : it->second;
    }
    // The last argument is ignored and StoreSettingsOnServer does nothing, so a value lives in the
    // map alone.
    void SetUserSetting(const std::string& id, const std::string& value, bool) override {
        settings[id] = value;
    }
    void StoreSettingsOnServer() override {}
    // The lookup inserts a 0 for a tab not seen before, so an unset tab reads as level 0.
    std::uint32_t LastUnlockedItemTierLevel(C::TabID tab) override { return lastUnlocked[tab]; }
    bool HasTierBeenPlayed(const std::string& tierId) override {
        // For "tier1" the key is "tier1_played", and only the exact text "1" counts as played.
        return GetUserSetting(tierId + "_played") == "1";
    }
};

class FakeProfile final : public C::IPlayerProfile {
public:
    std::uint32_t level = 1;
    std::uint32_t Level() override { return level; }
};

// Upgrade requests answered by the test, one pending source per request.
class FakeUpgradeRequests final : public C::IUpgradeRequests {
public:
    std::vector<std::string> sent;
    // Entry i answers sent[i]. A further request can reallocate the vector, so a reference to an
    // entry must not be kept across one.
    std::vector<Platform::TaskCompletionSource<std::optional<Response>>> pending;
    // The task stays unfinished until the test completes its source, which lets a test look at the
    // state while a request is under way.
    Platform::Task<std::optional<Response>> SendUpgradeProductRequest(const std::string& productId) override {
        sent.push_back(productId);
        pending.emplace_back();
        return pending.back().GetTask();
    }
};

class FakePopups final : public C::IUpgradePopups, public C::IButtonSound, public C::IProductCatalogue {
public:
    std::vector<std::string> shown;
    int exits = 0;
    int sounds = 0;
    // Both callbacks are dropped, so no popup button can be pressed from a test; only the content
    // text is recorded.
    void EnterUpgradeFailedPopUp(std::function<void()>, std::function<void()>,
                                 const std::string& content) override {
        shown.push_back(content);
    }
    void ExitTopPopup() override { ++exits; }
    void PlayButtonSound() override { ++sounds; }
    std::shared_ptr<const Platform::Sprite> SingleProductSprite(const std::string&) override {
        return nullptr;
    }
    bool HasProductAsset(const std::string&) override { return false; }
    bool IsStackProduct(const std::string&) override { return false; }
    std::shared_ptr<const Platform::Sprite> StackProductSprite(const std::string&) override {
        return nullptr;
    }
};

// An engine with the collection's services installed as fakes and a content
// root whose tables and data assets a test writes (or the bundled content).
class CollectionTest : public CorvaTest::CoreTest {
protected:
    CollectionTest() {
        C::RegisterCharacterDataAssetTypes();
        Corvalis::Configuration::RegisterGameTables();
        C::CharacterServices services;
        // The fakes are declared at the end of the class but are already constructed when this
        // body runs, so their addresses are valid here.
        services.Wallet = &wallet;
        services.UserSettings = &settings;
        services.PlayerProfile = &profile;
        services.UpgradeRequests = &requests;
        services.Popups = &popups;
        services.ButtonSound = &popups;
        services.Products = &popups;
        C::CharacterServices::Install(services);
        // The registries are static and outlive a fixture, so items loaded by an earlier test in
        // the same process must go first.
        ResetRegistries();
        // An output file stream does not create missing folders, so Table depends on this
        // directory.
        std::filesystem::create_directories(Tables());
    }
    // The services point into this fixture, so they are reset before its fakes are destroyed. The
    // base teardown runs last, after the registries and configuration are released.
    void TearDown() override {
        ResetRegistries();
        C::CharacterServices::Reset();
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        CoreTest::TearDown();
    }
    static void ResetRegistries() {
        C::Characters::ResetForTests();
        C::Equipments::ResetForTests();
        C::CharacterRarities::ResetForTests();
        C::UpgradeManager::Instance().ResetForTests();
    }

    [[nodiscard]] std::filesystem::path Root() const { return dataDir.Path() / "content"; }
    [[nodiscard]] std::filesystem::path Tables() const {
        return Root() / Orvex::Configuration::FolderFileReader::ConfigurationsFolder;
    }
    void Table(const std::string& name, const std::string& json) const {
        // The temporary stream closes at the end of the statement, so the text is in the file when
        // Table returns. Writing the same name again replaces the earlier table.
        std::ofstream(Tables() / ("table_" + name + ".json"), std::ios::binary | std::ios::trunc) << json;
    }
    void UseTables() { Corvalis::Configuration::GameContent::InstallConfiguration(Root()); }
    // The bundled content's tables, and its registries and catalogues loaded.
    void UseBundledContent() {
        const std::filesystem::path root = CORVA_CONTENT_DIR;
        Corvalis::Configuration::GameContent::InstallConfiguration(root);
        Platform::Assets::DataAssetRegistry::AddDataFolder(root / "DataAssets");
        // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
        // for a fatal failure itself.
        ASSERT_TRUE(C::Characters::Load());
        ASSERT_TRUE(C::Equipments::Load());
    }
    // A registry collection document from (type, name, data) items.
    static void AddCollection(const std::string& identifier, const std::string& collectionType,
                              const std::vector<std::tuple<std::string, std::string, std::string>>& items) {
        // The data part is pasted in as raw JSON, while names and types go between quotes
        // unescaped, so they must not contain quotes or backslashes. Items are numbered from 0:
        // the first of "fixture-characters" becomes "fixture-characters-0".
        std::string text = R"({"identifier": ")" + identifier + R"(", "collectionType": ")" + collectionType +
                           R"(", "items": [)";
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& [type, name, data] = items[i];
            if (i > 0) text += ",";
            text += R"({"identifier": ")" + identifier + "-" + std::to_string(i) + R"(", "name": ")" + name +
                    R"(", "type": ")" + type + R"(", "data": )" + data + "}";
        }
        text += "]}";
        ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddCollectionText(text, identifier));
    }

    FakeWallet wallet;
    FakeSettings settings;
    FakeProfile profile;
    FakeUpgradeRequests requests;
    FakePopups popups;
};

}  // namespace CharactersTest
