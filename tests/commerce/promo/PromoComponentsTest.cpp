/*
 * Exercises the promotion components that turn a transaction id into something to show: a picture,
 * stat bars, a product image or a purchase layout. The fixture supplies a wallet catalogue whose
 * bundles name real items of the bundled collection, so a transaction resolves to actual
 * characters and equipment. Most component tests follow the same path: add the component to a
 * node, feed it through named setters, reload it, then read what it shows. Setters only take full
 * effect with the reload, so results are read after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CharactersTestSupport.h"
#include "ServiceTestSupport.h"
#include "characters/CharacterData.h"
#include "characters/CharactersStatsEnvironment.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "commerce/promo/CorvaProductsStatsComponent.h"
#include "commerce/promo/CorvaPurchaseCompleteManager.h"
#include "commerce/promo/CustomProductComponent.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "commerce/promo/PromoComponentHelper.h"
#include "commerce/promo/ReloadableProductComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "simulation/stats/CorvaStats.h"
#include "support/LogCapture.h"
#include "wallet/QbxHolders.h"
#include "windows/profile/BaseStatsBar.h"

namespace {

namespace C = Corvalis::Characters;
namespace Promo = Corvalis::Promo;
using Strings = std::vector<std::string>;

// A bar that remembers the last value and maximum it was given.
class RecordingBar final : public Corvalis::UI::BaseStatsBar {
public:
    void SetValue(float baseValue, float maxValue) override { shown = {baseValue, maxValue}; }
    // Starts at a pair of -1, so a bar the component never filled stands out in the comparison.
    std::pair<float, float> shown{-1, -1};
};

// The bundled collection, and a wallet catalogue whose transactions give
// collection items: "bundle" a jersey, two shoe pieces (the sprint pair
// first), a character and gems; "gems_only" gems.
class PromoComponentsTest : public CharactersTest::CollectionTest {
protected:
    // The collection is loaded before the wallet catalogue is filled, and the ids below must match
    // collection ids exactly, since a bundle item is looked up by its product id.
    PromoComponentsTest() {
        UseBundledContent();
        for (auto [name, type] :
             {std::pair{"character_blaze", "character"}, std::pair{"jersey_flash", "equipment"},
              std::pair{"shoes_sprint", "equipment"}, std::pair{"shoes_001", "equipment"},
              std::pair{"gems_pack_large", "currency"}})
            catalogue.products.push_back(std::make_shared<ServiceTest::Product>(name, type));
        // The order of the entries matters, because tests expect pieces in this order and the
        // first match for a tab. Moving shoes_001 ahead of shoes_sprint would change the expected
        // picture.
        catalogue.AddSoft("bundle",
                          {{"jersey_flash", "amount", 1},
                           {"shoes_sprint", "amount", 1},
                           {"shoes_001", "amount", 1},
                           {"character_blaze", "amount", 1},
                           {"gems", "amount", 50}},
                          {});
        catalogue.AddSoft("gems_only", {{"gems", "amount", 50}}, {});
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
    }
    void TearDown() override {
        // The holder points at the fixture's catalogue, so it is cleared before that member is
        // destroyed.
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        CollectionTest::TearDown();
    }

    // The image is added before the tested component, so the component finds a picture on its own
    // node from the moment it is added.
    template <class T>
    T* Piece(const char* name = "Piece") {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        node->AddComponent<Platform::Image>();
        return node->AddComponent<T>();
    }
    template <class T>
    static void Reload(T& component) {
        const Platform::Task<bool> reload = component.ReloadComponentAsync();
        // The reload has to finish within the call, as no frames are run. The completion check
        // comes first and short-circuits, so the result of an unfinished or failed task is not
        // read.
        EXPECT_TRUE(reload.IsCompletedSuccessfully() && reload.GetResult());
        EXPECT_TRUE(component.IsReady());
    }

    ServiceTest::Catalogue catalogue;
};

// Reduces the pieces to their product ids, so a mismatch is reported as readable names and not as
// pointers.
Strings Names(const std::vector<C::Equipment*>& pieces) {
    Strings names;
    for (const C::Equipment* piece : pieces) names.push_back(piece->ProductId());
    return names;
}

// A bundle without matching items and an unknown transaction give the same answer, a null
// character and an empty list, so callers need no separate check for a missing transaction.
TEST_F(PromoComponentsTest, ABundleGivesItsFirstCharacterAndItsPiecesInOrder) {
    struct Case {
        const char* transaction;
        const char* character;  // "" for none
        Strings pieces;
    };
    for (const Case& c : {Case{"bundle", "character_blaze", {"jersey_flash", "shoes_sprint", "shoes_001"}},
                          Case{"gems_only", "", {}}, Case{"no_such_transaction", "", {}}}) {
        SCOPED_TRACE(c.transaction);
        ::CharacterData* character =
            Promo::PromoComponentHelper::GetCharacterFromTransactionId(c.transaction);
        EXPECT_EQ(character != nullptr ? character->ProductId() : "", c.character);
        EXPECT_EQ(Names(Promo::PromoComponentHelper::GetEquipmentsFromTransactionId(c.transaction)),
                  c.pieces);
    }
}

TEST_F(PromoComponentsTest, AnEquipmentPictureTakesTheFirstPieceOfItsTabOrKeepsWhatItHad) {
    struct Case {
        C::TabID tab;
        const char* transaction;
        const char* productId;
    };
    for (const Case& c :
         {Case{C::TabID::Shoes, "bundle", "shoes_sprint"}, Case{C::TabID::Jersey, "bundle", "jersey_flash"},
          Case{C::TabID::Characters, "bundle", "character_blaze"}, Case{C::TabID::Shorts, "bundle", "before"},
          Case{C::TabID::Characters, "no_such_transaction", "before"}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tab)) + " " + c.transaction);
        auto* sprite = Piece<Promo::EquipmentSpriteComponent>();
        sprite->tabId = c.tab;
        // A marker id is set first to reveal whether the reload replaced it. The bundle holds no
        // shorts, so that tab keeps "before", while the shoes tab takes shoes_sprint, the first of
        // two pairs.
        ASSERT_EQ(sprite->CallSetter("SetProductId", std::string("before")),
                  Orvex::UI::SetterCallResult::Called);
        ASSERT_EQ(sprite->CallSetter("SetTransactionId", std::string(c.transaction)),
                  Orvex::UI::SetterCallResult::Called);
        Reload(*sprite);
        EXPECT_EQ(sprite->ProductId(), c.productId);
    }
}

TEST_F(PromoComponentsTest, StatsBarsShowTheBundlesCharacterItsEquipmentOrBoth) {
    ::CharacterData* blaze = C::Characters::GetCharacterFromID("character_blaze");
    const std::vector<C::Equipment*> pieces =
        Promo::PromoComponentHelper::GetEquipmentsFromTransactionId("bundle");
    ASSERT_NE(blaze, nullptr);
    ASSERT_EQ(pieces.size(), 3u);
    // The environment is a local object installed through a raw pointer, so it must stay installed
    // while avatars are read and be removed before it goes out of scope. Its callback returns a
    // constant, which keeps the stats repeatable.
    C::CharactersStatsEnvironment environment([] { return 0.5F; });
    C::CorvaStats::IStatsEnvironment::Install(&environment);
    struct Case {
        Promo::StatsComponentProductType type;
        ::CharacterData* character;
        std::vector<C::Equipment*> equipment;
    };
    std::vector<float> jumps;
    // Each case lists the character and pieces the component is expected to use for that product
    // type, although the component itself is always given the whole bundle.
    for (const Case& c : {Case{Promo::StatsComponentProductType::Equipments, nullptr, pieces},
                          Case{Promo::StatsComponentProductType::Character, blaze, {}},
                          Case{Promo::StatsComponentProductType::Both, blaze, pieces}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Platform::GameObject* node = Platform::GameObject::Create("Stats");
        auto* stats = node->AddComponent<Promo::CorvaProductsStatsComponent>();
        std::vector<RecordingBar*> bars;
        // Walks over the addresses of the bar fields, so each field can be assigned a recording
        // bar while the same bars are collected in a list for checking.
        for (auto* bar :
             {&stats->jumpBar, &stats->speedBar, &stats->forceBar, &stats->staminaBar, &stats->skillBar}) {
            bars.push_back(Platform::GameObject::Create("Bar")->AddComponent<RecordingBar>());
            *bar = bars.back();
        }
        stats->productType = c.type;
        ASSERT_EQ(stats->CallSetter("SetTransactionId", std::string("bundle")),
                  Orvex::UI::SetterCallResult::Called);
        Reload(*stats);

        // The expected figures come from an avatar built directly from the case's character and
        // pieces, so the test checks the component's selection without fixing any numbers of its
        // own.
        C::CorvaAvatar expected(c.character, c.equipment);
        // Must stay in the same order as the bars above (jump, speed, force, stamina, skill),
        // because the two lists are compared by index.
        const Orvex::Corvalis::Stats::IVisualizableStats* reads[] = {
            &expected.JumpStats(), &expected.SpeedStats(), &expected.ForceStats(), &expected.StaminaStats(),
            &expected.SkillStats()};
        for (std::size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(bars[i]->shown.first, reads[i]->VisualAttribute().Value().ToFloat());
            EXPECT_FLOAT_EQ(bars[i]->shown.second, reads[i]->GetMaxVisualValue());
        }
        jumps.push_back(bars[0]->shown.first);
    }
    C::CorvaStats::IStatsEnvironment::Install(nullptr);
    // Compares the jump value of the first case, equipment only, with that of the second,
    // character only. If they were equal, the comparisons above could pass even for a component
    // that ignored its product type.
    EXPECT_NE(jumps[0], jumps[1]) << "equipment alone is not the character's record";
}

TEST_F(PromoComponentsTest, AProductPictureKeepsThePictureComponentItAddedFirst) {
    auto* product = Piece<Promo::ReloadableProductComponent>();
    // Set on the outer component before the reload, and expected on the picture component that the
    // reload creates.
    product->isStack = true;
    ASSERT_EQ(product->CallSetter("SetProductName", std::string("gems")),
              Orvex::UI::SetterCallResult::Called);
    ASSERT_EQ(product->CallSetter("SetProductType", 0), Orvex::UI::SetterCallResult::Called);
    Reload(*product);
    Promo::CustomProductComponent* first = product->FocusedComponent();
    ASSERT_NE(dynamic_cast<Promo::CorvaDefaultComponent*>(first), nullptr);
    EXPECT_TRUE(first->isStack);
    EXPECT_EQ(first->ProductName(), "gems");

    ASSERT_EQ(product->CallSetter("SetProductType", 1), Orvex::UI::SetterCallResult::Called);
    ASSERT_EQ(product->CallSetter("SetProductName", std::string("pack_gold")),
              Orvex::UI::SetterCallResult::Called);
    Reload(*product);
    // The second reload changes the type from 0 to 1, yet the same object must remain and only
    // take the new name. Adding a component on each reload would leave two of them on the node.
    EXPECT_EQ(product->FocusedComponent(), first);
    EXPECT_EQ(first->ProductName(), "pack_gold");
    EXPECT_EQ(product->GetGameObject()->GetComponents<Promo::CustomProductComponent>().size(), 1u);
}

TEST_F(PromoComponentsTest, EitherPictureKeepsItsAspectAndLetsTouchesThrough) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        auto* product = Piece<Promo::ReloadableProductComponent>();
        auto* picture = product->GetGameObject()->GetComponent<Platform::Image>();
        // Checks the starting state first; otherwise the expectations after the reload could hold
        // without the component having done anything.
        ASSERT_TRUE(picture->Raycast({1, 1})) << "a plain picture takes touches";
        ASSERT_FALSE(picture->preserveAspect);
        ASSERT_EQ(product->CallSetter("SetProductType", type), Orvex::UI::SetterCallResult::Called);
        Reload(*product);
        ASSERT_NE(product->FocusedComponent(), nullptr);
        EXPECT_TRUE(picture->preserveAspect);
        EXPECT_FALSE(picture->raycastTarget);
        EXPECT_FALSE(picture->Raycast({1, 1}));
    }
}

TEST_F(PromoComponentsTest, AnInvalidProductTypeIsLoggedAndAddsNoPicture) {
    // Created before the reload, so the error raised during it is captured.
    CorvaTest::LogCapture log;
    auto* product = Piece<Promo::ReloadableProductComponent>();
    ASSERT_EQ(product->CallSetter("SetProductType", 7), Orvex::UI::SetterCallResult::Called);
    // An invalid type is not a failed reload: it still completes with true and leaves the
    // component ready, only without a picture.
    Reload(*product);
    EXPECT_EQ(product->FocusedComponent(), nullptr);
    EXPECT_TRUE(product->GetGameObject()->GetComponents<Promo::CustomProductComponent>().empty());
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error), Strings{"Invalid component product type"});
}

// For a currency, any part of the product id fits, so both "gems" and "pack_large" match
// gems_pack_large, but its type name does not. For other products the type decides: "equipment"
// fits shoes_001 and "shoes" does not, although the id contains it. A product missing from the
// catalogue fits nothing, even with a key equal to its id or an empty key.
TEST_F(PromoComponentsTest, PurchaseCompleteLayoutsFitCurrenciesByIdAndOtherProductsByType) {
    struct Case {
        const char* key;
        const char* productId;
        bool fits;
    };
    Platform::GameObject* node = Platform::GameObject::Create("PurchaseComplete");
    auto* manager = node->AddComponent<Orvex::Corvalis::PurchaseComplete::CorvaPurchaseCompleteManager>();
    for (const Case& c :
         {Case{"gems", "gems_pack_large", true}, Case{"pack_large", "gems_pack_large", true},
          Case{"currency", "gems_pack_large", false}, Case{"equipment", "shoes_001", true},
          Case{"shoes", "shoes_001", false}, Case{"character", "character_blaze", true},
          Case{"unknown_product", "unknown_product", false}, Case{"", "unknown_product", false}}) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.productId);
        EXPECT_EQ(manager->LoadLayoutsEvaluation(c.key, c.productId), c.fits);
    }
}

}  // namespace
