/*
 * Runs the asset system against a temporary build folder, a content store and a loopback HTTP
 * server, and checks catalog parsing, property replacement and the store on their own. Catalogs
 * map keys to locations, a location names its provider and dependencies, and loads return handles
 * that the tests release to bring the count of active resources down. Assets registered in code
 * are ready within the request, whereas loads from bundles need frames to be pumped. The fixture
 * prepares one local bundle holding one text asset; tests that need more add their own catalogs or
 * locations.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Providers.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"

using namespace Platform;
using namespace Platform::Assets;

namespace {

// Builds the JSON text of a bundle with one asset: Bundle("a.json", "A") gives format 1 and an
// assets object that maps "a.json" to "A".
std::string Bundle(const std::string& name, const std::string& text) {
    return nlohmann::json{{"format", 1}, {"assets", {{name, text}}}}.dump();
}

class Assets : public CorvaTest::EngineTest {
protected:
    // The catalog is added only after initialization, and each setup handle is released once used,
    // so these operations do not disturb the resource counts that tests compare.
    Assets() : system(AssetSystemSettings{build.Path(), dataDir.Path() / "store", nullptr}) {
        auto init = system.InitializeAsync();
        system.Release(init);
        std::ofstream(build.Path() / "local.bundle") << Bundle("a.json", "A");
        // The bundle was just written to the build folder and is named here through {RuntimePath},
        // which the system replaces when it loads.
        bundleLocation = std::make_shared<ResourceLocation>("local_bundle", "{RuntimePath}/local.bundle",
                                                            AssetBundleProvider::Id, AssetBundle::TypeName);
        auto catalog = std::make_shared<ContentCatalogData>();
        catalog->AddEntry({"local_bundle"}, bundleLocation);
        // Two keys lead to one location, so loads by "a.json" and by "label" meet in the same
        // operation. The bundle is its dependency, so loading the asset loads the bundle too.
        catalog->AddEntry({"a.json", "label"},
                          std::make_shared<ResourceLocation>("a.json", "a.json", BundledAssetProvider::Id,
                                                             TextAsset::TypeName,
                                                             std::vector<LocationPtr>{bundleLocation}));
        auto added = system.InitializeCatalog(catalog);
        EXPECT_EQ(added.Status(), AsyncOperationStatus::Succeeded);
        system.Release(added);
    }
    template <class T>
    void Await(const AsyncOperationHandle<T>& handle) {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers still
        // check the status themselves before they use a result.
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return handle.IsDone(); }));
    }

    // Members are built in declaration order and system takes build.Path(), so build has to stay
    // above it.
    CorvaTest::TempDir build;
    AssetSystem system;
    LocationPtr bundleLocation;
    CorvaTest::LoopbackHttpServer server;
};

// Holds the only reference to the load it awaits, and `alive` while it lives.
Task<void> AwaitHeldLoad(AsyncOperationHandle<std::shared_ptr<TextAsset>> load, std::shared_ptr<int> alive) {
    (void)alive;
    co_await load.WhenDone();
}

TEST_F(Assets, AFrameAwaitingALoadThatCanNoLongerCompleteGoesWithTheEngine) {
    auto alive = std::make_shared<int>(0);
    const std::weak_ptr<int> frame = alive;
    {
        // The load's completion is posted to a frame that never runs.
        Task<void> waiting = AwaitHeldLoad(system.LoadAssetAsync<TextAsset>("a.json"), std::move(alive));
        EXPECT_FALSE(waiting.IsCompleted());
        // The callback holds a handle to the very operation it is registered on, a cycle that
        // dropping the local handle does not break.
        auto grouped = system.LoadAssetAsync<TextAsset>("label");
        grouped.Completed([held = grouped](AsyncOperationBase&) { (void)held; });
    }
    // The local task and handles are gone, yet the frame lives on, kept by the load that is still
    // pending.
    EXPECT_FALSE(frame.expired());
    // Called by hand so that the check can follow it within the test. GoogleTest calls TearDown
    // again after the body, so the fixture has to bear a second call.
    TearDown();
    EXPECT_TRUE(frame.expired());
}

TEST_F(Assets, LoadsShareOneOperationPerLocationUntilTheLastRelease) {
    auto first = system.LoadAssetAsync<TextAsset>("a.json");
    auto second = system.LoadAssetAsync<TextAsset>("label");
    // A load from a bundle is not finished within the request; it needs the frames that Await
    // pumps.
    EXPECT_FALSE(first.IsDone());
    Await(first);
    Await(second);
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(first.Result()->Text(), "A");
    // One asset and one bundle, shared by both loads.
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 2u);
    system.Release(first);
    // The first release leaves both resources in place because the second load still uses them.
    // The second release drops the count from 2 to 0.
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 2u);
    system.Release(second);
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 0u);
    // Release also clears the handle passed to it, so it must not be used afterwards.
    EXPECT_FALSE(second.IsValid());
}

// Templates and textures registered in code answer within the request; an
// instance goes with the handle of its instantiation, its load with it.
TEST_F(Assets, TemplatesAndTexturesInCodeComeWithinTheCallAndGoWithTheirHandle) {
    NodeTemplates::Register("BoneTemplate", [](GameObject* parent) {
        GameObject* node = GameObject::Create("Bone");
        node->SetParent(parent);
        return node;
    });
    auto pixels = std::make_shared<const Graphics::Texture>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    TextureAssets::Register("Skin", pixels);
    auto catalog = std::make_shared<ContentCatalogData>();
    // The key "bone" is what callers ask for; "BoneTemplate" is the internal id by which the
    // provider finds the registered factory.
    catalog->AddEntry({"bone"},
                      std::make_shared<ResourceLocation>("bone", "BoneTemplate", NodeTemplateProvider::Id,
                                                         NodeTemplate::TypeName));
    catalog->AddEntry({"skin"}, std::make_shared<ResourceLocation>("skin", "Skin", TextureProvider::Id,
                                                                   TextureAsset::TypeName));
    auto added = system.InitializeCatalog(catalog);
    system.Release(added);

    GameObject* parent = GameObject::Create("Parent");
    auto instantiation = system.InstantiateAsync("bone", parent);
    // No frame has run since the request, so this proves the instantiation finished inside the
    // call.
    ASSERT_TRUE(instantiation.IsDone());
    Handle<GameObject> bone = instantiation.Result();
    ASSERT_TRUE(bone);
    EXPECT_EQ(bone->Parent(), parent);
    auto texture = system.LoadAssetAsync<TextureAsset>("skin");
    ASSERT_TRUE(texture.IsDone());
    EXPECT_EQ(texture.Result()->Texture(), pixels);
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 2u);

    system.Release(instantiation);
    system.Release(texture);
    // The node is checked only after a frame, which gives its destruction the chance to take
    // effect. The Handle then tests false instead of dangling.
    Frames(1);
    EXPECT_FALSE(bone) << "the instance goes with its handle";
    // The parent was made directly and not by InstantiateAsync, so the system does not treat it as
    // an instance of its own and returns false.
    EXPECT_FALSE(system.ReleaseInstance(parent));
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 0u);
    // Registration goes through static calls and not through the fixture's system, so a name left
    // behind could still be found by a later test in the same process.
    NodeTemplates::Unregister("BoneTemplate");
    TextureAssets::Unregister("Skin");
}

// Materials, sprites and atlases made in code answer within the request; an
// atlas finds its sprites by name; a name nothing registered fails the load.
TEST_F(Assets, MaterialsSpritesAndAtlasesInCodeLoadByName) {
    auto material = std::make_shared<Graphics::Material>("Glow");
    auto star = std::make_shared<const Sprite>("star");
    auto atlas = std::make_shared<const SpriteAtlas>("Icons", std::vector<SpritePtr>{star});
    MaterialAssets::Register("Glow", material);
    SpriteAssets::Register("Star", star);
    SpriteAtlasAssets::Register("Icons", atlas);
    auto catalog = std::make_shared<ContentCatalogData>();
    catalog->AddEntry({"glow"}, std::make_shared<ResourceLocation>("glow", "Glow", GraphicAssetProvider::Id,
                                                                   MaterialAsset::TypeName));
    catalog->AddEntry({"star"}, std::make_shared<ResourceLocation>("star", "Star", GraphicAssetProvider::Id,
                                                                   SpriteAsset::TypeName));
    catalog->AddEntry({"icons"}, std::make_shared<ResourceLocation>(
                                     "icons", "Icons", GraphicAssetProvider::Id, SpriteAtlasAsset::TypeName));
    // This entry is well formed and its provider is known, but nothing is registered as "Ghost",
    // so the failure shows at the load.
    catalog->AddEntry({"ghost"}, std::make_shared<ResourceLocation>(
                                     "ghost", "Ghost", GraphicAssetProvider::Id, SpriteAsset::TypeName));
    auto added = system.InitializeCatalog(catalog);
    system.Release(added);

    auto glow = system.LoadAssetAsync<MaterialAsset>("glow");
    auto sprite = system.LoadAssetAsync<SpriteAsset>("star");
    auto icons = system.LoadAssetAsync<SpriteAtlasAsset>("icons");
    auto ghost = system.LoadAssetAsync<SpriteAsset>("ghost");
    ASSERT_TRUE(glow.IsDone() && sprite.IsDone() && icons.IsDone() && ghost.IsDone());
    EXPECT_EQ(glow.Result()->Material(), material);
    EXPECT_EQ(sprite.Result()->Sprite(), star);
    // Stops the test on a null result, since the next lines dereference it.
    ASSERT_NE(icons.Result(), nullptr);
    // The atlas looks sprites up by their own name, "star", not by "Star", under which the sprite
    // was registered. An unknown name gives null.
    EXPECT_EQ(icons.Result()->Atlas()->GetSprite("star"), star);
    EXPECT_EQ(icons.Result()->Atlas()->GetSprite("moon"), nullptr);
    EXPECT_EQ(ghost.Status(), AsyncOperationStatus::Failed);
    system.Release(glow);
    system.Release(sprite);
    system.Release(icons);
    // A failed load still has a handle to release.
    system.Release(ghost);
    MaterialAssets::Unregister("Glow");
    SpriteAssets::Unregister("Star");
    SpriteAtlasAssets::Unregister("Icons");
}

TEST_F(Assets, UnknownKeysAndMissingFilesFailTheLoad) {
    auto unknown = system.LoadAssetAsync<TextAsset>("nope");
    // An unknown key fails within the call, so the status is read without pumping a frame.
    ASSERT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
    try {
        // Rethrowing gives back the stored type; an exception other than InvalidKeyException would
        // escape the catch and fail the test.
        std::rethrow_exception(unknown.OperationException());
    } catch (const InvalidKeyException& e) {
        EXPECT_STREQ(e.what(), "No location found for key nope");
    }
    system.Release(unknown);

    // The catalog still lists the bundle after its file is gone, so the key resolves and the load
    // fails only while reading, which takes frames.
    std::filesystem::remove(build.Path() / "local.bundle");
    auto missing = system.LoadAssetAsync<TextAsset>("a.json");
    Await(missing);
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    system.Release(missing);
    // Failed loads must not leave the asset or its bundle counted once their handles are released.
    EXPECT_EQ(system.Manager().ActiveResourceCount(), 0u);
}

TEST_F(Assets, RemoteBundlesAreDownloadedOnceIntoTheContentStore) {
    std::string bytes = Bundle("r.json", "R");
    server.SetFile("/v1/remote.bundle", bytes);
    // The server's address is known only at run time, so the location names it through a property
    // that has to be set before the location is evaluated.
    system.Manager().Properties().SetPropertyValue("DynamicLoadPath", server.Url("/v1"));
    auto bundle = std::make_shared<ResourceLocation>(
        "remote_bundle", "{DynamicLoadPath}/remote.bundle", AssetBundleProvider::Id, AssetBundle::TypeName,
        std::vector<LocationPtr>{}, LocationData{static_cast<std::int64_t>(bytes.size()), "", false, ""});
    // This location is never added to a catalog; it is handed to the system directly in place of a
    // key.
    auto asset = std::make_shared<ResourceLocation>("r.json", "r.json", BundledAssetProvider::Id,
                                                    TextAsset::TypeName, std::vector<LocationPtr>{bundle});
    // The asset's own id is plain "r.json"; it counts as remote through the bundle it depends on.
    EXPECT_TRUE(system.Manager().IsRemote(asset));
    auto size = system.GetDownloadSizeAsync({asset});
    // The size comes from the location data, set above to the length of the bundle text, and is
    // there without waiting.
    EXPECT_EQ(size.Result(), static_cast<std::int64_t>(bytes.size()));
    system.Release(size);

    auto download = system.DownloadDependenciesAsync({asset});
    Await(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    system.Release(download);
    auto after = system.GetDownloadSizeAsync({asset});
    // Once the bundle is in the store nothing remains to fetch, so the same question now gives 0.
    EXPECT_EQ(after.Result(), 0);
    system.Release(after);

    auto load = system.LoadAssetAsync<TextAsset>(asset);
    Await(load);
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(load.Result()->Text(), "R");
    system.Release(load);
    // The download and the later load together made one request, so the load took its bytes from
    // the store.
    EXPECT_EQ(server.RequestCount("/v1/remote.bundle"), 1u);
}

TEST_F(Assets, CatalogsNamingUnknownProvidersAreRefused) {
    auto catalog = std::make_shared<ContentCatalogData>();
    catalog->SetLocation("test catalog");
    catalog->AddEntry({"x"},
                      std::make_shared<ResourceLocation>("x", "x", "Nobody.Provider", TextAsset::TypeName));
    // Taken before the attempt, because a refused catalog must leave the list of locators as it
    // was.
    std::size_t before = system.ResourceLocators().size();
    auto init = system.InitializeCatalog(catalog);
    ASSERT_EQ(init.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(system.ResourceLocators().size(), before);
    system.Release(init);
}

TEST(ContentCatalogData, ParseRefusesMalformedCatalogs) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The texts break one rule each. In the dependency case, location 0 names index 0, which is
    // itself and therefore not an earlier location.
    const Case cases[] = {
        {"[]", "the catalog is not a JSON object"},
        {R"({"format":2,"locations":[]})", "unsupported catalog format"},
        {R"({"format":1})", "the catalog has no \"locations\" array"},
        {R"({"format":1,"locations":[{"keys":[],"internalId":"a","provider":"p"}]})",
         "location 0: \"keys\" must be a non-empty array of at most 256"},
        {R"({"format":1,"locations":[{"keys":["a"],"internalId":"a","provider":"p","dependencies":[0]}]})",
         "location 0: a dependency must be the index of an earlier location"},
        {R"({"format":1,"locations":[{"keys":["a"],"internalId":"a","provider":"p","size":-1}]})",
         "location 0: \"size\" must be a non-negative integer"},
        {R"({"format":1,"locations":[{"keys":["a"],"provider":"p"}]})",
         "location 0: \"internalId\" and \"provider\" are required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string for each case keeps the message of an earlier one from satisfying the
        // comparison.
        std::string error;
        EXPECT_EQ(ContentCatalogData::Parse(c.text, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(ContentCatalogData, WritesWhatItReads) {
    // The two adjacent literals join into one JSON text with two locations, the second of which
    // depends on the first by index 0.
    std::string text =
        R"({"format":1,"locatorId":"v15","locations":[{"keys":["b"],"internalId":"{DynamicLoadPath}/b.bundle","provider":"P","type":"AssetBundle","size":10},)"
        R"({"keys":["x.json","config"],"internalId":"x.json","provider":"Q","type":"TextAsset","dependencies":[0],"raw":true,"hash":"h","decryptionKey":"00"}]})";
    std::string error;
    auto catalog = ContentCatalogData::Parse(text, error);
    ASSERT_NE(catalog, nullptr) << error;
    // Parses the written form again, so anything that writing drops shows up as a difference
    // below.
    auto again = ContentCatalogData::Parse(catalog->ToJson(), error);
    ASSERT_NE(again, nullptr) << error;
    ASSERT_EQ(again->Entries().size(), 2u);
    EXPECT_TRUE(ResourceLocation::Same(*catalog->Entries()[1].location, *again->Entries()[1].location));
    // Two entries give three keys because the second has two; they come back in catalog order.
    EXPECT_EQ(again->Keys(), (std::vector<std::string>{"b", "x.json", "config"}));
    EXPECT_EQ(again->LocatorId(), "v15");
}

TEST(RuntimeProperties, ReplacesKnownNamesOnly) {
    RuntimeProperties properties;
    properties.SetPropertyValue("DynamicLoadPath", "https://cdn/g3/15");
    // {Other} has no value and the last brace is never closed, so both are copied unchanged, while
    // {DynamicLoadPath} is replaced.
    EXPECT_EQ(properties.EvaluateString("{DynamicLoadPath}/Linux/{Other}/x{"),
              "https://cdn/g3/15/Linux/{Other}/x{");
}

TEST(ContentStore, FileNamesNeverLeaveTheFolder) {
    CorvaTest::TempDir folder;
    ContentStore store(folder.Path() / "store");
    // Keys that would climb out of the folder or point elsewhere if they were used directly as
    // paths.
    const std::string keys[] = {"../../escape.txt", "/etc/passwd", "http://host/a/../../b", ""};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.Write(key, "bytes"));
        EXPECT_EQ(store.Read(key, 100), std::optional<std::string>("bytes"));
    }
    std::size_t files = 0;
    // The walk starts one level above the store, so a file that landed beside it would be found
    // and fail the parent check.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path(), folder.Path() / "store");
    }
    EXPECT_EQ(files, 5u);  // four entries and the manifest
    // A second store on the same folder has to learn of the four entries from what the first one
    // wrote to disk.
    ContentStore reopened(folder.Path() / "store");
    EXPECT_EQ(reopened.Count(), 4u);
    // The stored text is 5 bytes, so a cap of 3 gives nothing, while the cap of 100 above let it
    // through.
    EXPECT_EQ(reopened.Read("../../escape.txt", 3), std::nullopt);  // larger than the cap
}

}  // namespace
