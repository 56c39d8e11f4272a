/*
 * Covers the component that ties a button to an offer's action and shows how often the action was
 * used, as in "2/3". An offer comes in through SetOffer or SetupData; a click runs the action, the
 * action raises its count, and a success event makes the component rewrite its label and decide
 * whether the button stays usable. The tests follow that path and its limits: inactive nodes,
 * destroyed components, unknown actions and reloads. The fixture supplies the offers, the frames
 * and the log.
 */
#include <gtest/gtest.h>

#include "SetsFixture.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "promo/displays/ActionComponent.h"

namespace PromoSetsTest {
namespace {

using Platform::LogLevel;

// Builds offers with one limited action and a button wired to it; the button and label of the
// latest MakeButton call stay within reach.
class ActionComponentTest : public SetsTest {
protected:
    // An offer with the action "buy" (a dismissal) limited to `limit` uses.
    static std::pair<std::string, std::string> Deal(const std::string& name, int limit) {
        // The limit is pasted into the JSON as a number, so the offer passes through the normal
        // config reading.
        return {name, R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "deal"}],
                          "actionConfigs": [{"ActionId": "buy", "MethodName": "Dismiss", "ActionLimit": )" +
                          std::to_string(limit) + "}]}"};
    }
    void LoadDeal(int limit) { Load({Deal("Deal", limit)}); }
    // A button node with its limit label below it; the component last.
    PS::ActionComponent* MakeButton(bool active = true) {
        Platform::GameObject* node = Node("Buy");
        // Set before the components are added, so that with active false the component is added to
        // a node that is already inactive.
        node->SetActive(active);
        button = node->AddComponent<Platform::Button>();
        limitText = Node("Limit", node)->AddComponent<Platform::UiText>();
        auto* action = node->AddComponent<PS::ActionComponent>();
        // Filled in after the component was added, so the action and label can only be looked up
        // later, when an offer arrives.
        action->actionId = "buy";
        action->textLimit = limitText;
        return action;
    }
    Platform::Button* button = nullptr;
    Platform::UiText* limitText = nullptr;
    QuietComponent shower;
};

TEST_F(ActionComponentTest, TheLimitDisablesOrDestroysTheButtonAndZeroNeverBlocks) {
    struct Case {
        const char* name;
        const char* offer;
        int uses;
        bool disableOnLimit;
        bool destroyOnLimit;
        const char* text;
        bool interactable;
        bool destroyed;
    };
    // Three uses of three reach the limit, two do not. With a limit of 0 the label still reads
    // "5/0", but five uses block nothing even with both flags set.
    const Case cases[] = {
        {"at the limit, disable", "Deal", 3, true, false, "3/3", false, false},
        {"at the limit, destroy", "Deal", 3, false, true, "3/3", true, true},
        {"below the limit", "Deal", 2, true, true, "2/3", true, false},
        {"no limit", "Free", 5, true, true, "5/0", true, false},
    };
    Load({Deal("Deal", 3), Deal("Free", 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PS::Offer& offer = OfferNamed(c.offer);
        // Three cases share the offer "Deal"; without this the uses would add up to 6 and then 8
        // instead of 3 and 2.
        offer.actionInfos.clear();
        for (int i = 0; i < c.uses; ++i) offer.IncreaseActionCount("buy");
        PS::ActionComponent* action = MakeButton();
        action->disableOnLimit = c.disableOnLimit;
        action->destroyOnLimit = c.destroyOnLimit;
        // The handle turns null once the node is destroyed, which a plain pointer could not tell.
        Platform::Handle<Platform::GameObject> node(action->GetGameObject());

        EXPECT_TRUE(action->SetOffer(&offer));
        EXPECT_EQ(limitText->GetText(), c.text);
        EXPECT_EQ(button->Interactable(), c.interactable);
        // Destruction takes effect with the frame, so the label and button are checked before it
        // and the node after it.
        Frames(1);
        EXPECT_EQ(node.Get() == nullptr, c.destroyed);
    }
}

TEST_F(ActionComponentTest, AClickRunsTheActionAndTheSuccessEventUpdatesTheCount) {
    LoadDeal(2);
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionComponent* action = MakeButton();
    action->separator = " of ";
    // With a limit of 2 this lets the first click through with the button still on and turns it
    // off after the second.
    action->disableOnLimit = true;
    action->SetPromotionComponent(&shower);
    int announced = 0;
    // The subscription object has to live as long as the test wants to hear the event, so it is
    // kept in a local.
    Platform::Subscription before = action->OnBeforeActionExecution.Subscribe([&](PS::Offer& about) {
        EXPECT_EQ(&about, &offer);
        ++announced;
    });
    PS::ActionConfig setup;
    setup.ActionId = "buy";
    setup.OfferName = "Deal";
    // The offer is found by the name in the config; no offer pointer is passed in.
    action->SetupData(setup);
    EXPECT_EQ(action->CurrentOffer(), &offer);
    EXPECT_EQ(limitText->GetText(), "0 of 2");

    button->Click();
    EXPECT_EQ(announced, 1);
    // The count is raised by the action itself; the label follows through the success event, with
    // no call from the test.
    EXPECT_EQ(offer.GetActionCount("buy"), 1);
    EXPECT_EQ(limitText->GetText(), "1 of 2");
    EXPECT_TRUE(button->Interactable());

    button->Click();
    EXPECT_EQ(limitText->GetText(), "2 of 2");
    EXPECT_FALSE(button->Interactable());
    button->Click();  // lost: the button is disabled
    // Two clicks got through; the third raised no announcement.
    EXPECT_EQ(announced, 2);
}

TEST_F(ActionComponentTest, AComponentOnAnInactiveNodeTakesNoOfferAndHearsNothing) {
    LoadDeal(3);
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionComponent* action = MakeButton(false);

    // The refusal comes from the inactive node, since the offer itself is valid and has the
    // action.
    EXPECT_FALSE(action->SetOffer(&offer));
    EXPECT_FALSE(action->SetOffer(nullptr));
    EXPECT_EQ(action->CurrentOffer(), nullptr);
    offer.IncreaseActionCount("buy");
    // The event name is made up of the offer's name and the action's id. A listening component
    // would answer it by writing "1/3" to the label.
    PS::PromoEventDispatcher::PublishPromoEvent("ActionSuccess_Deal_buy");
    EXPECT_EQ(limitText->WriteCount(), 0);
}

TEST_F(ActionComponentTest, ADestroyedComponentStopsListening) {
    LoadDeal(3);
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionComponent* action = MakeButton();
    ASSERT_TRUE(action->SetOffer(&offer));
    // Destroys the component alone; the button and label live on, so the label can still be read
    // afterwards.
    Platform::Object::Destroy(action);
    Frames(1);
    offer.IncreaseActionCount("buy");
    PS::PromoEventDispatcher::PublishPromoEvent("ActionSuccess_Deal_buy");
    // The offer's count is now 1, so an unchanged "0/3" shows that the event no longer reached the
    // component.
    EXPECT_EQ(limitText->GetText(), "0/3");
}

TEST_F(ActionComponentTest, AMissingActionLogsAndLeavesTheButtonAsItWas) {
    LoadDeal(3);
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionComponent* action = MakeButton();
    action->actionId = "nope";
    action->SetPromotionComponent(&shower);
    // Switched off by hand so that the test can tell "left alone" from "switched on".
    button->SetInteractable(false);

    // An unknown action does not make SetOffer fail; it logs the first message, and running the
    // action logs the second.
    EXPECT_TRUE(action->SetOffer(&offer));
    action->ExecuteAction();

    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Did not find an action with actionId: 'nope'",
                                        "Action with Action ID nope doesn't exist."}));
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(limitText->WriteCount(), 0);
}

TEST_F(ActionComponentTest, AReloadAppliesIsInteractableOverValidityButNotOverTheLimit) {
    LoadDeal(1);
    PS::Offer& offer = OfferNamed("Deal");
    PS::ActionComponent* action = MakeButton();
    action->disableOnLimit = true;
    ASSERT_TRUE(action->SetOffer(&offer));

    // The action now counts as invalid, yet the button stays on, because the component's own
    // interactable setting is what the reload applies.
    actions->valid = false;
    Platform::Task<bool> reload = action->ReloadComponentAsync();
    EXPECT_TRUE(reload.GetResult());
    EXPECT_TRUE(action->IsReady());
    EXPECT_TRUE(button->Interactable());

    // The reverse case: a valid action does not switch the button back on while the setting is
    // off.
    action->SetIsInteractable(false);
    actions->valid = true;
    (void)action->ReloadComponentAsync();
    EXPECT_FALSE(button->Interactable());

    // The setting is on again, but one use of one has reached the limit, and the limit wins.
    action->SetIsInteractable(true);
    offer.IncreaseActionCount("buy");
    (void)action->ReloadComponentAsync();
    EXPECT_EQ(limitText->GetText(), "1/1");
    EXPECT_FALSE(button->Interactable());
}

}  // namespace
}  // namespace PromoSetsTest
