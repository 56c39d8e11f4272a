/*
 * Checks how the shop list measures its items and what its holders show, from plain length
 * arithmetic to cards scrolled through a viewport. The card tests register offers first, then a
 * layout for each offer, then make the list and build it. They read the result back through the
 * holder of a visible item, so an item out of sight has nothing to inspect. Fades and reuse depend
 * on earlier steps, so the order of frames and scrolls within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include "ShopListFixture.h"
#include "platform/util/Exceptions.h"
#include "promo/shop/SegmentBackground.h"
#include "promo/shop/ShopViewsHolder.h"

namespace ShopTest {
namespace {

TEST_F(ShopListTest, AGridMeasuresItsLinesOfCellsWithoutMakingThem) {
    struct Case {
        const char* name;
        bool horizontal;
        int children;
        float heightOffset;
        Platform::Vector2 cell, spacing;
        Platform::RectOffset padding;
        float length;
    };
    // Five children in lines of 2 need 3 lines: 900 of cells, 2 gaps of 20, 20 of padding and 400
    // − 300 = 100 from the height offset, 1060 in all. The horizontal case measures widths
    // instead: 2 lines of 250, one gap of 15 and 5 + 5 of padding, 525.
    const Case cases[] = {
        {"vertical, 5 children in lines of 2",
         false,
         5,
         400,
         {200, 300},
         {0, 20},
         {0, 0, 10, 10},
         400 - 300 + 10 + 10 + 300 * 3 + 20 * 2},
        {"horizontal, 4 children in lines of 2",
         true,
         4,
         0,
         {250, 100},
         {15, 0},
         {5, 5, 0, 0},
         5 + 5 + 500 + 15},
    };
    Platform::GameObject* child = Template("Card", {250, 300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::GameObject* grid = GridTemplate(c.heightOffset, c.cell, c.spacing, c.padding, 2);
        std::vector<Platform::Handle<Platform::GameObject>> children(
            static_cast<std::size_t>(c.children), Platform::Handle<Platform::GameObject>(child));
        // Null offers will do, because the length comes from the number of children and the grid's
        // own layout. The two vectors still run in parallel, so they have the same size.
        Shop::GridLayoutModel model(Platform::Handle<Platform::GameObject>(grid), Popup, 0, c.horizontal,
                                    children, std::vector<PS::Offer*>(children.size(), nullptr));
        EXPECT_FLOAT_EQ(model.GetTemplateLength(), c.length);
        // The model is given the template itself, not a copy, so measuring must not leave cells on
        // it.
        EXPECT_EQ(
            grid->GetComponentInChildren<Platform::GridLayoutGroup>(true)->GetGameObject()->ChildCount(), 0u);
    }
    // A spacer's length is its own, whatever its template.
    Shop::SimpleLayoutBackgroundPaddingModel spacer(
        Platform::Handle<Platform::GameObject>(Template("Big", {900, 900})), Popup, 0, false, 10);
    EXPECT_FLOAT_EQ(spacer.GetTemplateLength(), 10);
}

// The promo set of a card, found through its views holder.
FakePromoSet* SetOf(Shop::ShopDisplayComponent& list, int itemIndex) {
    // A dynamic_cast of null gives null, so an item out of sight and a holder of another kind both
    // end as null here.
    auto* holder = dynamic_cast<Shop::SimpleLayoutViewsHolder*>(list.GetItemViewsHolderIfVisible(itemIndex));
    return holder != nullptr ? dynamic_cast<FakePromoSet*>(holder->promoSetComponent.Get()) : nullptr;
}
Platform::CanvasGroup* CanvasOf(Shop::ShopDisplayComponent& list, int itemIndex) {
    auto* holder = dynamic_cast<Shop::SimpleLayoutViewsHolder*>(list.GetItemViewsHolderIfVisible(itemIndex));
    return holder != nullptr ? holder->canvasGroup.Get() : nullptr;
}

// Cards with a canvas group and a promo set that is ready (or not) when filled.
void AddCardLayout(LayoutDelivery& delivery, const std::string& name, bool ready,
                   std::shared_ptr<Platform::Assets::NodeTemplate>* shared = nullptr) {
    // The template holds a factory that may run long after this function returns and once for each
    // card made, so it captures the name and the ready flag by value.
    auto layout =
        std::make_shared<Platform::Assets::NodeTemplate>([name, ready](Platform::GameObject* parent) {
            Platform::GameObject* root = Platform::GameObject::Create(name);
            root->SetParent(parent);
            root->AddComponent<Platform::RectTransform>()->sizeDelta = {300, 200};
            root->AddComponent<Platform::CanvasGroup>();
            root->AddComponent<FakePromoSet>()->ready = ready;
            root->AddComponent<FakeOfferDependent>();
            Platform::Prefab::CreateChild(*root, "Buy")->AddComponent<FakeAction>();
            return root;
        });
    layout->SetName(name);
    // The key is "L_" and the offer's name: the offer "Ready" gets the layout "L_Ready".
    delivery.layouts[name] = layout;
    // Hands the template out so that a test can register the same one under further keys, which
    // makes the cards interchangeable for reuse.
    if (shared != nullptr) *shared = layout;
}

TEST_F(ShopListTest, ACardFadesInOnceItsSetIsReady) {
    Offers({"Ready", "Later"}, Popup);
    AddCardLayout(*delivery, "L_Ready", true);
    AddCardLayout(*delivery, "L_Later", false);
    Shop::ShopDisplayComponent* list = MakeList();
    Build(*list, {{Popup, {Simple()}}});

    ASSERT_NE(CanvasOf(*list, 0), nullptr);
    EXPECT_FLOAT_EQ(CanvasOf(*list, 0)->Alpha(), 1) << "ready at once: full alpha in the same frame";
    ASSERT_EQ(SetOf(*list, 0)->fills.size(), 1u);
    EXPECT_EQ(SetOf(*list, 0)->fills[0].type, Popup);
    EXPECT_TRUE(SetOf(*list, 0)->fills[0].check);

    // The pointer is kept across the frames below, so the checks follow one canvas group through
    // its whole fade.
    Platform::CanvasGroup* later = CanvasOf(*list, 1);
    EXPECT_FLOAT_EQ(later->Alpha(), 0);
    Frames(5);
    EXPECT_FLOAT_EQ(later->Alpha(), 0) << "invisible until its set is ready";
    SetOf(*list, 1)->ready = true;
    Frames(6);  // the frame that sees it ready, then five steps of 0.1
    EXPECT_GT(later->Alpha(), 0.3f);
    EXPECT_LT(later->Alpha(), 1.0f);
    // By now eleven steps of 0.1 have run, one more than a full fade takes, so the alpha has to
    // stop at exactly 1.
    Frames(6);
    EXPECT_FLOAT_EQ(later->Alpha(), 1) << "0.2 s of fading";
}

TEST_F(ShopListTest, AHolderSendsImpressionsOnlyForTheFirstItemItShows) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("C" + std::to_string(i));
    Offers(names, Popup);
    // One layout for all: every card can reuse every card holder.
    std::shared_ptr<Platform::Assets::NodeTemplate> shared;
    AddCardLayout(*delivery, "Card", true, &shared);
    for (const std::string& name : names) delivery->layouts["L_" + name] = shared;
    // Ten is more than the five holders on screen at once, so a scroll can keep all of them for
    // reuse.
    Shop::ShopDisplayComponent* list =
        MakeList(true, [](Shop::ShopDisplayComponent& shop) { shop.parameters.maxRecycledHolders = 10; });
    // Counted before the build, so that events already in the log don't mix with the impressions.
    const std::size_t before = analytics->names.size();
    Build(*list, {{Popup, {Simple()}}});

    // Cards at 0, 210, ..., 840 fill the viewport of 1000.
    ASSERT_EQ(list->VisibleHolders().size(), 5u);
    EXPECT_EQ(analytics->names.size() - before, 5u);
    // C4 spans 840 to 1040 and is partly in view, which is enough for an impression. C5 would
    // start at 1050, past the viewport's end at 1000.
    EXPECT_TRUE(OfferNamed("C4").GetDisplay(Popup)->Shown);
    EXPECT_FALSE(OfferNamed("C5").GetDisplay(Popup)->Shown);
    EXPECT_EQ(list->CurrentOffer, &OfferNamed("C4"));
    Platform::GameObject* first = list->GetItemViewsHolderIfVisible(0)->Root();
    EXPECT_EQ(first->GetComponentInChildren<FakeAction>()->component, list)
        << "action buttons act for the list";

    // Cards are 210 apart, so card 7 starts at 1470 and card 11 at 2310. None of cards 0 to 4
    // stays in view, which frees their holders.
    list->ScrollTo(7);  // cards 7 to 11: the first five holders come back
    EXPECT_EQ(list->VisibleHolders().size(), 5u);
    EXPECT_EQ(analytics->names.size() - before, 5u) << "reused holders send no impression";
    EXPECT_FALSE(OfferNamed("C9").GetDisplay(Popup)->Shown);
    // Reuse skips the impression but not the fill, so the card's dependents must have moved on to
    // the new offer.
    auto* holder = dynamic_cast<Shop::SimpleLayoutViewsHolder*>(list->GetItemViewsHolderIfVisible(9));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(dynamic_cast<FakeOfferDependent*>(holder->offerDependents.at(0).Get())->offer,
              &OfferNamed("C9"))
        << "a reused holder still shows its new offer";
}

TEST_F(ShopListTest, ABackgroundShowsWhileAnyOfItIsInTheViewport) {
    Shop::ShopDisplayComponent* list = MakeList();
    Platform::GameObject* object = Platform::Prefab::Instantiate(BackgroundTemplate(0), list->Viewport());
    auto* background = object->GetComponent<Shop::SimpleLayoutBackground>();
    ASSERT_TRUE(background->IsInitialized());
    EXPECT_FALSE(object->ActiveSelf()) << "hidden until positioned";
    // With a height of 100 in a viewport of 1000, some of the background is in view while its
    // inset is below 1000 and inset + 100 is above 0. At −99 one unit still shows; at −100 its
    // bottom edge just touches the top and it is hidden.
    object->GetComponent<Platform::RectTransform>()->sizeDelta.y = 100;

    struct Case {
        float inset;
        bool visible;
    };
    const Case cases[] = {{1000, false}, {999, true}, {0, true}, {-99, true}, {-100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inset);
        background->Inset = c.inset;
        background->UpdatePosition(0);
        EXPECT_EQ(object->ActiveSelf(), c.visible);
    }
    background->Inset = 250;
    background->UpdatePosition(0);
    const auto* rect = object->GetComponent<Platform::RectTransform>();
    // The anchor is the parent's top edge. Insets grow downwards while y grows upwards, hence the
    // negative position below.
    EXPECT_EQ(rect->anchorMin, (Platform::Vector2{0, 1}));
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -(250 + 50)) << "250 below the top, pivot at its centre";

    // Binding needs the scroll view's viewport as the parent.
    Platform::GameObject* loose = Node("Loose");
    auto* unbound = loose->AddComponent<Shop::SimpleLayoutBackground>();
    // EXPECT_THROW checks only the type. The inner catch compares the message, then throws again
    // so that the macro still sees the exception.
    EXPECT_THROW(
        {
            try {
                unbound->Init();
            } catch (const Platform::InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), Shop::SimpleLayoutBackground::NoScrollViewError);
                throw;
            }
        },
        Platform::InvalidOperationException);
    // Under the content a scroll view can be found above the node, but its parent is still not the
    // viewport, so Init gets one check further and fails with the other message.
    loose->SetParent(list->Content());
    EXPECT_THROW(
        {
            try {
                unbound->Init();
            } catch (const Platform::InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), Shop::SimpleLayoutBackground::NotInViewportError);
                throw;
            }
        },
        Platform::InvalidOperationException);
}

}  // namespace
}  // namespace ShopTest
