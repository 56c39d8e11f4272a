/*
 * Exercises the binder that writes an offer's set values into a layout. ProcessPromoSet finds the
 * bindings of each set key, calls the named setter on each target, and only then reloads the
 * components it touched. It takes either a plain map or an offer with a display type, and reports
 * through two signals: the returned task, and SetIsReady. The optional readiness check decides
 * whether a fill waits for its reloads, so the scripted piece lets a test choose when, and with
 * what result, a reload ends.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "SetsFixture.h"
#include "platform/text/TextComponents.h"
#include "promo/displays/LocalizedTextComponent.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/displays/SetInactiveComponent.h"

namespace PromoSetsTest {
namespace {

// The bindings of one set key: (setter name, target) in order.
PS::ListSetNodeInformationWrapper SetBindings(
    std::initializer_list<std::pair<const char*, Platform::Object*>> bindings) {
    PS::ListSetNodeInformationWrapper list;
    for (const auto& [method, target] : bindings) list.wrappedList.push_back({method, target});
    return list;
}

// Root with the binder; a title (rich label), a badge node, a show/hide
// piece and a scripted game piece below it.
struct Layout {
    Layout() {
        Platform::GameObject* root = Platform::GameObject::Create("Layout");
        // The binder sits on the root, but it reaches the other pieces only through the bindings a
        // test adds, not through their place in the tree.
        set = root->AddComponent<PS::PromoSetComponent>();
        Platform::GameObject* titleNode = Platform::GameObject::Create("Title");
        titleNode->SetParent(root);
        label = titleNode->AddComponent<Platform::RichText>();
        title = titleNode->AddComponent<PS::LocalizedTextroComponent>();
        badge = Platform::GameObject::Create("Badge");
        badge->SetParent(root);
        Platform::GameObject* customNode = Platform::GameObject::Create("Custom");
        customNode->SetParent(root);
        custom = customNode->AddComponent<ScriptedReload>();
        Platform::GameObject* hiddenNode = Platform::GameObject::Create("Hidden");
        hiddenNode->SetParent(root);
        hidden = hiddenNode->AddComponent<PS::SetInactiveComponent>();
    }
    // These point into the node tree built above. The struct destroys nothing itself, so each new
    // Layout brings fresh nodes with fresh counters.
    PS::PromoSetComponent* set;
    Platform::RichText* label;
    PS::LocalizedTextroComponent* title;
    Platform::GameObject* badge;
    ScriptedReload* custom;
    PS::SetInactiveComponent* hidden;
};

TEST_F(SetsTest, FillCallsEveryBindingThenReloadsEachTouchedComponentOnce) {
    Layout layout;
    layout.set->promoSetDictionary.Add("title", SetBindings({{"SetBaseTag", layout.title}}));
    layout.set->promoSetDictionary.Add("subtitle", SetBindings({{"SetBaseTag", layout.title}}));
    layout.set->promoSetDictionary.Add("badge", SetBindings({{"SetActive", layout.badge}}));
    layout.set->promoSetDictionary.Add("custom", SetBindings({{"SetLabel", layout.custom}}));
    // The order of this map drives the fill. "title" writes "first" and "subtitle" then overwrites
    // it with "second" on the same component, while the scripted piece is touched before both.
    const Map sets{{"custom", "x"}, {"title", "first"}, {"badge", false}, {"subtitle", "second"}};

    Platform::Task<void> fill = layout.set->ProcessPromoSet(sets);

    // Without the readiness check the fill is done before the piece reports.
    EXPECT_TRUE(fill.IsCompletedSuccessfully());
    EXPECT_TRUE(layout.set->SetIsReady());
    EXPECT_EQ(layout.custom->label, "x");
    EXPECT_EQ(layout.custom->reloads, 1);
    // One component under two keys: both setters ran, one reload showed the last value.
    EXPECT_EQ(layout.label->GetText(), "[second]");
    // Two setter calls but a single write show that the setter only stores the tag, and that the
    // label is written by the reload.
    EXPECT_EQ(layout.label->WriteCount(), 1);
    EXPECT_FALSE(layout.badge->ActiveSelf());
    // Four bindings leave two entries: the title counts once for its two keys, and the badge is a
    // plain node with nothing to reload. The entries keep the order of first touch.
    ASSERT_EQ(layout.set->promoSetReloadableComponents.size(), 2u);
    EXPECT_EQ(layout.set->promoSetReloadableComponents[0].Get(), layout.custom);
    EXPECT_EQ(layout.set->promoSetReloadableComponents[1].Get(), layout.title);
}

TEST_F(SetsTest, ReadinessFollowsEveryReloadAndTheOffersLoadedFlag) {
    Load({{"Deal", R"({"displayConfigs": [{"Type": {"layoutType": 1}, "AssetPath": "deal",
                                            "setsData": {"custom": "x"}}]})"}});
    PS::Offer& offer = OfferNamed("Deal");
    struct Case {
        const char* name;
        bool check;
        bool reloadResult;
        bool readyBeforeReload;
        bool readyAfter;
        bool loadedAfter;
    };
    // With the check on, readiness and the offer's loaded flag both follow the reload's result.
    // With it off, the set is ready at once and the loaded flag stays false, even though the
    // reload later reports success.
    const Case cases[] = {
        {"checked, ready", true, true, false, true, true},
        {"checked, one piece not ready", true, false, false, false, false},
        {"unchecked", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.set->promoSetDictionary.Add("custom", SetBindings({{"SetLabel", layout.custom}}));
        // The same offer serves every case, so a flag set by an earlier case must be cleared
        // before this fill.
        offer.IsLoaded = false;
        // This overload takes the values from the offer's display of the given type, here setsData
        // of layout type 1, in place of a map passed by the caller.
        Platform::Task<void> fill = layout.set->ProcessPromoSet(offer, PS::DisplayType(1), c.check);
        EXPECT_EQ(layout.set->SetIsReady(), c.readyBeforeReload);
        layout.custom->Complete(c.reloadResult);
        // A piece that reports it is not ready still completes the fill normally. Only SetIsReady
        // tells the two results apart.
        EXPECT_TRUE(fill.IsCompletedSuccessfully());
        EXPECT_EQ(layout.set->SetIsReady(), c.readyAfter);
        EXPECT_EQ(offer.IsLoaded, c.loadedAfter);
    }
}

TEST_F(SetsTest, AnOlderFillFinishingLateLeavesTheNewerResult) {
    Layout layout;
    layout.set->promoSetDictionary.Add("custom", SetBindings({{"SetLabel", layout.custom}}));
    // Both fills wait on the same component, so two reloads are pending at once, numbered 0 for
    // "a" and 1 for "b".
    Platform::Task<void> first = layout.set->ProcessPromoSet(Map{{"custom", "a"}}, nullptr, true);
    Platform::Task<void> second = layout.set->ProcessPromoSet(Map{{"custom", "b"}}, nullptr, true);
    layout.custom->Complete(true, 1);
    EXPECT_TRUE(layout.set->SetIsReady());
    // The older reload ends last and reports false. If it still wrote its result, the readiness
    // set by the newer fill would be lost. Its own task completes all the same.
    layout.custom->Complete(false, 0);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(layout.set->SetIsReady());
}

TEST_F(SetsTest, ContentThatNamesNothingTheRegistryHoldsFailsTheFill) {
    struct Case {
        const char* name;
        const char* key;
        const char* method;
        int target;  // 0 title, 1 the title's label, 2 the show/hide piece, 3 the badge node
        Value value;
        const char* error;
    };
    // The cases cover each way a binding can fail: no entry for the key, a setter the target
    // lacks, a target of the wrong kind, and a value the setter refuses. SetActive stands apart
    // from the other setters, since it needs a node and not a component.
    const Case cases[] = {
        {"unknown set key", nullptr, nullptr, 0, "x",
         "PromoSetComponent: the layout has no binding for set key 'k'"},
        {"unknown setter", "k", "SetColour", 0, "x",
         "PromoSetComponent: Orvex::PromoSystem::LocalizedTextroComponent has no setter 'SetColour' (set key "
         "'k')"},
        {"setter of the engine's label", "k", "SetText", 1, "x",
         "PromoSetComponent: the target of 'SetText' under set key 'k' is not a reloadable component"},
        {"SetActive on a component", "k", "SetActive", 0, true,
         "PromoSetComponent: the target of 'SetActive' under set key 'k' is not a node"},
        {"value of the wrong kind", "k", "SetShouldDeactivate", 2, "maybe",
         "PromoSetComponent: the value of set key 'k' is not one 'SetShouldDeactivate' takes"},
        {"SetActive with a text", "k", "SetActive", 3, "no",
         "PromoSetComponent: the value of set key 'k' is not one 'SetActive' takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        Platform::Object* targets[] = {layout.title, layout.label, layout.hidden, layout.badge};
        // This valid binding comes before 'k' in the map, so its setter has already run when the
        // fill fails. That makes it visible that earlier values stay written.
        layout.set->promoSetDictionary.Add("custom", SetBindings({{"SetLabel", layout.custom}}));
        // With no key the dictionary gets no entry for 'k', which is the unknown set key case.
        if (c.key != nullptr)
            layout.set->promoSetDictionary.Add(c.key, SetBindings({{c.method, targets[c.target]}}));
        const Map sets{{"custom", "kept"}, {"k", c.value}};

        // The error is expected inside the returned task. An exception leaving the call itself
        // would fail the test before the text is compared.
        Platform::Task<void> fill = layout.set->ProcessPromoSet(sets, nullptr, false);

        EXPECT_EQ(FailureText(fill), c.error);
        // The check is off here, which would make a successful fill ready at once, so a false
        // result shows that the failure came first.
        EXPECT_FALSE(layout.set->SetIsReady());
        // Nothing is rolled back, and nothing is reloaded.
        EXPECT_EQ(layout.custom->label, "kept");
        // Reloads start only after every binding has been applied, so a failure at any key leaves
        // all the labels unwritten.
        EXPECT_EQ(layout.custom->reloads, 0);
        EXPECT_EQ(layout.label->WriteCount(), 0);
        EXPECT_FALSE(layout.hidden->isInactive);
        EXPECT_TRUE(layout.badge->ActiveSelf());
    }
}

TEST_F(SetsTest, AReloadThatThrowsAsItStartsFailsTheFillWithItsCause) {
    Layout layout;
    layout.set->promoSetDictionary.Add("title", SetBindings({{"SetBaseTag", layout.title}}));
    layout.set->promoSetDictionary.Add("custom", SetBindings({{"SetLabel", layout.custom}}));
    // The piece throws from the start of its reload, so there is no pending reload to complete and
    // the task has already failed when the call returns.
    layout.custom->throwOnStart = true;

    Platform::Task<void> fill =
        layout.set->ProcessPromoSet(Map{{"title", "t"}, {"custom", "x"}}, nullptr, true);

    ASSERT_TRUE(fill.IsFaulted());
    try {
        // The task holds the error as an exception pointer, so it has to be rethrown to be caught
        // by type. An error of another type would pass this handler and fail the test.
        std::rethrow_exception(fill.Exception());
    } catch (const PS::ReloadComponentException& error) {
        EXPECT_STREQ(error.what(), "Failed reloading component!");
        // The original cause is wrapped in a failed task so that the same helper can read its
        // text.
        EXPECT_EQ(FailureText(Platform::Task<void>::FromException(error.InnerException())),
                  "scripted start failure");
    }
    EXPECT_FALSE(layout.set->SetIsReady());
    EXPECT_EQ(layout.label->GetText(), "[t]");  // the reload before it still ran
}

}  // namespace
}  // namespace PromoSetsTest
