/*
 * Drives the layout delegate through an open and then a closed popup and watches which promotion
 * components it lets show. A predicate given to the delegate picks out one component, which may
 * show over a popup while the other has to wait. The second test checks the id of the display type
 * asset and reads such types from JSON text.
 */
#include <gtest/gtest.h>

#include <string>

#include "WindowsDelegatesFixture.h"
#include "commerce/promo/CorvaLayoutDelegate.h"
#include "commerce/promo/CorvaLayoutDelegateDisplayTypes.h"

namespace {

using Corvalis::Promo::CorvaLayoutDelegate;
namespace PS = DelegatesTest::PS;

class CorvaLayoutDelegateTest : public DelegatesTest::WindowsDelegatesTest {
protected:
    // The single display is told apart by the component itself here.
    CorvaLayoutDelegate layout{[this](const PS::IPromotionComponent& c) { return &c == &singleDisplay; }};
    // The predicate compares addresses, so the delegate has to be asked with this very object; a
    // copy with equal fields would count as an ordinary component.
    PromoEngineTest::FakeComponent singleDisplay{
        {PS::DisplayType(1)}, -1, PS::PromotionComponentKind::SingleDisplay};
    PromoEngineTest::FakeComponent badge{{PS::DisplayType(2)}};
};

TEST_F(CorvaLayoutDelegateTest, OnlyTheSingleDisplayShowsOverAPopup) {
    EXPECT_TRUE(layout.CanShowPromotionDisplayForComponent(badge));
    EXPECT_TRUE(layout.CanShowPromotionDisplayForComponent(singleDisplay));

    catalogue.AddStore("gems_pack", "com.corva.gems");
    ASSERT_TRUE(ui.Settle(
        Corvalis::UI::CorvaPendingPurchasePopup::OpenPendingPurchasePopup("gems_pack", "Shop", {})));
    ASSERT_NE(PendingPopup(), nullptr);
    EXPECT_FALSE(layout.CanShowPromotionDisplayForComponent(badge));
    EXPECT_TRUE(layout.CanShowPromotionDisplayForComponent(singleDisplay));

    // The close is checked after the pump, since the popup need not be gone when this call
    // returns.
    layout.ComponentClosedDisplay(badge);
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_EQ(PendingPopup(), nullptr) << "a closed display closes the top popup";
    EXPECT_TRUE(layout.CanShowPromotionDisplayForComponent(badge));
}

TEST_F(CorvaLayoutDelegateTest, DisplayTypesComeFromTheGamesAsset) {
    EXPECT_EQ(layout.DisplayTypesAddressedId(), "CorvaLayoutDelegateDisplayTypes");
    const auto types = Corvalis::Promo::CorvaLayoutDelegateDisplayTypes::Read(
        R"({"displayTypes": [{"name": "ShopBundle", "value": 70}, {"name": "StartPagePopup", "value": 130}]})");
    ASSERT_TRUE(types.has_value());
    ASSERT_EQ(types->LayoutDelegateDisplayTypes().size(), 2u);
    EXPECT_EQ(types->LayoutDelegateDisplayTypes()[1].Name(), "StartPagePopup");
    EXPECT_EQ(types->LayoutDelegateDisplayTypes()[1].Value(), 130);
}

}  // namespace
