/*
 * Checks how a character view builds a model, dresses it and tells others about it. The View
 * fixture registers code-built model templates and plain-coloured textures, lists them in an asset
 * catalog, loads characters and equipment that refer to them, and wires the loaders, the renderer
 * cache and the view together. A test calls Show to set the avatar, then RefreshCharacter to make
 * the view act on it. Results are read from the node tree, from single pixels and from the counts
 * of loaded assets, so each load and release matters to the later checks.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/CorvaAvatar.h"
#include "characters/view/AttachToBone.h"
#include "characters/view/CharacterMeshRendererCache.h"
#include "characters/view/CharacterModelLoader.h"
#include "characters/view/CharacterModelNodeInjector.h"
#include "characters/view/CharacterView.h"
#include "characters/view/EquipmentLoader.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/util/Exceptions.h"

namespace CharactersTest {
namespace {

using Orvex::AddressedAssets::ZQAddressedAssets;
using Platform::GameObject;
using Platform::Graphics::Argb;
using Platform::Graphics::Material;
using Platform::Graphics::SkinnedMeshRenderer;
using Platform::Graphics::Texture;
using Platform::Graphics::TexturePtr;
using namespace Platform::Assets;

// Each tab's textures differ in colour from the tabs painted next to them, so one pixel is enough
// to tell which piece ended up there. Grey is the undressed body.
constexpr std::uint32_t Grey = Argb(255, 90, 90, 90);
constexpr std::uint32_t Red = Argb(255, 255, 0, 0);
constexpr std::uint32_t Blue = Argb(255, 0, 0, 255);
constexpr std::uint32_t Green = Argb(255, 0, 255, 0);
constexpr std::uint32_t Yellow = Argb(255, 255, 255, 0);
constexpr const char* MergeSettingsId = C::TextureMergeSettingsCollection::BundledIdentifier;

TexturePtr Solid(
    std::int32_t size, std::uint32_t argb,
    Platform::Graphics::TextureDimension dimension = Platform::Graphics::TextureDimension::Tex2D) {
    std::vector<std::uint8_t> rgba;
    // Four bytes are written per pixel in red, green, blue, alpha order, to match RGBA32. A size
    // of 4 gives 16 pixels and 64 bytes.
    for (std::int32_t i = 0; i < size * size; ++i) {
        rgba.insert(rgba.end(), {Platform::Graphics::ArgbRed(argb), Platform::Graphics::ArgbGreen(argb),
                                 Platform::Graphics::ArgbBlue(argb), Platform::Graphics::ArgbAlpha(argb)});
    }
    return std::make_shared<Texture>(size, size, std::move(rgba), Platform::Graphics::TextureFormat::RGBA32,
                                     dimension);
}

// A provider showing whatever avatar the test gives it.
class TestAvatarProvider final : public C::AvatarProvider {
public:
    ::CharacterData* CharacterData() override { return corvaAvatar ? corvaAvatar->CharacterData() : nullptr; }
    // Builds a new avatar on each call and drops the provider's hold on the old one. The view is
    // not told; nothing changes on screen until a test refreshes it.
    void Show(::CharacterData* character, std::vector<C::Equipment*> pieces) {
        corvaAvatar = std::make_shared<C::CorvaAvatar>(character, std::move(pieces));
    }
};

// Records every target in order, so the tests can see both which bone was chosen and how often it
// was handed over.
class FakeFloatingText final : public Platform::Component, public C::IFloatingTextFollower {
public:
    void SetFloatingTextTarget(GameObject* target) override { targets.push_back(target); }
    std::vector<GameObject*> targets;
};

// Two characters (ace, male; bea, female) with their own model templates,
// a third (cube) whose body texture is not a 2D texture, equipment of every
// tab with textures registered in code, and one character view.
class View : public CollectionTest {
protected:
    View() {
        C::RegisterCharacterViewDataAssetTypes();
        // Each material is written exactly once here. The tests that expect a write count of 1
        // rely on that, since a further write by the view would raise it.
        bodyMaterial->SetMainTexture(Solid(4, Grey));
        cubeMaterial->SetMainTexture(Solid(4, Grey, Platform::Graphics::TextureDimension::Cube));
        racketMaterial->SetMainTexture(Solid(1, Grey));
        // The model templates capture this fixture, because Model counts its builds and reads its
        // materials. They must not outlive it, so TearDown unregisters them.
        NodeTemplates::Register(
            "ViewModelAce", [this](GameObject* parent) { return Model("AceModel", parent, bodyMaterial); });
        NodeTemplates::Register(
            "ViewModelBea", [this](GameObject* parent) { return Model("BeaModel", parent, bodyMaterial); });
        NodeTemplates::Register(
            "ViewModelCube", [this](GameObject* parent) { return Model("CubeModel", parent, cubeMaterial); });
        // The built name, "GlowBuilt", differs on purpose from the catalog key "Glow", so a test
        // can tell whether a graft was renamed. The spark below it shows whether a layer change
        // reaches children.
        NodeTemplates::Register("ViewGlow", [](GameObject* parent) {
            GameObject* glow = GameObject::Create("GlowBuilt");
            glow->SetParent(parent);
            GameObject::Create("GlowSpark")->SetParent(glow);
            return glow;
        });
        for (const auto& [name, argb] : textures) TextureAssets::Register(name, Solid(2, argb));

        auto& system = ZQAddressedAssets::System();
        // The system is initialised before the catalog is added, and both operation handles are
        // released, so neither adds to the resource counts checked later.
        auto init = system.InitializeAsync();
        system.Release(init);
        auto catalog = std::make_shared<ContentCatalogData>();
        // The first string is the key that character data and injectors ask for; the second is the
        // template name the provider looks up.
        for (const auto& [key, id] : {std::pair{"Characters/ace", "ViewModelAce"},
                                      {"Characters/bea", "ViewModelBea"},
                                      {"Characters/cube", "ViewModelCube"},
                                      {"Glow", "ViewGlow"}}) {
            catalog->AddEntry({key}, std::make_shared<ResourceLocation>(key, id, NodeTemplateProvider::Id,
                                                                        NodeTemplate::TypeName));
        }
        for (const auto& [name, argb] : textures) {
            // For textures the same name serves as the catalog key and as the registered asset
            // name.
            catalog->AddEntry({name}, std::make_shared<ResourceLocation>(name, name, TextureProvider::Id,
                                                                         TextureAsset::TypeName));
        }
        auto added = system.InitializeCatalog(catalog);
        system.Release(added);

        // Merge settings: jersey over the top half, shorts the lower-left
        // quarter, shoes the lower-right quarter, wrists its last pixel.
        AddCollection(
            MergeSettingsId, C::TextureMergeSettingsCollection::TypeName,
            {{"TextureMergeSettings", "jersey", R"({"TexturePosition": [0, 0], "TextureSize": [1, 0.5]})"},
             {"TextureMergeSettings", "shorts",
              R"({"TexturePosition": [0, 0.5], "TextureSize": [0.5, 0.5]})"},
             {"TextureMergeSettings", "shoes",
              R"({"TexturePosition": [0.5, 0.5], "TextureSize": [0.5, 0.5]})"},
             {"TextureMergeSettings", "wrist",
              R"({"TexturePosition": [0.75, 0.75], "TextureSize": [0.25, 0.25]})"}});
        // The two controller names differ so that the chosen one reveals which layer was used. The
        // characters ace and bea share this entry, and cube names none.
        AddCollection(C::CharacterAnimatorControllers::BundledIdentifier,
                      C::CharacterAnimatorControllers::TypeName,
                      {{"CharacterAnimatorController", "ace_controllers",
                        R"({"UIAnimatorController": "ace_menu", "InGameAnimatorController": "ace_court"})"}});
        AddCollection(
            "view-characters", "Characters",
            {{"CharacterData", "ace",
              R"({"productId": "ace", "Gender": 0, "modelAssetReference": "Characters/ace", "animatorController": "ace_controllers"})"},
             {"CharacterData", "bea",
              R"({"productId": "bea", "Gender": 1, "modelAssetReference": "Characters/bea", "animatorController": "ace_controllers"})"},
             {"CharacterData", "cube",
              R"({"productId": "cube", "Gender": 1, "modelAssetReference": "Characters/cube"})"}});
        // A reference is the collection id, a dash and the position of the entry in the list
        // above: 0 for jersey, 1 for shorts, 2 for shoes, 3 for wrist. Reordering the merge
        // settings would therefore send pieces to the wrong area.
        const std::string merge = std::string(MergeSettingsId) + "-";
        // The same area is used for both genders, so only the texture references can make a male
        // and a female piece look different.
        auto mergeSettings = [&](int index) {
            return R"("MaleMergeSettings": {"Reference": ")" + merge + std::to_string(index) +
                   R"("}, "FemaleMergeSettings": {"Reference": ")" + merge + std::to_string(index) + R"("})";
        };
        AddCollection(
            "view-equipment", "Equipments",
            {{"Jersey", "jersey_red",
              R"({"TabID": 1, "MaleAssetReference": "tex/red", "FemaleAssetReference": "tex/red", "HasNeck": true, "HasSleeves": true, )" +
                  mergeSettings(0) + "}"},
             {"Jersey", "jersey_blue",
              R"({"TabID": 1, "MaleAssetReference": "tex/blue", "FemaleAssetReference": "tex/yellow", "HasNeck": false, "HasSleeves": true, )" +
                  mergeSettings(0) + "}"},
             {"Shorts", "shorts_skirt",
              R"({"TabID": 4, "MaleAssetReference": "tex/green", "FemaleAssetReference": "tex/green", "UseSkirt": true, )" +
                  mergeSettings(1) + "}"},
             {"Shorts", "shorts_plain",
              R"({"TabID": 4, "MaleAssetReference": "tex/green", "FemaleAssetReference": "tex/green", "UseSkirt": false, )" +
                  mergeSettings(1) + "}"},
             {"Shoes", "shoes_one",
              R"({"TabID": 3, "AssetReference": "tex/yellow", "UseShoes1": true, )" + mergeSettings(2) + "}"},
             {"Shoes", "shoes_two",
              R"({"TabID": 3, "AssetReference": "tex/yellow", "UseShoes1": false, )" + mergeSettings(2) +
                  "}"},
             {"Wrist", "wrists_long_left",
              R"({"TabID": 2, "AssetReference": "tex/blue", "UseLongLeftWrists": true, "UseShortRightWrists": true, )" +
                  mergeSettings(3) + "}"},
             {"RacketFrame", "racket_frame_red", R"({"TabID": 5, "AssetReference": "tex/racket"})"}});
        // Loading comes after every collection is added, since characters and equipment refer to
        // entries in the merge and controller collections.
        EXPECT_TRUE(C::Characters::Load("view-characters"));
        EXPECT_TRUE(C::Equipments::Load("view-equipment"));

        GameObject* root = GameObject::Create("ViewRoot");
        modelLoader = root->AddComponent<C::CharacterModelLoader>();
        equipmentLoader = root->AddComponent<C::EquipmentLoader>();
        equipmentLoader->textureGenerator = root->AddComponent<C::TextureGenerator>();
        provider = root->AddComponent<TestAvatarProvider>();
        // The view reaches the loaders through its provider, so both have to be set there as well
        // as on the root node.
        provider->CharacterModelLoader = modelLoader;
        provider->EquipmentLoader = equipmentLoader;
        cache = root->AddComponent<C::CharacterMeshRendererCache>();
        view = root->AddComponent<C::CharacterView>();
        // The model's parent is a node of its own outside the view's root, which lets a test check
        // that the model is placed under the configured parent.
        modelParent = GameObject::Create("ModelParent");
        view->modelParent = Platform::Handle<GameObject>(modelParent);
        view->avatarProvider = Platform::Handle<C::AvatarProvider>(provider);
        view->meshRendererCache = Platform::Handle<C::CharacterMeshRendererCache>(cache);
    }
    // Templates and textures sit in registries that outlive a single test, so each name registered
    // in the constructor is removed here. This also covers a test that registered its own template
    // under one of these names.
    void TearDown() override {
        for (const char* name : {"ViewModelAce", "ViewModelBea", "ViewModelCube", "ViewGlow"})
            NodeTemplates::Unregister(name);
        for (const auto& entry : textures) TextureAssets::Unregister(entry.first);
        CollectionTest::TearDown();
    }

    // root (Animator)
    //   Armature / Spine / Hand / Racket / Frame (racket mesh)
    //   Armature / Hidden (inactive) / Socket
    //   Body (body mesh, two blend shapes)
    //   Shoes1, Shoes2, Skirt, the four wristbands (meshes on the body material)
    //   Socket
    //   Props / Hand
    GameObject* Model(const std::string& name, GameObject* parent,
                      const Platform::Graphics::MaterialPtr& material) {
        // Counts builds of all three characters together, so an unchanged count proves that a
        // model was kept.
        ++builds;
        GameObject* root = GameObject::Create(name);
        root->SetParent(parent);
        root->AddComponent<Platform::Animator>();
        auto child = [](GameObject* under, const char* childName) {
            GameObject* node = GameObject::Create(childName);
            node->SetParent(under);
            return node;
        };
        GameObject* armature = child(root, "Armature");
        // Reads from the inside out: Spine goes under the armature, then Hand, Racket and Frame
        // each under the one before. This Hand lies three levels below the root, deeper than the
        // one under Props.
        child(child(child(child(armature, "Spine"), "Hand"), "Racket"), "Frame")
            ->AddComponent<SkinnedMeshRenderer>(racketMaterial);
        // This Socket comes before the root's own Socket in depth-first order but lies deeper, so
        // the two search orders give different answers. Switching its parent off also tests that
        // inactive nodes are searched.
        GameObject* hidden = child(armature, "Hidden");
        child(hidden, "Socket");
        hidden->SetActive(false);
        // Two blend shapes are needed: index 0 is driven by the jersey's neck and index 1 by its
        // sleeves.
        child(root, "Body")->AddComponent<SkinnedMeshRenderer>(material, 2);
        for (const char* part : {"Shoes1", "Shoes2", "Skirt", "WristbandLongLeft", "WristbandLongRight",
                                 "WristbandShortLeft", "WristbandShortRight"}) {
            child(root, part)->AddComponent<SkinnedMeshRenderer>(material);
        }
        child(root, "Socket");
        child(child(root, "Props"), "Hand");
        return root;
    }

    // An unknown id gives null rather than an error, so a misspelt id in a test ends up as a null
    // piece.
    static C::Equipment* Piece(const std::string& id) { return C::Equipments::GetEquipmentFromIdOrNull(id); }
    static ::CharacterData* Character(const std::string& id) {
        return C::Characters::GetCharacterFromIdOrNull(id);
    }
    void Show(const std::string& character, const std::vector<std::string>& pieces) {
        std::vector<C::Equipment*> worn;
        for (const auto& id : pieces) worn.push_back(Piece(id));
        provider->Show(Character(character), worn);
    }
    // Null before the first model is shown as well as when the name is not found; tests that
    // dereference the result must refresh first.
    [[nodiscard]] GameObject* Node(const char* name) const {
        return view->ModelInstance() != nullptr ? view->ModelInstance()->FindChild(name) : nullptr;
    }
    // Null when the model has no body mesh, as with the bare model used below.
    [[nodiscard]] SkinnedMeshRenderer* Body() const { return cache->CharacterMeshRenderer.Get(); }
    // Reads what the renderer displays, including its own overrides, and not just the shared
    // material. The renderer must have a main texture, as the result is dereferenced.
    [[nodiscard]] static std::uint32_t Shown(const SkinnedMeshRenderer& renderer, std::int32_t x,
                                             std::int32_t y) {
        return renderer.ShownTexture(Platform::Graphics::Shader::PropertyToID("_MainTex"))->PixelArgb(x, y);
    }

    // These are filled before the constructor body, which registers them, and are walked again in
    // TearDown. The racket has its own entry although it is red like a jersey, because it is
    // loaded and held separately.
    const std::map<std::string, std::uint32_t> textures = {{"tex/red", Red},
                                                           {"tex/blue", Blue},
                                                           {"tex/green", Green},
                                                           {"tex/yellow", Yellow},
                                                           {"tex/racket", Red}};
    Platform::Graphics::MaterialPtr bodyMaterial = std::make_shared<Material>("Body");
    Platform::Graphics::MaterialPtr cubeMaterial = std::make_shared<Material>("Cube");
    Platform::Graphics::MaterialPtr racketMaterial = std::make_shared<Material>("Racket");
    int builds = 0;
    C::CharacterModelLoader* modelLoader = nullptr;
    C::EquipmentLoader* equipmentLoader = nullptr;
    TestAvatarProvider* provider = nullptr;
    C::CharacterMeshRendererCache* cache = nullptr;
    C::CharacterView* view = nullptr;
    GameObject* modelParent = nullptr;
};

TEST_F(View, TheSameCharacterKeepsItsModelButIsRepainted) {
    Show("ace", {"jersey_red", "shorts_plain", "shoes_one", "wrists_long_left", "racket_frame_red"});
    int announced = 0;
    Platform::Subscription announcements =
        view->RegisterOnModelInstantiated([&](GameObject&) { ++announced; });
    // Two nulls mean that both the character and the pieces come from the provider's avatar.
    view->RefreshCharacter(nullptr, nullptr);
    GameObject* model = view->ModelInstance();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Parent(), modelParent);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(builds, 1);

    // The pieces painted into one merged texture every body and clothing mesh
    // shows through its own overrides; the shared material is untouched.
    const auto& merged = view->EquipmentsEmbeddedTexture();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Name(), "characterTextureWithEquipments");
    // The body texture is 4 by 4. The jersey covers rows 0 and 1, the shorts columns 0 and 1 of
    // the rows below, and the shoes columns 2 and 3 of those rows.
    EXPECT_EQ(Shown(*Body(), 0, 0), Red);
    EXPECT_EQ(Shown(*Body(), 0, 3), Green);
    EXPECT_EQ(Shown(*Body(), 2, 2), Yellow);
    // The shoes cover this pixel too, so blue here shows that the wrist piece is painted after
    // them.
    EXPECT_EQ(Shown(*Body(), 3, 3), Blue);
    for (SkinnedMeshRenderer* renderer : cache->MergedTextureSharingMeshRenderers()) {
        ASSERT_NE(renderer, nullptr);
        // Compares the texture object itself and not its colours: all these meshes must share one
        // texture.
        EXPECT_EQ(renderer->ShownTexture(Platform::Graphics::Shader::PropertyToID("_MainTex")), merged);
    }
    // The one write is the fixture's own, so dressing the body has gone through per-renderer
    // overrides. Writing to the material would repaint every other model that shares it.
    EXPECT_EQ(bodyMaterial->WriteCount(), 1);
    EXPECT_EQ(bodyMaterial->MainTexture()->PixelArgb(0, 0), Grey);
    ASSERT_NE(cache->RacketFrameMeshRenderer.Get(), nullptr);
    EXPECT_EQ(Shown(*cache->RacketFrameMeshRenderer.Get(), 0, 0), Red);
    EXPECT_EQ(racketMaterial->WriteCount(), 1);
    // Only the racket-frame texture stays loaded.
    EXPECT_EQ(equipmentLoader->HeldTextureCount(), 1u);
    EXPECT_TRUE(equipmentLoader->HoldsTexture(C::TabID::RacketFrame));
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), 2u)
        << "the model and the racket texture";

    // Only the address is kept, to compare after the next refresh whether the same texture was
    // painted again.
    const Texture* mergedBefore = merged.get();
    const std::vector<C::Equipment*> blue = {Piece("jersey_blue")};
    // The list names nothing but a jersey, yet the green of the shorts must still be there at (0,
    // 3) afterwards.
    view->RefreshCharacter(Character("ace"), &blue);
    EXPECT_EQ(view->ModelInstance(), model);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(view->EquipmentsEmbeddedTexture().get(), mergedBefore) << "one merged texture per view";
    EXPECT_EQ(Shown(*Body(), 0, 0), Blue);
    EXPECT_EQ(Shown(*Body(), 0, 3), Green);
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), 2u);
}

TEST_F(View, ALateCallbackRunsAtOnceThenForEveryNewModelUntilItsTokenGoes) {
    Show("ace", {});
    view->RefreshCharacter(nullptr, nullptr);
    // Names are stored instead of node pointers, because the earlier models are destroyed as the
    // test goes on.
    std::vector<std::string> seen;
    auto token = view->RegisterOnModelInstantiated([&](GameObject& model) { seen.push_back(model.Name()); });
    EXPECT_EQ(seen, std::vector<std::string>{"AceModel"});
    GameObject* ace = view->ModelInstance();
    view->RefreshCharacter(Character("bea"), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"AceModel", "BeaModel"}));
    // Destruction is only requested at this point and the frame has not run yet, so the old
    // pointer can still be asked.
    EXPECT_TRUE(ace->IsDestroyRequested()) << "the replaced model is released";
    token.Reset();
    // A new model is built here, yet the list must stay at two entries, since resetting the token
    // ended the registration.
    view->RefreshCharacter(Character("ace"), nullptr);
    EXPECT_EQ(seen.size(), 2u);
    // Lets the pending destruction of the replaced models finish before the held assets are
    // counted.
    Frames(1);
    EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), 1u)
        << "only the current model is held";
}

TEST_F(View, TheLayerChoosesTheAnimatorControllerAndCoversEveryNode) {
    struct Case {
        C::CharacterModelLayer layer;
        const char* controller;
    };
    for (const Case& c : {Case{C::CharacterModelLayer::UI, "ace_menu"},
                          Case{C::CharacterModelLayer::CharacterVisualizer, "ace_menu"},
                          Case{C::CharacterModelLayer::InGame, "ace_court"}}) {
        SCOPED_TRACE(c.controller);
        provider->ModelLayer = c.layer;
        // Showing bea first forces a new model for ace. Without that step the second and third
        // rows would find ace already shown, and a kept model does not take up a new layer.
        Show("bea", {});
        view->RefreshCharacter(nullptr, nullptr);
        Show("ace", {});
        view->RefreshCharacter(nullptr, nullptr);
        ASSERT_NE(view->Animator(), nullptr);
        EXPECT_EQ(view->Animator()->RuntimeAnimatorController(), c.controller);
        // This node sits under an inactive parent, so it shows that the layer is passed down the
        // whole tree.
        GameObject* socket =
            view->ModelInstance()->FindChild("Armature")->FindChild("Hidden")->FindChild("Socket");
        EXPECT_EQ(socket->Layer(), static_cast<int>(c.layer)) << "inactive nodes too";
        EXPECT_EQ(view->ModelInstance()->Layer(), static_cast<int>(c.layer));
    }
    // A kept model is not set up again.
    provider->ModelLayer = C::CharacterModelLayer::UI;
    // The loop ended with ace in the InGame layer. The layer is now UI but the character is the
    // same, so the court controller has to stay.
    view->RefreshCharacter(nullptr, nullptr);
    EXPECT_EQ(view->Animator()->RuntimeAnimatorController(), "ace_court");
}

TEST_F(View, TheJerseyDrivesTheBlendShapes) {
    Show("ace", {"jersey_red"});
    view->RefreshCharacter(nullptr, nullptr);
    // The red jersey has both a neck and sleeves, so both weights stay at 0.
    EXPECT_EQ(Body()->GetBlendShapeWeight(0), 0.0F);
    EXPECT_EQ(Body()->GetBlendShapeWeight(1), 0.0F);
    const std::vector<C::Equipment*> blue = {Piece("jersey_blue")};
    view->RefreshCharacter(nullptr, &blue);
    // A missing part is what raises a weight: the blue jersey has no neck, which puts shape 0 at
    // 100, but it has sleeves, which leaves shape 1 at 0.
    EXPECT_EQ(Body()->GetBlendShapeWeight(0), 100.0F) << "no neck";
    EXPECT_EQ(Body()->GetBlendShapeWeight(1), 0.0F) << "sleeves";
}

TEST_F(View, OnlyAFemaleCharactersSkirtFollowsTheShorts) {
    Show("ace", {"shorts_skirt"});
    view->RefreshCharacter(nullptr, nullptr);
    // The skirt is switched off by hand because the worn shorts ask for one. If the view handled
    // male characters too, the next refresh would switch it back on.
    Node("Skirt")->SetActive(false);
    view->RefreshCharacter(nullptr, nullptr);
    EXPECT_FALSE(Node("Skirt")->ActiveSelf()) << "a male character's skirt is not switched";
    Show("bea", {"shorts_skirt"});
    view->RefreshCharacter(nullptr, nullptr);
    EXPECT_TRUE(Node("Skirt")->ActiveSelf());
    const std::vector<C::Equipment*> plain = {Piece("shorts_plain")};
    view->RefreshCharacter(nullptr, &plain);
    // Only the shorts changed, on the same female model, so the skirt has to follow a repaint and
    // not just a new model.
    EXPECT_FALSE(Node("Skirt")->ActiveSelf());
}

TEST_F(View, ExactlyOneShoeNodeAndTheWornWristbandsShow) {
    for (const char* shoes : {"shoes_one", "shoes_two"}) {
        SCOPED_TRACE(shoes);
        // The character is ace in both rounds, so the second round switches the shoe nodes on a
        // kept model.
        Show("ace", {shoes, "wrists_long_left"});
        view->RefreshCharacter(nullptr, nullptr);
        const bool first = std::string(shoes) == "shoes_one";
        EXPECT_EQ(Node("Shoes1")->ActiveSelf(), first);
        EXPECT_EQ(Node("Shoes2")->ActiveSelf(), !first);
    }
    // The wrist item sets only long left and short right; the two flags absent from its data count
    // as false.
    EXPECT_TRUE(Node("WristbandLongLeft")->ActiveSelf());
    EXPECT_FALSE(Node("WristbandLongRight")->ActiveSelf());
    EXPECT_FALSE(Node("WristbandShortLeft")->ActiveSelf());
    EXPECT_TRUE(Node("WristbandShortRight")->ActiveSelf());
    // Without a wrist item the wristbands stay as they are.
    Show("ace", {"shoes_one"});
    view->RefreshCharacter(nullptr, nullptr);
    EXPECT_TRUE(Node("WristbandLongLeft")->ActiveSelf());
    EXPECT_FALSE(Node("WristbandLongRight")->ActiveSelf());
}

TEST_F(View, InjectorsGraftUnderTheFirstNodeInDepthFirstPreOrder) {
    // Three injectors cover three outcomes: a target that does not exist, a name that occurs twice
    // in the model, and the model's root itself.
    auto* missing = view->GetGameObject()->AddComponent<C::CharacterModelNodeInjector>();
    missing->targetParentName = "Nowhere";
    missing->templatesToInject = {"Glow"};
    auto* socket = view->GetGameObject()->AddComponent<C::CharacterModelNodeInjector>();
    socket->targetParentName = "Socket";
    socket->templatesToInject = {"Glow", "Glow"};
    socket->overrideLayers = true;
    socket->newLayerIdIfOverride = 7;
    socket->removeClonePostfix = true;
    auto* rootGraft = view->GetGameObject()->AddComponent<C::CharacterModelNodeInjector>();
    rootGraft->targetParentName = "AceModel";
    rootGraft->templatesToInject = {"Glow"};
    int missingDone = 0;
    int socketDone = 0;
    auto a = missing->OnInjectionCompleted.Subscribe([&] { ++missingDone; });
    auto b = socket->OnInjectionCompleted.Subscribe([&] { ++socketDone; });
    // The view needs the list before the refresh, because grafting happens only when a new model
    // is built.
    for (auto* injector : {missing, socket, rootGraft}) {
        view->characterModelInjectors.emplace_back(injector);
    }

    Show("ace", {});
    view->RefreshCharacter(nullptr, nullptr);
    GameObject* model = view->ModelInstance();
    EXPECT_EQ(missingDone, 0);
    // One completion for the injector as a whole, although it grafts two templates. The one
    // without a target reports nothing.
    EXPECT_EQ(socketDone, 1);
    // Depth-first order enters Armature and its Hidden child before it reaches the root's later
    // Socket, so the grafts land here.
    GameObject* hiddenSocket = model->FindChild("Armature")->FindChild("Hidden")->FindChild("Socket");
    ASSERT_EQ(hiddenSocket->ChildCount(), 2u) << "under the inactive, earlier Socket";
    EXPECT_EQ(model->FindChild("Socket")->ChildCount(), 0u);
    for (GameObject* grafted : hiddenSocket->Children()) {
        // With the postfix option the graft carries the key it was asked for instead of the name
        // it was built with.
        EXPECT_EQ(grafted->Name(), "Glow");
        EXPECT_EQ(grafted->Layer(), 7);
        EXPECT_EQ(grafted->FindChild("GlowSpark")->Layer(), 7);
    }
    EXPECT_NE(model->FindChild("GlowBuilt"), nullptr)
        << "the root itself is searched; the built name is kept";
    EXPECT_EQ(model->FindChild("GlowBuilt")->Layer(), 0)
        << "without the override a graft keeps its own layer";
    // Two of the three injectors found their node. The two glows under Socket share one rebind, so
    // the count is 2 and not 3.
    EXPECT_EQ(view->Animator()->RebindCount(), 2) << "after each graft that found its node";
    EXPECT_EQ(view->Animator()->UpdateCount(), 2);
    // An update of zero seconds follows each rebind, which evaluates the animator without moving
    // its time forward.
    EXPECT_EQ(view->Animator()->LastUpdateSeconds(), 0.0F);

    view->RefreshCharacter(nullptr, nullptr);
    EXPECT_EQ(socketDone, 1) << "a kept model is not grafted again";
}

TEST_F(View, ABodyTextureThatIsNot2DPaintsNothing) {
    Show("cube", {"jersey_red", "racket_frame_red"});
    view->RefreshCharacter(nullptr, nullptr);
    // The body texture is a cube map, so no merged texture is made and the renderer keeps showing
    // the material's own.
    EXPECT_EQ(view->EquipmentsEmbeddedTexture(), nullptr);
    EXPECT_FALSE(Body()->HasPropertyBlock());
    EXPECT_EQ(Body()->ShownTexture(Platform::Graphics::Shader::PropertyToID("_MainTex")),
              cubeMaterial->MainTexture());
    // The racket frame does not depend on the body texture and is still loaded, while the jersey
    // is not loaded at all.
    EXPECT_EQ(equipmentLoader->HeldTextureCount(), 1u) << "nothing but the racket frame was loaded";
}

TEST_F(View, AMissingCachedSlotIsSkippedAndTheOpponentFoundEventRefreshes) {
    // Takes the place of the fixture's template with a root that has no meshes and no animator, so
    // every slot of the renderer cache stays empty.
    NodeTemplates::Register("ViewModelAce", [](GameObject* parent) {
        GameObject* root = GameObject::Create("Bare");
        root->SetParent(parent);
        return root;
    });
    Show("ace", {"jersey_red", "shoes_one", "racket_frame_red"});
    // The event names bea, but this view must not react to it, so there is still no model
    // afterwards.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::OnPurchaseCompleteEquipButtonPress{
        Platform::Handle<::CharacterData>(Character("bea"))});
    EXPECT_EQ(view->ModelInstance(), nullptr) << "a purchase only refreshes the local player's view";
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::OpponentFound{});
    ASSERT_NE(view->ModelInstance(), nullptr);
    EXPECT_EQ(view->ModelInstance()->Name(), "Bare");
    EXPECT_EQ(Body(), nullptr);
    EXPECT_EQ(view->EquipmentsEmbeddedTexture(), nullptr) << "no body, no texture to paint";
    Platform::Object::Destroy(view);
    Frames(1);
    // Nothing is checked after this call: the test passes if the event no longer reaches the
    // destroyed view.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Match::OpponentFound{});
}

TEST_F(View, AttachToBoneFollowsTheBreadthFirstBoneOfEveryModel) {
    Show("ace", {});
    view->RefreshCharacter(nullptr, nullptr);
    GameObject* effect = GameObject::Create("Effect");
    // Inactive until the bone name and the follower are set, since the component starts to work
    // when its node is switched on.
    effect->SetActive(false);
    effect->SetParent(view->GetGameObject());
    auto* text = effect->AddComponent<FakeFloatingText>();
    auto* attach = effect->AddComponent<C::AttachToBone>();
    attach->targetParentName = "Hand";
    attach->player = Platform::Handle<C::IFloatingTextFollower>(text);
    effect->SetActive(true);  // created in the scene: takes the view above it
    ASSERT_EQ(text->targets.size(), 1u) << "the model already shown";
    // The Hand under Props lies two levels below the root and the one under Spine three, so a
    // breadth-first search meets this one first.
    EXPECT_EQ(text->targets[0], view->ModelInstance()->FindChild("Props")->FindChild("Hand"));
    view->RefreshCharacter(Character("bea"), nullptr);
    ASSERT_EQ(text->targets.size(), 2u);
    // Two steps up from Props' Hand is the model root; from the Hand under Spine it would be
    // Armature. This confirms both the bone and that it belongs to the new model.
    EXPECT_EQ(text->targets[1]->Parent()->Parent(), view->ModelInstance());
    // The name is read again for every new model, so changing it here affects the next refresh.
    attach->targetParentName = "NoSuchBone";
    view->RefreshCharacter(Character("ace"), nullptr);
    EXPECT_EQ(text->targets.size(), 2u) << "no such bone: no change";
    Platform::Object::Destroy(attach);
    // The component is really gone only after this frame, and the pointer is cleared so that
    // nothing below uses it.
    Frames(1);
    attach = nullptr;
    view->RefreshCharacter(Character("bea"), nullptr);
    EXPECT_EQ(text->targets.size(), 2u) << "the registration ends with the component";
}

// A piece's own texture, as the info cards take it: the texture comes back
// and no load stays held afterwards, however often it is asked for.
TEST_F(View, APiecesOwnTextureHoldsNoLoadOnceReturned) {
    // Jerseys choose a texture by gender and racket frames have a single one, so the two are
    // reached through different interfaces. A failed cast gives null and stops the test.
    auto* jersey = dynamic_cast<C::IGenderBasedEquipment*>(Piece("jersey_blue"));
    auto* racket = dynamic_cast<C::IUnisexEquipment*>(Piece("racket_frame_red"));
    ASSERT_NE(jersey, nullptr);
    ASSERT_NE(racket, nullptr);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<LoadedAsset>()> texture;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {"male jersey", [&] { return jersey->GetTexture(C::CharacterGender::Male); }, Blue},
        {"female jersey", [&] { return jersey->GetTexture(C::CharacterGender::Female); }, Yellow},
        {"racket frame", [&] { return racket->GetTexture(); }, Red},
    };
    // Taken before any texture is asked for, so the check below compares against this starting
    // level and not a fixed number.
    const std::size_t held = ZQAddressedAssets::ResourceManager().ActiveResourceCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking twice shows that a second request works after the first load was let go, and that
        // loads do not pile up.
        for (int ask = 0; ask < 2; ++ask) {
            const auto texture = std::dynamic_pointer_cast<TextureAsset>(c.texture());
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->Texture()->PixelArgb(0, 0), c.argb);
            // The texture is still in use through the shared pointer here, although the count is
            // back at its starting level.
            EXPECT_EQ(ZQAddressedAssets::ResourceManager().ActiveResourceCount(), held);
        }
    }
}

TEST_F(View, ABadGenderIsRefusedAndLeavesNoTextureLoaded) {
    Platform::Graphics::MutableTexturePtr merged;
    try {
        // Genders in the character data are 0 and 1, so 2 is out of range. The shoes have one
        // texture for everybody, while the jersey needs the gender to choose.
        equipmentLoader->EquipEquipmentsForCharacter(static_cast<C::CharacterGender>(2), Solid(4, Grey),
                                                     merged, {Piece("shoes_one"), Piece("jersey_red")});
        // FAIL leaves the test at once, so the checks after the catch run only when the expected
        // exception was thrown.
        FAIL() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("characterGender"), std::string::npos) << error.what();
    }
    // The error must leave nothing behind: no held texture for either piece, and no half-painted
    // merged texture handed to the caller.
    EXPECT_EQ(equipmentLoader->HeldTextureCount(), 0u);
    EXPECT_EQ(merged, nullptr);
}

}  // namespace
}  // namespace CharactersTest
