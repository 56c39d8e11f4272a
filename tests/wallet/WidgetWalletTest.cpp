/*
 * Runs a real wallet and catalogue behind the static entry points that widgets use, and checks
 * what a widget sees through them. The fixture writes two products and two properties, then
 * installs the widget-facing sides of its own members; Update pushes single values into the
 * wallet. One test follows an amount into an on-screen counter, the other holds a raw product
 * pointer across a configuration refresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletTestSupport.h"
#include "core/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/remote/DefaultExternalWallet.h"

using namespace Orvex::Qbx;

namespace {

// Supplies only the product to follow; the notification hooks stay empty because the test reads
// the counter's state directly.
class CoinCounter final : public Orvex::UI::CurrencyUpdater {
public:
    void OnClick() override {}

protected:
    [[nodiscard]] std::string ProductId() const override { return "coin"; }
    void OnCurrencyUpdateStarted(bool) override {}
    void OnCurrencyUpdateEnded() override {}
};

class WidgetWalletTest : public WalletTest::WalletTablesTest {
protected:
    // The members are already built when this body runs, so the catalogue is constructed while the
    // tables still hold "[]".
    WidgetWalletTest() {
        Write("products", R"([{"name": "coin"}, {"name": "gem"}])");
        Write("properties", R"([{"name": "amount"}, {"name": "level"}])");
        Orvex::UI::Wallet::SetImplementation(&wallet.ForWidgets());
        Orvex::UI::QbxDataModelEntityProvider::SetImplementation(&catalogue.ForWidgets());
    }
    // The entry points hold raw pointers into the members below, so they are cleared while those
    // members are still alive.
    void TearDown() override {
        Orvex::UI::Wallet::SetImplementation(nullptr);
        Orvex::UI::QbxDataModelEntityProvider::SetImplementation(nullptr);
        WalletTablesTest::TearDown();
    }
    // The value is the new total, not an increment: 120 followed by 450 leaves 450. ASSERT_TRUE
    // ends only this helper on failure, not the calling test.
    void Update(const char* product, const char* property, std::int64_t value) {
        const auto values =
            ValueCollection<IProductPropertyValue>::Of({std::make_shared<DefaultProductPropertyValue>(
                catalogue.GetProduct(std::string(product)), catalogue.GetProperty(std::string(property)),
                value)});
        std::shared_ptr<const ProductPropertyValueChanges> changes;
        ASSERT_TRUE(wallet.Update(&values, changes));
    }

    // The wallet takes the catalogue's address, so the catalogue is declared first and destroyed
    // last.
    ConfigurationQbxDataModelEntityProvider catalogue;
    DefaultExternalWallet wallet{&catalogue};
};

}  // namespace

TEST_F(WidgetWalletTest, ACurrencyCounterEndsOnTheAmountAfterAnUpdate) {
    Update("coin", "amount", 120);
    auto* node = Platform::GameObject::Create("Coins");
    // The node stays inactive until currencyText is set, so activation finds the counter fully
    // wired.
    node->SetActive(false);
    auto* text = node->AddComponent<Platform::UiText>();
    auto* counter = node->AddComponent<CoinCounter>();
    counter->currencyText = text;
    node->SetActive(true);
    EXPECT_EQ(counter->CurrencyCurrentValue(), 120);
    Frames(1);

    // Neither update may leave a pending change: the first has the wrong product, the second the
    // wrong property.
    Update("gem", "amount", 7);
    Update("coin", "level", 3);
    EXPECT_EQ(counter->AmountChange(), nullptr) << "a level is no amount";
    Update("coin", "amount", 450);
    ASSERT_NE(counter->AmountChange(), nullptr);
    Orvex::Core::EventDispatcher<>::GlobalInstance().Publish(
        Orvex::UI::CurrencyUpdater::CurrencyUpdateEventId, {});
    ASSERT_TRUE(FramesUntil([&] { return !counter->IsCounting(); }, 200));
    EXPECT_EQ(counter->CurrencyCurrentValue(), 450);
    EXPECT_EQ(text->GetText(), "450");
}

TEST_F(WidgetWalletTest, TheWidgetsCatalogueKeepsWhatItHandedOutThroughRefreshes) {
    Orvex::UI::IQbxDataModelEntityProvider& widgets = catalogue.ForWidgets();
    const Orvex::UI::IProduct* coin = widgets.GetProduct("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(widgets.GetProduct("ghost"), nullptr);
    Update("coin", "amount", 9);
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    (void)catalogue.Products();  // the catalogue drops its own objects
    // The test owns nothing behind this pointer, so the name is readable only if the provider kept
    // the object. The lookup below also needs the old pointer to still work as a key.
    EXPECT_EQ(coin->Name(), "coin");
    const auto amount = wallet.ForWidgets().GetAmountValue(coin);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Value(), 9);
    EXPECT_EQ(amount->Product().Name(), "coin");
    EXPECT_EQ(wallet.ForWidgets().GetAmountValue(nullptr), nullptr);
}
