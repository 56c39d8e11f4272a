/*
 * Builds a card view out of nodes and components, shows reward records on it and reads back the
 * texts, sprites, tags and animator triggers that result. MakeCard builds the node tree and leaves
 * the tags and the animators in fixture members; TagsShown and Triggers read those members, so a
 * test calls MakeCard before either of them. The tests play the part of the running animation:
 * they call OnShowDuplicate and RefreshDuplicateCard themselves at the point where the moment is
 * due. Events named "currency_updater" are counted from the fixture's constructor on, which lets a
 * test check when the coins count as landed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardPacksFixture.h"
#include "core/events/EventDispatcher.h"
#include "match/results/FlyingReward.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "rewards/rewardcards/RewardCardTags.h"

namespace CardPacksTest {
namespace {

using Orvex::Corvalis::RewardCard::RewardCardAnimator;
using Orvex::Corvalis::RewardCard::RewardCardData;
using Orvex::Corvalis::RewardCard::RewardCardDisplay;
using Orvex::Corvalis::RewardCard::RewardCardDisplayBase;
using Orvex::Corvalis::RewardCard::RewardCardProvider;
using Orvex::Corvalis::RewardCard::RewardCardSpriteDisplay;
using Orvex::Corvalis::RewardCard::RewardCardTags;
using Platform::GameObject;

// A screen's own record and view.
struct LevelCard : RewardCardData {
    // The default doubles as a marker: a 7 in shownLevels means the view received a record built
    // from a plain card, since the test gives its own record 12.
    int level = 7;
};
// Logs the level of each record that reaches the override, so the test can tell which calls
// arrived, in what order and with which level.
class LevelCardDisplay final : public RewardCardDisplay<LevelCard> {
public:
    void Display(const LevelCard& card) override {
        shownLevels.push_back(card.level);
        // The base call fills the texts; without it the title check at the end of the test has
        // nothing to read.
        RewardCardDisplay<LevelCard>::Display(card);
    }
    std::vector<int> shownLevels;
};

class RewardCardView : public CardPacksTest {
protected:
    RewardCardView() {
        // "Coin_plural" has a text of its own so that a lookup with a capital letter can be told
        // from "coin_plural". "GEM" is left out on purpose of the lookup: a key without a text
        // comes back as it is.
        localization.texts = {{"coin", "Coin"},    {"coin_plural", "Coins"},        {"gem", "Gem"},
                              {"gem_plural", "Gems"}, {"Coin_plural", "Coins (title)"}, {"character_luna", "Luna"}};
        // The handler captures this while the dispatcher is global, so the subscription is held in
        // a member of the fixture rather than dropped here.
        currencyUpdates = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "currency_updater", [this](const std::string&, const Orvex::Core::ObjectArray& args) {
                EXPECT_TRUE(args.empty());
                ++currencyUpdaterEvents;
            });
    }

    // A card view as its template has it: texts, pictures, tags, animator.
    template <class View>
    View& MakeCard() {
        GameObject* root = GameObject::Create("Card");
        auto* view = root->AddComponent<View>();
        view->amountText = Child(*root, "Amount")->template AddComponent<Platform::UiText>();
        view->packNameText = Child(*root, "Name")->template AddComponent<Platform::UiText>();
        view->cardBackgroundImage = Child(*root, "Background")->template AddComponent<Platform::Image>();
        view->cardFooterImage = Child(*root, "Footer")->template AddComponent<Platform::Image>();
        view->iconImage = Child(*root, "Icon")->template AddComponent<Platform::Image>();
        GameObject* tagsNode = Child(*root, "Tags");
        // The fixture members are overwritten by each call, so the helpers follow the card made
        // last.
        tags = tagsNode->AddComponent<RewardCardTags>();
        tags->duplicateTag = Child(*tagsNode, "Duplicate");
        tags->isNewTag = Child(*tagsNode, "New");
        tags->isReadyTag = Child(*tagsNode, "Ready");
        view->rewardCardTags = tags;
        GameObject* animated = Child(*root, "Animated");
        // Both animators sit on one child node, apart from the texts and pictures, so a test can
        // check through the animator's node that Hide switches it off.
        animator = animated->AddComponent<Platform::Animator>();
        cardAnimator = animated->AddComponent<RewardCardAnimator>();
        cardAnimator->animator = animator;
        view->rewardCardAnimator = cardAnimator;
        return *view;
    }
    static GameObject* Child(GameObject& parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->SetParent(&parent);
        return child;
    }
    // The order is duplicate, new, ready, the same as in the expected lists of the tests.
    [[nodiscard]] std::vector<bool> TagsShown() const {
        return {tags->duplicateTag->ActiveSelf(), tags->isNewTag->ActiveSelf(), tags->isReadyTag->ActiveSelf()};
    }
    // Counts how often the trigger was set; the name is hashed first, so it must match the
    // trigger's spelling exactly.
    [[nodiscard]] int Triggers(const char* name) const {
        return animator->TriggerCount(Platform::Animator::StringToHash(name));
    }

    // Null until MakeCard runs; these point at components of the card's nodes and do not own them.
    RewardCardTags* tags = nullptr;
    Platform::Animator* animator = nullptr;
    RewardCardAnimator* cardAnimator = nullptr;
    Platform::Subscription currencyUpdates;
    int currencyUpdaterEvents = 0;
};

// "coin" and "gem" take the plural key for any amount but 1, whatever their
// letter case; every other product's name is the key as it is.
TEST_F(RewardCardView, TitlesTakeThePluralOfCoinsAndGems) {
    struct Case {
        const char* product;
        std::int32_t amount;
        const char* title;
    };
    // For example, "Coin" with 3 looks up "Coin_plural", keeping the caller's capital, and gives
    // "Coins (title)". An amount of 0 counts as plural, so "gem" gives "Gems", while
    // "character_luna" with 5 gets no suffix and stays "Luna".
    const Case cases[] = {
        {"coin", 1, "Coin"},           {"coin", 250, "Coins"}, {"gem", 1, "Gem"},
        {"gem", 2, "Gems"},            {"gem", 0, "Gems"},     {"Coin", 3, "Coins (title)"},
        {"GEM", 1, "GEM"},             {"character_luna", 5, "Luna"},
        {"character_luna_plural", 1, "character_luna_plural"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.amount));
        EXPECT_EQ(RewardCardDisplayBase::GetLocalizedEntry(c.product, c.amount), c.title);
    }
}

// Showing a card writes its title, amount with prefix, rarity pictures,
// icon and rotation, keeps it for the seam, and the reveal's moment shows
// its tags.
TEST_F(RewardCardView, DisplayWritesTheCardAndTheRevealShowsItsTags) {
    RewardCardSpriteDisplay& view = MakeCard<RewardCardSpriteDisplay>();
    RewardCardData card;
    card.ProductName = "coin";
    card.Amount = 250;
    card.AmountPrefix = "+";
    card.RewardCardRarity = Corvalis::Characters::RewardCardRarity::Rare();
    card.Icon = std::make_shared<const Platform::Sprite>("coin_stack");
    card.IconRotation = Platform::Quaternion::Euler({0, 0, -26});
    card.IsNew = true;
    // Through the reward screens' seam, as RewardCardDisplayCreator calls it.
    static_cast<Orvex::Gacha::RewardCardDisplay&>(view).Display(card);

    EXPECT_EQ(view.packNameText->GetText(), "Coins");
    EXPECT_EQ(view.amountText->GetText(), "+250");
    // Stops the test here if no sprite was set, because the next line dereferences it.
    ASSERT_NE(view.cardBackgroundImage->GetSprite(), nullptr);
    EXPECT_EQ(view.cardBackgroundImage->GetSprite()->Name(), "Cards/rare_card");
    EXPECT_EQ(view.cardFooterImage->GetSprite()->Name(), "Cards/rare_bottom");
    EXPECT_EQ(view.iconImage->GetSprite(), card.Icon);
    // The angle reads back in the range from 0 to 360, so the -26 degrees set above appear as 360
    // - 26 = 334.
    EXPECT_NEAR(view.iconImage->GetGameObject()->LocalRotation().EulerAngles().z, 334, 1e-3);
    EXPECT_EQ(view.Shown().ProductName, "coin");
    EXPECT_EQ(view.DisplayCount(), 1);
    EXPECT_EQ(view.RewardCardData().Amount, 250);

    // Display leaves the tag nodes active as they were created, although the card is only new; the
    // tags are first set from the record at the reveal below.
    EXPECT_EQ(TagsShown(), (std::vector<bool>{true, true, true}));
    cardAnimator->OnShowDuplicate();
    EXPECT_EQ(TagsShown(), (std::vector<bool>{false, true, false}));

    view.PlayIntro();
    view.PlayExtraCardIntro();
    EXPECT_EQ(Triggers("Play"), 1);
    EXPECT_EQ(Triggers("Play_FreeCard"), 1);
    view.Hide();
    EXPECT_FALSE(animator->GetGameObject()->ActiveSelf());
    view.HideIcon();
    // HideIcon works through the colour's alpha.
    EXPECT_EQ(view.iconImage->GetColor().a, 0);
}

// At most one tag: duplicate over ready, ready over new.
TEST_F(RewardCardView, TagPriorities) {
    struct Case {
        bool duplicate, isNew, ready;
        std::vector<bool> shown;  // duplicate, new, ready
    };
    const Case cases[] = {
        {false, false, false, {false, false, false}}, {true, false, false, {true, false, false}},
        {false, true, false, {false, true, false}},   {false, false, true, {false, false, true}},
        {true, false, true, {true, false, false}},    {false, true, true, {false, false, true}},
        {true, true, true, {true, false, false}},
    };
    // The returned view is not needed; the call is made to fill the tags member.
    MakeCard<RewardCardSpriteDisplay>();
    // All cases share one set of tags, so each call must also switch off what the case before left
    // on: after the ready-only case, duplicate with ready has to hide the ready tag again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.duplicate) + std::to_string(c.isNew) + std::to_string(c.ready));
        RewardCardData card;
        card.IsDuplicate = c.duplicate;
        card.IsNew = c.isNew;
        card.IsReady = c.ready;
        tags->ShowTagsForRewardCard(card);
        EXPECT_EQ(TagsShown(), c.shown);
    }
}

// The duplicate-to-coins sequence of the opening window: the duplicate
// animation plays; at its refresh moment the duplicate tag hides, the card
// becomes the coin card of the refund, the coins fly, and when they land
// the currency counters are told to refresh.
TEST_F(RewardCardView, ADuplicateTurnsIntoItsCoinRefund) {
    LoadRegistries();
    // The refund card is made from the wallet's coins, so some must be held; it counts the 60
    // asked for, not the 400 held.
    Hold({{"coin", 400}});
    RewardCardSpriteDisplay& view = MakeCard<RewardCardSpriteDisplay>();
    auto* flying = view.GetGameObject()->AddComponent<Corvalis::Match::FlyingRewardBehaviour>();
    view.flyingCoinsRefund = flying;
    RewardCardData duplicate;
    duplicate.ProductName = "character_luna";
    duplicate.Amount = 3;
    duplicate.AmountPrefix = "x";
    duplicate.IsDuplicate = true;
    duplicate.CoinsRefund = 60;
    view.Display(duplicate);
    cardAnimator->OnShowDuplicate();
    EXPECT_EQ(TagsShown(), (std::vector<bool>{true, false, false}));

    // The refund card is handed over now but shown later: until the refresh moment the text stays
    // "x3" and no counter update is sent. The cast narrows the refund to the 32 bits a card counts
    // in.
    view.PlayDuplicate(RewardCardProvider::GetRewardCardDataForCoins(static_cast<std::int32_t>(duplicate.CoinsRefund)));
    EXPECT_EQ(Triggers("Duplicate"), 1);
    EXPECT_EQ(view.amountText->GetText(), "x3");
    EXPECT_EQ(currencyUpdaterEvents, 0);

    // Stands for the animation reaching its refresh point, where the waiting coin card replaces
    // the duplicate. The background changes too, as coins have the common rarity.
    cardAnimator->RefreshDuplicateCard();
    EXPECT_EQ(TagsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(view.packNameText->GetText(), "Coins");
    EXPECT_EQ(view.amountText->GetText(), "+60");
    EXPECT_EQ(view.cardBackgroundImage->GetSprite()->Name(), "Cards/common_card");
    // Nothing to fly in this template: the coins land at once.
    EXPECT_EQ(currencyUpdaterEvents, 1);
}

// A screen's record type shows a plain record from the seam with its own
// fields at their defaults.
TEST_F(RewardCardView, AViewOfARecordSubclassShowsPlainRecordsThroughItsOwnDisplay) {
    LevelCardDisplay& view = MakeCard<LevelCardDisplay>();
    RewardCardData plain;
    plain.ProductName = "gem";
    plain.Amount = 1;
    plain.AmountPrefix = "+";
    // The call enters with a plain record that has no level, so the view supplies a LevelCard with
    // the default 7 before its own Display runs.
    static_cast<Orvex::Gacha::RewardCardDisplay&>(view).Display(plain);
    LevelCard level;
    level.level = 12;
    level.ProductName = "gem";
    level.Amount = 4;
    view.Display(level);
    // One entry for each call, in order: 7 from the plain record and 12 from the typed one, so
    // both paths end in the same override.
    EXPECT_EQ(view.shownLevels, (std::vector<int>{7, 12}));
    // An amount of 1 gave "Gem" on the first call; the plural proves that the second card, with 4,
    // replaced it.
    EXPECT_EQ(view.packNameText->GetText(), "Gems");
    EXPECT_EQ(view.DisplayCount(), 2);
}

}  // namespace
}  // namespace CardPacksTest
