/*
 * Exercises the promo view components on real nodes. A test puts a component next to the label or
 * image it drives, fills its fields and setters, starts a reload or a set fill, and then reads
 * what the label, image or node shows. The order matters throughout: a reload works with the
 * values present when it starts, so a changed value shows after the next reload. Image assets
 * arrive later through the fixture's delivery, which the test answers by request index.
 */
#include <gtest/gtest.h>

#include <array>

#include "SetsFixture.h"
#include "platform/assets/AssetTypes.h"
#include "platform/graphics/Material.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "promo/displays/ColorComponent.h"
#include "promo/displays/DataAccessComponent.h"
#include "promo/displays/ImageAssetComponents.h"
#include "promo/displays/LocalizedTextComponent.h"
#include "promo/displays/ProductTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/displays/SetInactiveComponent.h"
#include "promo/engine/DataNode.h"

namespace PromoSetsTest {
namespace {

using Platform::LogLevel;
using Platform::Graphics::Color;

// A node with a label of type L and the view component C on it.
template <class C, class L>
std::pair<C*, L*> Labelled(const std::string& name) {
    // The label goes onto the node before the view component, so it is already there when the
    // component is added. Both returned pointers refer to components on the same new node.
    Platform::GameObject* node = Platform::GameObject::Create(name);
    L* label = node->AddComponent<L>();
    return {node->AddComponent<C>(), label};
}

// Square brackets in the expected texts mark what went through localization. In "Win [gems] now"
// they enclose the tag alone, so the template around it was used as written. With localization
// off, the tag "raw" fills "{0}?" without brackets.
TEST_F(SetsTest, LocalizedTextsLocalizeTheTagButNeverTheTemplate) {
    struct Case {
        const char* name;
        bool localize;
        const char* formatted;
        const char* tag;
        const char* shown;
    };
    const Case cases[] = {
        {"tag alone", true, "", "title", "[title]"},
        {"tag in a template", true, "Win {0} now", "gems", "Win [gems] now"},
        {"not localized", false, "{0}?", "raw", "raw?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [rich, richLabel] = Labelled<PS::LocalizedTextroComponent, Platform::RichText>("Rich");
        auto [plain, plainLabel] = Labelled<PS::LocalizedPlainTextComponent, Platform::UiText>("Plain");
        // The rich and plain components are different classes, so both are cast to their shared
        // base to give the list one element type. The same steps then run on both, and both labels
        // must end with the same text.
        for (PS::LocalizedTextComponent* text : {static_cast<PS::LocalizedTextComponent*>(rich),
                                                 static_cast<PS::LocalizedTextComponent*>(plain)}) {
            text->localizeString = c.localize;
            text->formattedString = c.formatted;
            text->SetBaseTag(c.tag);
            EXPECT_TRUE(text->ReloadComponentAsync().GetResult());
            EXPECT_TRUE(text->IsReady());
        }
        EXPECT_EQ(richLabel->GetText(), c.shown);
        EXPECT_EQ(plainLabel->GetText(), c.shown);
    }
}

// The text is built in two stages. The base tag "gems" becomes "[gems]" and fills the base
// template, giving "[gems] x2". That text then fills the composite tag "get {0}", and the outer
// brackets show that the composite tag is localized as well.
TEST_F(SetsTest, ACompositeTextPutsTheFinishedBaseTextIntoItsOwnTemplate) {
    auto [composite, label] = Labelled<PS::CompositeTextroComponent, Platform::RichText>("Composite");
    composite->formattedString = "{0} x2";
    composite->SetBaseTag("gems");
    composite->SetCompositeTag("get {0}");
    (void)composite->ReloadComponentAsync();
    EXPECT_EQ(label->GetText(), "[get [gems] x2]");
}

// Operation 0 yields "9.99 gems" and operation 1 yields "tx bundle-7"; the template is applied
// afterwards. Here localization covers the filled template, hence "[9.99 gems now]", unlike the
// localized texts above. An empty operation text skips the template, so operation 42 shows "" and
// not "Only !", and its reload still reports true.
TEST_F(SetsTest, ProductTextsShowTheOperationsTextAndNothingForAnEmptyOne) {
    struct Case {
        const char* name;
        std::int32_t operation;
        const char* originalString;
        bool localize;
        const char* shown;
    };
    const Case cases[] = {
        {"price in the template", 0, "Only {0}!", false, "Only 9.99 gems!"},
        {"localized template", 0, "{0} now", true, "[9.99 gems now]"},
        {"no template", 0, "", false, "9.99 gems"},
        {"unknown operation", 42, "Only {0}!", false, ""},
        {"transaction description", 1, "", false, "tx bundle-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [rich, richLabel] = Labelled<PS::ProductTextroComponent, Platform::RichText>("Rich");
        auto [plain, plainLabel] = Labelled<PS::ProductPlainTextComponent, Platform::UiText>("Plain");
        for (PS::ProductTextComponent* text :
             {static_cast<PS::ProductTextComponent*>(rich), static_cast<PS::ProductTextComponent*>(plain)}) {
            text->operation = c.operation;
            text->originalString = c.originalString;
            text->localizeString = c.localize;
            text->SetProductId("gems");
            // What a window reaches through its narrow interface.
            Orvex::UI::IProductTextComponent& windowSide = *text;
            // The transaction id is set in each case but shows up just for operation 1; the
            // operation 0 cases still give the price text.
            windowSide.SetTransactionId("bundle-7");
            EXPECT_TRUE(windowSide.ReloadComponentAsync().GetResult());
        }
        EXPECT_EQ(richLabel->GetText(), c.shown);
        EXPECT_EQ(plainLabel->GetText(), c.shown);
    }
}

// The image starts with alpha 0.4, a value that no case supplies, so a kept alpha can be told from
// a taken one. A list of three channels gets alpha 1. A colour name or an object with an
// unexpected key is refused as a whole, and the image keeps its start colour.
TEST_F(SetsTest, AnImageColourFromASetKeepsTheStartAlphaWhenAsked) {
    struct Case {
        const char* name;
        Value color;
        bool keepOriginalAlpha;
        std::optional<Color> shown;  // none: the fill is refused
    };
    const Case cases[] = {
        {"object, alpha kept", Map{{"r", 1}, {"g", 0}, {"b", 0}, {"a", 1}}, true, Color{1, 0, 0, 0.4f}},
        {"object, alpha taken", Map{{"r", 1}, {"g", 0}, {"b", 0}, {"a", 0.5}}, false, Color{1, 0, 0, 0.5f}},
        {"list without alpha", Value::List{0, 1, 0}, false, Color{0, 1, 0, 1}},
        {"colour name", "red", false, std::nullopt},
        {"object with a stray channel", Map{{"r", 1}, {"g", 0}, {"b", 0}, {"x", 1}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::GameObject* root = Node("Layout");
        auto* set = root->AddComponent<PS::PromoSetComponent>();
        Platform::GameObject* imageNode = Node("Image", root);
        Platform::Image* image = imageNode->AddComponent<Platform::Image>();
        image->SetColor({1, 1, 1, 0.4f});
        auto* tint = imageNode->AddComponent<PS::ImageColorComponent>();
        tint->keepOriginalAlpha = c.keepOriginalAlpha;
        PS::ListSetNodeInformationWrapper bindings;
        // The binding names the setter as text and the component that receives it. The dictionary
        // key "tint" must equal the key in the processed map, since that is how the value finds
        // its binding.
        bindings.wrappedList.push_back({"SetColorValues", tint});
        set->promoSetDictionary.Add("tint", bindings);

        Platform::Task<void> fill = set->ProcessPromoSet(Map{{"tint", c.color}});

        // A refused colour shows up in the state of the fill task, so the state is compared here
        // and no result is fetched.
        EXPECT_EQ(fill.IsCompletedSuccessfully(), c.shown.has_value());
        EXPECT_EQ(image->GetColor(), c.shown.value_or(Color{1, 1, 1, 0.4f}));
    }
}

// The reload succeeds although the piece reports that it is not ready: success and readiness are
// separate answers. Clearing the flag changes the node at the next reload, which makes it active
// again.
TEST_F(SetsTest, ASetInactivePieceHidesItsOwnNodeAndLeavesIsReady) {
    Platform::GameObject* node = Node("Ribbon");
    auto* piece = node->AddComponent<PS::SetInactiveComponent>();
    piece->SetShouldDeactivate(true);
    EXPECT_TRUE(piece->ReloadComponentAsync().GetResult());
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_FALSE(piece->IsReady());
    piece->SetShouldDeactivate(false);
    (void)piece->ReloadComponentAsync();
    EXPECT_TRUE(node->ActiveSelf());
}

// A layout component with one data-access property, "Amount".
class AmountLabel final : public Platform::Component, public PS::DataAccessTarget {
public:
    std::int32_t amount = 0;
    const PS::DataAccessProperty* FindDataAccessProperty(std::string_view name) const override {
        // The lambda captures nothing, so it can sit in a constexpr table shared by the instances.
        // It receives the target as the base type and casts it down, so the caller must pass the
        // same AmountLabel whose lookup returned the entry.
        static constexpr PS::DataAccessProperty table[] = {
            {"Amount", [](PS::DataAccessTarget& target, const PS::DataAccessValue& value) {
                 return PS::SetInt32(static_cast<AmountLabel&>(target).amount, value);
             }}};
        return FindIn(table, name);
    }
};

// Builds the smallest possible tree: a root without entries or default, which resolves to its own
// value without calling a function.
PS::DataAccess Constant(const std::string& property, PS::DataAccessValue value) {
    PS::DataAccess access;
    access.PropertyName = property;
    access.RootNode = std::make_unique<PS::DataNode>();
    access.RootNode->Value = std::move(value);
    return access;
}

// The two names differ in case alone. "Amount" is in the table and writes 7; "amount" is not
// found, so 9 is dropped with a warning. The reload still returns true, so one unknown property
// does not fail the component.
TEST_F(SetsTest, DataAccessPiecesWriteOnlyWhatTheTargetsPropertyTableLists) {
    Platform::GameObject* node = Node("Amount");
    auto* target = node->AddComponent<AmountLabel>();
    auto* writer = node->AddComponent<PS::DataAccessComponent>();
    writer->TargetComponent = target;
    writer->DataAccessDictionary.Add("Amount", Constant("Amount", std::int32_t{7}));
    writer->DataAccessDictionary.Add("amount", Constant("amount", std::int32_t{9}));

    EXPECT_TRUE(writer->ReloadComponentAsync().GetResult());
    EXPECT_EQ(target->amount, 7);
    EXPECT_TRUE(writer->IsReady());
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"DataAccess: PropertyInfo not defined"});

    // A rich text is a component but not a data-access target. The error names its type, and the
    // exact list comparison also shows that the first half of the test logged no error.
    auto [other, label] = Labelled<PS::DataAccessComponent, Platform::RichText>("NotATarget");
    other->TargetComponent = label;
    other->DataAccessDictionary.Add("Amount", Constant("Amount", std::int32_t{7}));
    (void)other->ReloadComponentAsync();
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"DataAccessComponent: Platform::RichText has no data-access properties"});
}

TEST_F(SetsTest, ImagePiecesApplyTheirLoadedMaterialSpriteOrAtlasSprite) {
    auto sprite = std::make_shared<Platform::Sprite>("gem");
    auto coin = std::make_shared<Platform::Sprite>("coin");
    auto material = std::make_shared<Platform::Graphics::Material>("glow");
    // The wanted sprite "coin" is second in the atlas, so a lookup that simply took the first
    // sprite would be noticed.
    auto atlas =
        std::make_shared<Platform::SpriteAtlas>("icons", std::vector<Platform::SpritePtr>{sprite, coin});

    auto [spritePiece, spriteImage] = Labelled<PS::SpriteAssetComponent, Platform::Image>("Sprite");
    auto [materialPiece, materialImage] =
        Labelled<PS::ImageMaterialAssetComponent, Platform::Image>("Material");
    auto [atlasPiece, atlasImage] = Labelled<PS::SpriteAtlasAssetComponent, Platform::Image>("Atlas");
    (void)spritePiece->ReloadComponentAsync();
    (void)materialPiece->ReloadComponentAsync();
    ASSERT_EQ(atlasPiece->CallSetter("SetAtlasSpriteName", "coin"), Orvex::UI::SetterCallResult::Called);
    (void)atlasPiece->ReloadComponentAsync();
    // The answers below address requests by index in the order of the reloads: sprite 0, material
    // 1, atlas 2. The assert stops the test before an index without a request is answered.
    ASSERT_EQ(delivery->assetRequests.size(), 3u);
    // The asset is converted to AssetPtr before it goes into std::any, because std::any gives a
    // value back only under the exact type it was stored with.
    delivery->AnswerAsset(
        0, std::any(Platform::Assets::AssetPtr(std::make_shared<Platform::Assets::SpriteAsset>(sprite))));
    delivery->AnswerAsset(
        1, std::any(Platform::Assets::AssetPtr(std::make_shared<Platform::Assets::MaterialAsset>(material))));
    auto atlasAsset = std::make_shared<Platform::Assets::SpriteAtlasAsset>(atlas);
    delivery->AnswerAsset(2, std::any(Platform::Assets::AssetPtr(atlasAsset)));

    EXPECT_EQ(spriteImage->GetSprite(), sprite);
    EXPECT_EQ(materialImage->GetMaterial(), material);
    EXPECT_EQ(atlasImage->GetSprite(), coin);

    // The second reload completes without another delivery answer. A name the atlas lacks clears
    // the image rather than leaving the earlier "coin" sprite on it.
    atlasPiece->SetAtlasSpriteName("ruby");  // not in the atlas
    EXPECT_TRUE(atlasPiece->ReloadComponentAsync().GetResult());
    EXPECT_EQ(atlasImage->GetSprite(), nullptr);
}

}  // namespace
}  // namespace PromoSetsTest
