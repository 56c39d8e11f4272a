/*
 * Checks the purchase-complete popup by instantiating its registered template, so the wiring under
 * test is what the template itself produces. The fixture first installs a scripted product
 * delegate in the static PromoManager and registers the templates, then loads, instantiates and
 * runs one frame before a test body starts. Tests reach the manager, the card list and the proceed
 * button through component lookups on the root object. A transaction is scripted by writing to the
 * shared delegate, and the manager is then asked to lay it out by the same id. The destructor
 * empties the global delegates again for whatever runs next.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce/promo/CorvaPurchaseCompleteManager.h"
#include "commerce/promo/CorvaShopTemplates.h"
#include "commerce/promo/ProductSpriteComponent.h"
#include "monetization/purchases/PurchaseCompleteListView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "promo/displays/ProductTextComponent.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"
#include "support/EngineFixture.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/PurchaseCompletePopup.h"
#include "windowscore/PurchaseCompleteSeams.h"

namespace {

namespace PS = Orvex::PromoSystem;
using Orvex::Corvalis::PurchaseComplete::CorvaPurchaseCompleteManager;
using Orvex::Corvalis::Shop::CorvaShopTemplates;
using Orvex::PurchaseComplete::PurchaseCompleteListView;

// The product ids of each scripted transaction, and texts that name what
// they were asked for.
struct ScriptedProducts final : PS::ProductInfoDelegate {
    std::map<std::string, std::vector<std::string>> transactions;
    std::optional<std::vector<std::string>> GetTransactionProductIds(
        const std::string& transactionId) override {
        auto it = transactions.find(transactionId);
        // An unknown transaction gives nullopt, which callers can tell apart from a known
        // transaction whose product list is empty.
        if (it == transactions.end()) return std::nullopt;
        return it->second;
    }

protected:
    std::string GetTransactionDescription(const std::string&, const std::string& transactionId) override {
        return "bought in " + transactionId;
    }
    std::string GetAmountAndProductDescription(const std::string& productId, const std::string&) override {
        return "1 " + productId;
    }
};

// The game's purchase-complete popup built from its registered template.
class PurchaseCompleteTemplateTest : public CorvaTest::EngineTest {
protected:
    PurchaseCompleteTemplateTest() {
        PS::PromoDelegates hooks;
        // The hooks share ownership of the same object the fixture keeps, so transactions a test
        // adds later are visible through the installed delegate.
        hooks.ProductInfoDelegate = products;
        PS::PromoManager::InitializeDelegates(std::move(hooks));
        // Both registrations come before LoadTemplate, which looks the popup up by its id.
        Corvalis::UI::MenusShopTemplates::Register();
        CorvaShopTemplates::Register();
        templateObject = Platform::Prefab::LoadTemplate(Corvalis::UI::MenusShopTemplates::PurchaseCompleteId);
        root = Platform::Prefab::Instantiate(templateObject);
        Frames(1);
    }
    // The delegates live in static state that outlasts the fixture, so they are replaced with an
    // empty set here.
    ~PurchaseCompleteTemplateTest() override { PS::PromoManager::InitializeDelegates({}); }

    std::shared_ptr<ScriptedProducts> products = std::make_shared<ScriptedProducts>();
    Platform::GameObject* templateObject = nullptr;
    Platform::GameObject* root = nullptr;
};

TEST_F(PurchaseCompleteTemplateTest, ThePopupFindsTheGamesManagerOverACardListAndItsTransactionText) {
    ASSERT_NE(root->GetComponent<Corvalis::UI::PurchaseCompletePopup>(), nullptr);
    // The lookup goes through the interface and the cast then proves which implementation the
    // template supplied. Pointers that are dereferenced further down use ASSERT, so a missing part
    // ends the test instead of crashing it.
    auto* manager = dynamic_cast<CorvaPurchaseCompleteManager*>(
        root->GetComponentInChildren<Corvalis::UI::IPurchaseCompleteManager>());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->purchaseCompleteListView.Get(), nullptr);
    EXPECT_NE(manager->backgroundTransform.Get(), nullptr);
    const auto& layout =
        manager->purchaseCompleteListView->purchaseCompleteParameters.defaultConfigurationData;
    ASSERT_NE(layout.layoutTemplate.Get(), nullptr);
    EXPECT_NE(layout.layoutTemplate->GetComponent<PS::PromoSetComponent>(), nullptr);
    auto* text = dynamic_cast<PS::ProductTextComponent*>(
        root->GetComponentInChildren<Orvex::UI::IProductTextComponent>(true));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->operation, CorvaShopTemplates::TransactionDescriptionText);
}

// A purchase without packs keeps only the template's action on the proceed
// button: it leaves the popup (the manager hides the card list first).
TEST_F(PurchaseCompleteTemplateTest, TheProceedButtonLeavesThePopupThroughItsManager) {
    auto* popup = root->GetComponent<Corvalis::UI::PurchaseCompletePopup>();
    auto* manager = root->GetComponentInChildren<CorvaPurchaseCompleteManager>();
    ASSERT_TRUE(popup != nullptr && manager != nullptr && popup->proceedButton.Get() != nullptr);
    Platform::GameObject* list = manager->purchaseCompleteListView->GetGameObject();
    // The list has to be active beforehand, otherwise finding it inactive after the click would
    // prove nothing about the button.
    ASSERT_TRUE(list->ActiveSelf());
    popup->proceedButton->Click();
    EXPECT_FALSE(list->ActiveSelf()) << "the proceed button did not leave the popup";
}

TEST_F(PurchaseCompleteTemplateTest, TheManagerLaysOutACardPerBoughtProductFilledWithItsProduct) {
    // The fixture has already built the popup by now; the transaction only needs to exist before
    // InitializePurchaseComplete asks for it.
    products->transactions["t-1"] = {"coin_pack_1", "character_blaze", "gacha_pack_silver"};
    auto* manager = root->GetComponentInChildren<CorvaPurchaseCompleteManager>();
    ASSERT_NE(manager, nullptr);
    int initialized = 0;
    // Declared after the counter its callback captures by reference, so the subscription is
    // destroyed before the counter is.
    Platform::Subscription raised = manager->OnPurchaseCompleteInitialized.Subscribe([&] { ++initialized; });

    manager->InitializePurchaseComplete("t-1");
    // The cards are inspected after a few frames rather than straight after the call.
    Frames(3);

    PurchaseCompleteListView& list = *manager->purchaseCompleteListView;
    ASSERT_EQ(list.Data().size(), 3U);
    std::vector<std::string> shown;
    for (Platform::ItemViewsHolder* holder : list.VisibleHolders()) {
        auto* description =
            holder->Root()->FindChild("Description")->GetComponent<PS::ProductTextroComponent>();
        auto* icon =
            holder->Root()->FindChild("Icon")->GetComponent<Corvalis::Promo::ProductSpriteComponent>();
        ASSERT_NE(description, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(description->TransactionId(), "t-1");
        // Icon and description are separate components, so their ids are compared to show that one
        // card was not filled from two products.
        EXPECT_EQ(icon->ProductId(), description->ProductId());
        shown.push_back(description->ProductId());
    }
    // Comparing whole vectors checks order as well as content: a card that is missing, repeated,
    // out of view or swapped with another fails here.
    EXPECT_EQ(shown, (std::vector<std::string>{"coin_pack_1", "character_blaze", "gacha_pack_silver"}));
    EXPECT_EQ(initialized, 1);
}

}  // namespace
