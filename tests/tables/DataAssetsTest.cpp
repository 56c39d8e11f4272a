/*
 * Checks the lookups over the bundled data assets and the loader that adds further collections
 * while the program runs. The fixture connects an in-memory provider and a location map to the
 * addressed-asset system. A test puts a text in with Serve, and a load of that key then goes
 * through its location to the provider. Keys marked slow complete a frame later, so a test can
 * look at a load that is still pending.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceManager.h"
#include "tables/AssetLoader.h"
#include "tables/CountryInfoService.h"
#include "tables/DataAssets.h"

using namespace Corvalis::Configuration;
using Platform::Assets::DataAssetRegistry;

namespace {

// Serves text assets from memory: at once, or in the next frame for keys
// marked slow.
class MemoryTextProvider final : public Platform::Assets::IResourceProvider {
public:
    // Serve writes the same id into each location, so that the location names this provider as the
    // one that loads it.
    static constexpr const char* Id = "Tests.MemoryTextProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const Platform::Assets::ProvideHandle& handle) override {
        // at throws for a key without a text, so Serve stores the text before it adds the location
        // that leads here.
        auto text = std::make_shared<Platform::Assets::TextAsset>(texts.at(handle.Location().InternalId()));
        if (slow.contains(handle.Location().InternalId())) {
            handle.CompleteInNextFrame(text, true);
        } else {
            handle.Complete(text, true);
        }
    }

    std::map<std::string, std::string> texts;
    // A key in this set needs an entry in texts as well, since Provide reads the text before it
    // looks here.
    std::set<std::string> slow;
};

class DataAssetsTest : public TablesTest::TablesTest {
protected:
    // The location map is still empty at this point. Serve later fills the same map through the
    // shared pointer, so texts served in a test body are found without adding the locator again.
    DataAssetsTest() {
        auto& system = Orvex::AddressedAssets::ZQAddressedAssets::System();
        system.Manager().AddProvider(provider);
        system.AddResourceLocator(locations);
    }
    // The key doubles as the location's internal id, which is the name Provide looks the text up
    // by. Serving a key again replaces its text but leaves an earlier slow mark in place.
    void Serve(const std::string& key, std::string text, bool slow = false) {
        provider->texts[key] = std::move(text);
        if (slow) provider->slow.insert(key);
        locations->Add(key, std::make_shared<Platform::Assets::ResourceLocation>(
                                key, key, MemoryTextProvider::Id, Platform::Assets::TextAsset::TypeName));
    }

    std::shared_ptr<MemoryTextProvider> provider = std::make_shared<MemoryTextProvider>();
    std::shared_ptr<Platform::Assets::ResourceLocationMap> locations =
        std::make_shared<Platform::Assets::ResourceLocationMap>("tests");
};

TEST_F(DataAssetsTest, LocatedObjectsStandForTheBundledPlainDataAssets) {
    LocatedObject* buildNumber = LocatedObject::BuildNumber();
    ASSERT_NE(buildNumber, nullptr);
    auto* variable = buildNumber->ObjectAs<BuildNumberVariable>();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->BuildNumber(), 1);
    // Pointers are compared here: a second call has to give the same object, not an equal copy.
    EXPECT_EQ(LocatedObject::BuildNumber(), buildNumber);

    LocatedObject* cardTemplate = LocatedObject::RewardCardDisplayTemplate();
    ASSERT_NE(cardTemplate, nullptr);
    auto* reference = cardTemplate->ObjectAs<RewardCardDisplayReference>();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->RewardCardSpriteDisplay(), "RewardCardSpriteDisplay");
    // The count covers the whole list, so a further located object in the content changes this
    // number.
    EXPECT_EQ(AssetLocator::Values()->Count(), 2u);
}

TEST_F(DataAssetsTest, FixedTextsAndIconPresetsAreTheBundledItems) {
    ASSERT_NE(ScriptableString::ProfilePic(), nullptr);
    EXPECT_EQ(ScriptableString::ProfilePic()->String(), "https://assets.corva.example/bot-avatars");
    ASSERT_NE(ScriptableString::RatePopUpAppleUrl(), nullptr);

    // The accessors are held as function pointers so that one loop can check that each shortcut
    // and the lookup by name end at the same object.
    struct Case {
        DailyDealsIconPreset* (*accessor)();
        const char* name;
        float scale;
        float offsetY;
    };
    const std::vector<Case> cases = {{&DailyDealsIconPreset::Equipment, "Equipment", 1.1f, -6},
                                     {&DailyDealsIconPreset::Character, "Character", 1.3f, -12},
                                     {&DailyDealsIconPreset::Power, "Power", 0.9f, 0},
                                     {&DailyDealsIconPreset::Currency, "Currency", 1.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyDealsIconPreset* preset = c.accessor();
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(DailyDealsIconPresets::GetItem(c.name), preset);
        EXPECT_FLOAT_EQ(preset->Scale(), c.scale);
        EXPECT_FLOAT_EQ(preset->PositionOffset().y, c.offsetY);
    }
    EXPECT_EQ(DailyDealsIconPresets::GetItem("Nothing"), nullptr);
}

TEST_F(DataAssetsTest, CountriesAreFoundByCodeWithoutRegardToCase) {
    struct Case {
        const char* code;
        const char* found;  // null: none
    };
    // "dE" finds "DE" although neither case matches throughout, while "gbr" starts with a known
    // code and still finds nothing: the whole code has to match, not a prefix.
    const std::vector<Case> cases = {{"gb", "GB"},    {"GB", "GB"},  {"dE", "DE"},
                                     {"xx", nullptr}, {"", nullptr}, {"gbr", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CountryInfo* country = CountryInfoService::Instance().FindCountryByCode(c.code);
        if (c.found == nullptr) {
            EXPECT_EQ(country, nullptr);
        } else {
            ASSERT_NE(country, nullptr);
            EXPECT_EQ(country->Code(), c.found);
        }
    }
    CountryInfo* germany = CountryInfoService::Instance().FindCountryByCode("de");
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->CountryName(), "Germany");
    EXPECT_EQ(germany->LanguangeName(), "German");
}

TEST_F(DataAssetsTest, OfTwoCountriesWithOneCodeTheFirstWins) {
    // The codes "GB" and "gb" collide once case is ignored. Asking for "Gb" matches neither
    // spelling exactly, so the order of the items decides and not a closer spelling. The bundled
    // countries have a GB too, yet the answer has to come from this collection.
    ASSERT_TRUE(DataAssetRegistry::AddCollectionText(
        R"({"identifier": "a54436ad063e4f14ad8830315157c4bc", "collectionType": "CountryInfoCollection",
            "itemType": "CountryInfo", "items": [
              {"identifier": "01", "name": "First", "data": {"code": "GB", "name": "First"}},
              {"identifier": "02", "name": "Second", "data": {"code": "gb", "name": "Second"}}]})",
        "test countries"));
    CountryInfo* country = CountryInfoService::Instance().FindCountryByCode("Gb");
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->CountryName(), "First");
}

TEST_F(DataAssetsTest, AFlagIsGivenOnlyWhenItsLoadCompletesAtOnce) {
    // Flag keys are "Flags/" and the code in lower case, although the country's own code is in
    // upper case: DE has the key Flags/de.
    Serve("Flags/gb", "gb flag");
    Serve("Flags/de", "de flag", /*slow=*/true);

    auto flag = CountryInfoService::Instance().GetCountryFlagByCode("gb");
    auto* text = dynamic_cast<Platform::Assets::TextAsset*>(flag.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "gb flag");

    // The request does not wait for the next frame, in which the slow load would complete, so the
    // answer is null and a warning tells why.
    EXPECT_EQ(CountryInfoService::Instance().GetCountryFlagByCode("de"), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[CountryInfo] The flag Flags/de of DE is not loaded yet; no flag is shown."));
    EXPECT_EQ(CountryInfoService::Instance().GetCountryFlagByCode("xx"), nullptr);
}

// Content without pictures (the bundled content has none): no flag, no
// warning, one debug line however often the flag is asked for.
TEST_F(DataAssetsTest, AFlagTheContentHasNoPictureForIsNoneSaidOnceAtDebugLevel) {
    // Nothing is served in this test, so the key has no location. That is a different case from a
    // load that is merely late, and it must not warn.
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(CountryInfoService::Instance().GetCountryFlagByCode("de"), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
    std::size_t said = 0;
    for (const std::string& text : log.Texts(Platform::LogLevel::Debug)) {
        // Only this exact text is counted, so other debug lines do not disturb the result.
        said += text == "[CountryInfo] The content has no flag Flags/de of DE; no flag is shown." ? 1 : 0;
    }
    EXPECT_EQ(said, 1u);
}

TEST_F(DataAssetsTest, TheAssetLoaderWithAnEmptyListCompletesAtOnce) {
    Platform::GameObject* node = GetEngine().CreateGameObject("loader");
    auto* loader = node->AddComponent<AssetLoader>();
    // No list has been set and no frame is run before the check, so the task has to be complete
    // when the call returns.
    Platform::Task<void> done = loader->InitializeAsync();
    EXPECT_TRUE(done.IsCompletedSuccessfully());
}

TEST_F(DataAssetsTest, TheAssetLoaderLoadsItsListAndAddsTheCollectionsItFinds) {
    // The slow mark keeps the whole task open after the call returns, which the check for an
    // incomplete task below depends on.
    Serve("DataAssets/Extra", R"({"identifier": "e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1", "name": "Extra",
                                  "itemType": "ScriptableString",
                                  "items": [{"identifier": "01", "name": "Hello", "data": {"string": "hi"}}]})",
          /*slow=*/true);
    // A text that is no collection must be passed over without failing the load.
    Serve("Other/Text", "not a collection");
    Platform::GameObject* node = GetEngine().CreateGameObject("loader");
    auto* loader = node->AddComponent<AssetLoader>();
    loader->SetAssetList({"DataAssets/Extra", "Other/Text"});

    Platform::Task<void> done = loader->InitializeAsync();
    EXPECT_FALSE(done.IsCompleted());
    Await(done);
    auto* hello = DataAssetRegistry::FindItem<ScriptableString>("e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1", "01");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->String(), "hi");
    // The registry is static and not tied to the loader's node, so the added collection is taken
    // out by hand.
    DataAssetRegistry::Remove("e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1e1");
}

TEST_F(DataAssetsTest, TheAssetLoaderFailsWithTheFirstFailedLoad) {
    Serve("Other/Text", "text");
    Platform::GameObject* node = GetEngine().CreateGameObject("loader");
    auto* loader = node->AddComponent<AssetLoader>();
    // Two missing keys make the order visible: the failure has to name Missing/One, the earlier in
    // the list. The text that loads before them must not hide it.
    loader->SetAssetList({"Other/Text", "Missing/One", "Missing/Two"});
    Platform::Task<void> done = loader->InitializeAsync();
    try {
        Await(done);
        FAIL() << "the load of a missing key succeeded";
    } catch (const Platform::Assets::InvalidKeyException& e) {
        EXPECT_EQ(e.Key(), "Missing/One");
    }
}

}  // namespace
