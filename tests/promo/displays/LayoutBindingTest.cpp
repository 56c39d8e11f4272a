/*
 * Builds an offer layout from a node template, instantiates it for one loaded offer and checks
 * that the pieces below its root were bound to that offer. DealLayout wraps the node building in a
 * callback, so the tree is made when the display instantiates the template. From there the offer's
 * set values reach the title, its end date reaches the countdown and the offer itself reaches the
 * active button, whose click is then counted against the offer.
 */
#include <gtest/gtest.h>

#include "SetsFixture.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "promo/displays/ActionComponent.h"
#include "promo/displays/LocalizedTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/displays/PromoTimerBase.h"
#include "promo/displays/PromotionComponent.h"

namespace PromoSetsTest {
namespace {

// The smallest display kind: it never moves on by itself.
class BareDisplay final : public PS::PromotionComponent {
protected:
    void GetNextOffer() override {}
};

// An offer layout as content delivers one: the binder at the root, a title,
// an active and an inactive action button and a countdown.
PS::LayoutTemplate DealLayout() {
    return std::make_shared<Platform::Assets::NodeTemplate>([](Platform::GameObject* parent) {
        Platform::GameObject* root = Platform::GameObject::Create("DealLayout");
        root->SetParent(parent);
        auto* set = root->AddComponent<PS::PromoSetComponent>();
        Platform::GameObject* title = Platform::Prefab::CreateChild(*root, "Title");
        title->AddComponent<Platform::RichText>();
        PS::ListSetNodeInformationWrapper bindings;
        // The setter name travels as text next to its target, and the key "title" below has to
        // match the key in the offer's setsData for the value to arrive.
        bindings.wrappedList.push_back({"SetBaseTag", title->AddComponent<PS::LocalizedTextroComponent>()});
        set->promoSetDictionary.Add("title", bindings);
        // Both buttons carry the same action id, so their active state is the only thing that can
        // explain a different outcome.
        for (const char* name : {"Buy", "Hidden"}) {
            Platform::GameObject* node = Platform::Prefab::CreateChild(*root, name);
            node->AddComponent<Platform::Button>();
            node->AddComponent<PS::ActionComponent>()->actionId = "buy";
        }
        root->FindChild("Hidden")->SetActive(false);
        Platform::GameObject* timer = Platform::Prefab::CreateChild(*root, "Timer");
        timer->AddComponent<Platform::UiText>();
        timer->AddComponent<PS::PromoTimer>();
        return root;
    });
}

TEST_F(SetsTest, AnInstantiatedLayoutIsFilledAndItsPiecesFollowTheOffer) {
    // The end lies 300 seconds after the start, which the countdown shows as 5 minutes and 0
    // seconds. Layout type 1 has to match the display type given to the component below.
    Load({{"Deal", R"({"endDate": )" + std::to_string(Start + 300) + R"(,
                      "displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "deal",
                                          "setsData": {"title": "deal_title"}}],
                      "actionConfigs": [{"ActionId": "buy", "MethodName": "Dismiss", "ActionLimit": 2}]})"}});
    PS::Offer& offer = OfferNamed("Deal");
    Platform::GameObject* holder = Node("Screen");
    // The holder is switched off before the display is added and stays off, so the layout comes
    // from the direct call below.
    holder->SetActive(false);
    auto* display = holder->AddComponent<BareDisplay>();
    display->displayTypes = {PS::DisplayType(1)};

    Platform::GameObject* instance = display->InstantiateLayout(DealLayout(), offer, nullptr);

    ASSERT_NE(instance, nullptr);
    // The instance comes back inactive but already filled, so the texts below can be read before
    // it is ever shown.
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_TRUE(instance->GetComponent<PS::PromoSetComponent>()->SetIsReady());
    EXPECT_TRUE(offer.IsLoaded);
    EXPECT_EQ(instance->FindChild("Title")->GetComponent<Platform::RichText>()->GetText(), "[deal_title]");
    EXPECT_EQ(instance->FindChild("Timer")->GetComponent<Platform::UiText>()->GetText(), "05m 00s");
    auto* buy = instance->FindChild("Buy")->GetComponent<PS::ActionComponent>();
    EXPECT_EQ(buy->CurrentOffer(), &offer);
    // The inactive button gets no offer, although its action id is one the offer configures.
    EXPECT_EQ(instance->FindChild("Hidden")->GetComponent<PS::ActionComponent>()->CurrentOffer(), nullptr);

    instance->SetActive(true);
    buy->Button()->Click();
    EXPECT_EQ(offer.GetActionCount("buy"), 1);
}

}  // namespace
}  // namespace PromoSetsTest
