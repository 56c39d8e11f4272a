/*
 * Checks the tier selector window, its card carousel and the static tier queries against tables
 * and fakes built by the fixture. A test writes its tiers with UseTiers, sets the player's level
 * and the last level seen with SetLevels, sets the coins, and only then calls MakeWindow, because
 * the starting card and any unlock scroll are settled as the window opens. The fakes share the
 * fixture's lifetime but are installed in global places, so TearDown has to remove them. Results
 * are read from the selected index, the state of the buttons and what the fakes recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/view/TierCardVisual.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchSeams.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/SaveData.h"
#include "services/UserProfileData.h"
#include "ui/widgets/TierScrollAdapter.h"
#include "windows/match/CorvaTierCard.h"
#include "windows/match/CorvaTierCardData.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windows/match/CorvaTierCardQueries.h"
#include "windows/match/CorvaTierCardRulesPanel.h"
#include "windows/match/SelectedPanel.h"
#include "windows/match/TierSelectorSeams.h"
#include "windows/match/TierSelectorTemplates.h"
#include "windows/match/TierSelectorWindow.h"
#include "windows/states/AppStateSeams.h"
#include "windowscore/ShinyButton.h"

namespace {

namespace UI = Corvalis::UI;
using Corvalis::Services::SaveData;
using Orvex::ZQTierSelector::TierScrollAdapter;

class FakeProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    // Returned by reference, so a level set by a test is what the next query sees, without
    // installing the profile again.
    Corvalis::Services::LocalPlayerProfileData profile;
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
};

class FakeWallet final : public UI::ITierSelectorWallet {
public:
    // The balance of the single product this wallet knows, "coin"; asking for another product
    // gives 0.
    std::int64_t coins = 0;
    std::map<std::string, std::int64_t> fees;  // coin cost by entry-fee transaction
    std::vector<std::pair<std::string, std::int64_t>> notEnough;

    bool HasEnoughCurrency(const std::string& transactionId, std::string& productId,
                           std::int64_t& missingAmount) const override {
        const std::int64_t fee = Fee(transactionId);
        // A fee equal to the balance is enough, and both output arguments are then left untouched.
        // With 30 coins and a fee of 100 they become "coin" and 70.
        if (fee <= coins) return true;
        productId = "coin";
        missingAmount = fee - coins;
        return false;
    }
    void SendNotEnoughCurrencyEvent(const std::string& productId, std::int64_t missingAmount) override {
        notEnough.emplace_back(productId, missingAmount);
    }
    std::int64_t GetProductAmountInWallet(const std::string& productId) const override {
        return productId == "coin" ? coins : 0;
    }
    std::int64_t GetTransactionCostProductAmount(const std::string& productId,
                                                 const std::string& transactionId) const override {
        return productId == "coin" ? Fee(transactionId) : 0;
    }

private:
    // A transaction without an entry costs 0 and is therefore always affordable while the balance
    // is not negative.
    [[nodiscard]] std::int64_t Fee(const std::string& transactionId) const {
        const auto found = fees.find(transactionId);
        return found != fees.end() ? found->second : 0;
    }
};

class FakeMatches final : public UI::ITierMatchStarter {
public:
    std::vector<std::string> started;
    void StartMatch(const std::shared_ptr<const UI::CorvaTierCardData>& card) override {
        // A card whose tier has no id is recorded as empty text, so the start is still counted.
        started.push_back(card->TierInfoEntity()->Id().value_or(""));
    }
};

class FakePromotions final : public Corvalis::States::IPromotionEvents {
public:
    std::vector<std::string> entered;
    void OnMenuStateEnter(const std::string& menuName) override { entered.push_back(menuName); }
};

// One row for UseTiers. The order sorts the cards, levelUnlock is the player level that opens the
// tier, and the fee goes to the fake wallet, not into the tier table.
struct Tier {
    std::string id;
    int order;
    int levelUnlock;
    std::int64_t fee;
};

// Tier rows, gameplay rows and card styles written as content; the window
// over a carousel of 1000 wide with cards of 200 (card i is centred at
// scroll 200 × i), and the seams as fakes.
class TierSelectorTest : public CharactersTest::CollectionTest {
protected:
    TierSelectorTest() {
        Corvalis::Characters::RegisterTierCardVisualTypes();
        UI::TierSelectorServices services;
        services.Wallet = &wallet;
        services.Matches = &matches;
        services.Promotions = &promotions;
        // The services hold plain pointers to the fixture's fakes. They are installed before any
        // window is made and taken out again in TearDown.
        UI::TierSelectorServices::Install(services);
        UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(&profiles);
        // Builds a minimal card in code. The reward and lock texts are left unset here;
        // TheWindowTemplatePlaysThroughItsCarousel checks those on the registered template.
        Platform::Prefab::Register("CorvaTierCard", [](Platform::GameObject& root) {
            root.AddComponent<Platform::RectTransform>();
            auto* animator = root.AddComponent<Platform::Animator>();
            auto* front = Platform::Prefab::CreateChild(root, "Front")->AddComponent<Platform::Button>();
            auto* info = Platform::Prefab::CreateChild(root, "Info")->AddComponent<Platform::Button>();
            auto* back = Platform::Prefab::CreateChild(root, "Back")->AddComponent<Platform::Button>();
            auto* outline = Platform::Prefab::CreateChild(root, "Outline")->AddComponent<Platform::Image>();
            auto* selected = Platform::Prefab::CreateChild(root, "Selected");
            selected->AddComponent<Platform::Image>();
            Platform::Prefab::CreateChild(*selected, "Label")->AddComponent<Platform::UiText>();
            auto* rules = Platform::Prefab::CreateChild(root, "Rules");
            auto* rulesPanel = rules->AddComponent<UI::CorvaTierCardRulesPanel>();
            rulesPanel->rulesText =
                Platform::Prefab::CreateChild(*rules, "Text")->AddComponent<Platform::UiText>();
            // Two rules are enough to show the separator: the panel's text becomes
            // "rule_a<br><br>rule_b".
            rulesPanel->commonRules = {"rule_a", "rule_b"};
            auto* card = root.AddComponent<UI::CorvaTierCard>();
            card->frontSideButton = front;
            card->infoButton = info;
            card->backSideButton = back;
            card->animator = animator;
            card->flipToFrontDistanceThreshold = 1e6f;
            card->whiteOutlineImage = outline;
            card->selectedPanel = selected->AddComponent<UI::SelectedPanel>();
            card->rulesPanel = rulesPanel;
            card->tierName = Platform::Prefab::CreateChild(root, "Name")->AddComponent<Platform::UiText>();
            card->entryFeeValueText =
                Platform::Prefab::CreateChild(root, "Fee")->AddComponent<Platform::UiText>();
        });
        // Loaded once for the fixture; each carousel made by MakeWindow uses this template for its
        // cards.
        cardTemplate = Platform::Prefab::LoadTemplate("CorvaTierCard");
    }
    void TearDown() override {
        Platform::Prefab::Unregister("CorvaTierCard");
        // The installed pointers refer to members of this fixture, so they are cleared before
        // those members are destroyed.
        UI::TierSelectorServices::Reset();
        UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(nullptr);
        // The save data outlives the test, so the last level seen goes back to 1 to keep one
        // test's unlock from affecting the next.
        SaveData::TierData().lastLevelUnlockSeenOnTierSelector = 1;
        CollectionTest::TearDown();
    }

    // `visualOrder`: the tier ids of the style registry in its order (all tiers by default).
    void UseTiers(const std::vector<Tier>& tiers, float coinShare = 0.5f,
                  std::vector<std::string> visualOrder = {}) {
        // Taken before the loop starts filling visualOrder. An empty list means a style for every
        // tier in the order given; otherwise a tier missing from the list gets no style, and so no
        // card.
        const bool allStyles = visualOrder.empty();
        std::string info = "[";
        std::string settings = "[";
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            const Tier& tier = tiers[i];
            // The comma goes before every row but the first. With no tiers both tables come out as
            // "[]", which the case without tiers relies on.
            if (i > 0) info += ",", settings += ",";
            info += R"({"id": ")" + tier.id + R"(", "order": )" + std::to_string(tier.order) +
                    R"(, "levelUnlock": )" + std::to_string(tier.levelUnlock) + R"(, "entryFee": "fee_)" +
                    tier.id + R"(", "prizeDisplayAmount": 2.5})";
            settings += R"({"id": ")" + tier.id + R"(", "points_to_win_set": 5, "sets_to_win": 1})";
            // The key has to match the entryFee written into the row, as "fee_tier1" for tier1.
            // Fees from an earlier call stay in the map and are overwritten when the same id comes
            // up again.
            wallet.fees["fee_" + tier.id] = tier.fee;
            if (allStyles) visualOrder.push_back(tier.id);
        }
        Table("TierInfo", info + "]");
        Table("GameplayTierSettings", settings + "]");
        // The share of the balance that preselection may spend: 0.5 with 1000 coins allows fees up
        // to 500.
        Table("TierSelectorConstants",
              R"([{"id": 0, "coinPercentageInWallet": )" + std::to_string(coinShare) + "}]");
        UseTables();
        std::vector<std::tuple<std::string, std::string, std::string>> items;
        // The order of these items is the order of the style registry, which can differ from the
        // order column of the tiers.
        for (const std::string& id : visualOrder)
            items.emplace_back("TierCardVisual", id, R"({"tierId": ")" + id + R"("})");
        AddCollection(Corvalis::Characters::TiersCardVisualStatic::ValuesIdentifier, "TiersCardVisual",
                      items);
    }

    // A level above the last one seen makes the tiers in between count as newly unlocked; equal
    // values keep the unlock sequence out of a test.
    void SetLevels(std::uint32_t level, std::uint32_t seen) {
        profiles.profile.Level = level;
        SaveData::TierData().lastLevelUnlockSeenOnTierSelector = seen;
    }

    // Builds the window by hand around a new loader. Tiers, levels and coins have to be in place
    // before the call, since a frame runs before it returns.
    UI::TierSelectorWindow* MakeWindow() {
        loader = GetEngine().CreateAsset<UI::CorvaTierCardDataLoader>("TierCards");
        auto* root = Platform::GameObject::Create("TierSelector");
        // The tree stays inactive until the fields are wired and Construct has run. Activating it
        // last, followed by one frame, lets the window start with all its references set.
        root->SetActive(false);
        auto* windowRect = root->AddComponent<Platform::RectTransform>();
        windowRect->sizeDelta = {1000, 1000};
        root->AddComponent<Platform::Canvas>();
        root->AddComponent<Platform::CanvasGroup>();
        auto* node = Platform::GameObject::Create("Carousel");
        node->SetParent(root);
        auto* rect = node->AddComponent<Platform::RectTransform>();
        rect->sizeDelta = {1000, 400};
        auto* carousel = node->AddComponent<TierScrollAdapter>();
        carousel->parameters.itemPrefab = cardTemplate;
        carousel->parameters.defaultItemSize = 200;
        // The padding is (1000 - 200) / 2 = 400, so the first card is centred at scroll 0. The
        // equal padding at the end lets the last card reach the centre as well.
        carousel->parameters.contentPaddingStart = 400;
        carousel->parameters.contentPaddingEnd = 400;
        carousel->tierCardDataLoader = loader;
        // The carousel measures against the window's own rectangle, which has the same width of
        // 1000.
        carousel->parentWindow = windowRect;
        carousel->Inject(container);
        auto* window = root->AddComponent<UI::TierSelectorWindow>();
        window->tierScrollAdapter = carousel;
        auto* play = Platform::GameObject::Create("Play");
        play->SetParent(root);
        play->AddComponent<Platform::Button>();
        window->playButton = play->AddComponent<UI::ShinyButton>();
        window->backButton = MakeButton(*root, "Back");
        window->leftArrowButton = MakeButton(*root, "Left");
        window->rightArrowButton = MakeButton(*root, "Right");
        window->flipToFrontButton = MakeButton(*root, "FlipToFront");
        window->Construct(&profiles);
        root->SetActive(true);
        Frames(1);
        return window;
    }
    static Platform::Button* MakeButton(Platform::GameObject& parent, const std::string& name) {
        auto* node = Platform::GameObject::Create(name);
        node->SetParent(&parent);
        return node->AddComponent<Platform::Button>();
    }
    // Searches only the holders the carousel currently shows, so an index that is out of view
    // gives null. After a scroll the card has to be looked up again by its index.
    static UI::CorvaTierCard* CardOf(const UI::TierSelectorWindow& window, int index) {
        for (auto* holder : window.TierScrollAdapter()->VisibleHolders()) {
            if (holder->ItemIndex() == index) return holder->Root()->GetComponent<UI::CorvaTierCard>();
        }
        return nullptr;
    }
    // Reads the inner button of the shiny play button, the one that takes the clicks.
    static bool PlayUsable(const UI::TierSelectorWindow& window) {
        return window.PlayButton()->Button()->Interactable();
    }

    FakeProfiles profiles;
    FakeWallet wallet;
    FakeMatches matches;
    FakePromotions promotions;
    Platform::DiContainer container;
    Platform::GameObject* cardTemplate = nullptr;
    UI::CorvaTierCardDataLoader* loader = nullptr;
};

TEST_F(TierSelectorTest, CardListFollowsOrderWhileTheTutorialTierIsTheFirstStyle) {
    // The order column puts tier2 (0) before tier3 (1) and tier1 (2), while the styles list tier1
    // first. This lets the test tell the sorted card list from the index lookup.
    UseTiers({{"tier1", 2, 1, 10}, {"tier2", 0, 1, 20}, {"tier3", 1, 1, 30}, {"tier4", 3, 1, 40}}, 0.5f,
             {"tier1", "tier2", "tier3"});
    SetLevels(5, 5);
    const auto cards = UI::CorvaTierCardDataLoader().LoadTierCardData();
    std::vector<std::string> ids;
    for (const auto& card : cards) {
        ids.push_back(dynamic_cast<const UI::CorvaTierCardData&>(*card).TierInfoEntity()->Id().value_or(""));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"tier2", "tier3", "tier1"}))
        << "by order; tier4 has no style and is left out";
    const auto tutorial = UI::CorvaTierCardDataLoader::GetTierCardData(0);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->TierInfoEntity()->Id(), "tier1")
        << "the first style of the registry, not the first by order";
    ASSERT_NE(tutorial->GameplayTierSetting(), nullptr);
    // Three styles give the indexes 0 to 2, so 3 is one past the end; it gives null, as -1 does
    // below.
    EXPECT_EQ(UI::CorvaTierCardDataLoader::GetTierCardData(3), nullptr);
    const UI::CorvaTierCardQueries queries;
    // The same lookup through the interface used by the states has to give the same tier, the same
    // settings object and null for the same bad index.
    const Corvalis::States::ITierCardDataLoader& states = queries;
    const auto matchCard = states.GetTierCardData(0);
    ASSERT_NE(matchCard, nullptr);
    EXPECT_EQ(matchCard->TierInfoEntity->Id(), "tier1");
    EXPECT_EQ(matchCard->GameplayTierSetting, tutorial->GameplayTierSetting());
    EXPECT_EQ(states.GetTierCardData(3), nullptr);
    EXPECT_EQ(UI::CorvaTierCardDataLoader::GetTierCardData(-1), nullptr);
}

TEST_F(TierSelectorTest, StaticTierQueries) {
    // By order: tier1 (1), tier2 (6), tier3 (3): tier3 comes after a locked row.
    UseTiers({{"tier1", 0, 1, 0}, {"tier2", 1, 6, 0}, {"tier3", 2, 3, 0}});
    struct Case {
        std::uint32_t level;
        const char* highest;  // null: none
        bool onlyFirst;
    };
    // At level 4 the player has passed tier3's level 3 but not tier2's 6. The highest unlocked
    // tier stays tier1, since tier3 lies behind a locked row, yet OnlyHasTier1Unlocked is already
    // false. At level 6 tier2 opens and tier3 becomes the highest. Level 0 opens nothing and still
    // counts as only the first.
    for (const Case& c :
         {Case{0, nullptr, true}, Case{1, "tier1", true}, Case{4, "tier1", false}, Case{6, "tier3", false}}) {
        SCOPED_TRACE(c.level);
        profiles.profile.Level = c.level;
        const auto highest = UI::CorvaTierCardDataLoader::GetHighestUnlockedTier();
        if (c.highest == nullptr) {
            EXPECT_EQ(highest, nullptr);
        } else {
            ASSERT_NE(highest, nullptr);
            EXPECT_EQ(highest->Id(), c.highest);
        }
        EXPECT_EQ(UI::CorvaTierCardDataLoader::OnlyHasTier1Unlocked(), c.onlyFirst);
        const UI::CorvaTierCardQueries queries;
        EXPECT_EQ(static_cast<const Corvalis::Match::ITierCardLoader&>(queries).GetHighestUnlockedTier(),
                  highest);
    }
}

TEST_F(TierSelectorTest, CardLookByPosition) {
    // At level 1 the first tier is open and the second, which needs level 9, is locked; the test
    // needs one card of each kind.
    UseTiers({{"tier1", 0, 1, 0}, {"tier2", 1, 9, 0}});
    SetLevels(1, 1);
    UI::TierSelectorWindow* window = MakeWindow();
    UI::CorvaTierCard* card = CardOf(*window, 0);
    ASSERT_NE(card, nullptr);
    struct Case {
        float position;
        float emphasis;
        bool infoEnabled;
    };
    // The emphasis is full up to 0.1 from the centre at 0.5 and falls evenly to zero at 0.25. At
    // 0.3 the distance is 0.2, which gives (0.25 - 0.2) / 0.15 = 1/3. Positions on the other side
    // mirror this, and beyond 0.25 it stays at zero.
    for (const Case& c :
         {Case{0.5f, 1, true}, Case{0.4f, 1, true}, Case{0.3f, 1.0f / 3, false}, Case{0.7f, 1.0f / 3, false},
          Case{0.2f, 0, false}, Case{0.25f, 0, false}, Case{0.9f, 0, false}}) {
        SCOPED_TRACE(c.position);
        card->UpdateBasedOnPosition(c.position);
        EXPECT_NEAR(card->whiteOutlineImage->GetColor().a, c.emphasis, 1e-5);
        // The scale runs from 0.78 without emphasis to 1 with full emphasis. One third gives 0.333
        // + 0.667 × 0.78 = 0.853, the number checked again after the loop.
        EXPECT_NEAR(card->GetGameObject()->LocalScale().x, c.emphasis + (1 - c.emphasis) * 0.78f, 1e-5);
        EXPECT_NEAR(card->GetGameObject()->LocalScale().z, card->GetGameObject()->LocalScale().x, 1e-6);
        EXPECT_EQ(card->infoButton->IsEnabled(), c.infoEnabled);
        EXPECT_NEAR(card->selectedPanel->GetGameObject()->GetComponent<Platform::Image>()->GetColor().a,
                    c.emphasis, 1e-5);
    }
    card->UpdateBasedOnPosition(0.3f);
    EXPECT_NEAR(card->GetGameObject()->LocalScale().x, 0.853f, 1e-3);

    UI::CorvaTierCard* locked = CardOf(*window, 1);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->IsLocked());
    // Placed exactly at the centre, where an open card would have full emphasis, so the zeros
    // below can only come from the lock.
    locked->UpdateBasedOnPosition(0.5f);
    EXPECT_FALSE(locked->infoButton->IsEnabled()) << "a locked card keeps its info button off";
    EXPECT_EQ(locked->selectedPanel->GetGameObject()->GetComponent<Platform::Image>()->GetColor().a, 0);
    EXPECT_EQ(
        locked->selectedPanel->GetGameObject()->GetComponentInChildren<Platform::UiText>()->GetColor().a, 0);
}

TEST_F(TierSelectorTest, FillShowsTheTierAndItsRules) {
    UseTiers({{"tier1", 0, 1, 250}});
    SetLevels(1, 1);
    UI::TierSelectorWindow* window = MakeWindow();
    UI::CorvaTierCard* card = CardOf(*window, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tierName->GetText(), "tier1") << "a key without text shows the key";
    // The fee shown is the cost the wallet gives for the tier's transaction, since the tier row
    // holds only the transaction's name.
    EXPECT_EQ(card->entryFeeValueText->GetText(), "250");
    EXPECT_EQ(card->rulesPanel->rulesText->GetText(), "rule_a<br><br>rule_b");
}

TEST_F(TierSelectorTest, WalletPreselectionInSinglePrecision) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> fees;
        std::int64_t coins;
        int expected;
    };
    // Half of 1000 coins is 500. Of 100, 400 and 600 the dearest within that is 400, at index 1,
    // and with two fees of 400 the earlier one wins. Fees from 600 up are all over the limit, and
    // free tiers are not picked, so both cases stay at index 0.
    for (const Case& c : {Case{"dearest affordable", {100, 400, 600}, 1000, 1},
                          Case{"a tie keeps the first", {100, 400, 400}, 1000, 1},
                          Case{"nothing affordable", {600, 700, 800}, 1000, 0},
                          Case{"free tiers never win", {0, 0, 0}, 1000, 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<Tier> tiers;
        for (std::size_t i = 0; i < c.fees.size(); ++i) {
            tiers.push_back({"tier" + std::to_string(i + 1), static_cast<int>(i), 1, c.fees[i]});
        }
        UseTiers(tiers);
        // Equal levels mean nothing is newly unlocked, so the starting card is decided by the
        // wallet alone.
        SetLevels(3, 3);
        wallet.coins = c.coins;
        UI::TierSelectorWindow* window = MakeWindow();
        Frames(2);
        EXPECT_EQ(window->TierScrollAdapter()->SelectedIndex(), c.expected);
        // Holds for the 600 coin case too: the limit of 500 only guides the preselection, while
        // playing needs the full fee, which 1000 coins cover.
        EXPECT_TRUE(PlayUsable(*window));
        // Each case opens its own window, so the old one is destroyed and given a frame to go
        // before the tables change.
        Platform::Object::Destroy(window->GetGameObject());
        Frames(1);
    }
}

TEST_F(TierSelectorTest, FirstVisitAtLevelOneNeitherUnlocksNorPreselects) {
    UseTiers({{"tier1", 0, 1, 100}, {"tier2", 1, 1, 400}});
    SetLevels(1, 0);
    // Half of 10000 coins would allow the 400 coin tier, so staying at index 0 shows that
    // preselection is skipped on this first visit.
    wallet.coins = 10000;
    UI::TierSelectorWindow* window = MakeWindow();
    Frames(2);
    EXPECT_EQ(window->TierScrollAdapter()->SelectedIndex(), 0);
    EXPECT_FALSE(window->IsUnlocking());
    // The last level seen stays 0 as well; merely opening the window does not write it.
    EXPECT_EQ(SaveData::TierData().LastLevelUnlockSeenOnTierSelector(), 0u);
}

TEST_F(TierSelectorTest, TwoNewTiersScrollAndUnlockTheHighest) {
    UseTiers({{"tier1", 0, 1, 0}, {"tier2", 1, 4, 0}, {"tier3", 2, 8, 0}, {"tier4", 3, 12, 0}});
    // Going from level 1 to 8 opens tier2 (level 4) and tier3 (level 8), while tier4 needs 12. The
    // carousel starts at index 1 and scrolls to index 2.
    SetLevels(8, 1);
    UI::TierSelectorWindow* window = MakeWindow();
    TierScrollAdapter* carousel = window->TierScrollAdapter();
    EXPECT_EQ(carousel->SelectedIndex(), 1) << "starts on the first newly unlocked tier";
    EXPECT_TRUE(window->IsUnlocking());
    // Dragging and playing are blocked for the whole sequence, so the player can neither move the
    // carousel away nor start a match on a card that is about to open.
    EXPECT_FALSE(carousel->DragEnabled());
    EXPECT_FALSE(PlayUsable(*window));
    ASSERT_NE(CardOf(*window, 2), nullptr);
    EXPECT_TRUE(CardOf(*window, 2)->IsLocked()) << "the card to open shows locked until its animation";
    EXPECT_FALSE(CardOf(*window, 1)->IsLocked());

    Frames(150);  // the 2 s smooth scroll
    EXPECT_EQ(carousel->SelectedIndex(), 2);
    UI::CorvaTierCard* opened = CardOf(*window, 2);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsLocked());
    EXPECT_TRUE(window->IsUnlocking()) << "until the unlock animation ends";
    // The level is saved only once the animation has finished. Until then the old value 1 stays,
    // although the card already shows as open.
    EXPECT_EQ(SaveData::TierData().LastLevelUnlockSeenOnTierSelector(), 1u);

    // Takes the place of the event at the end of the unlock animation. It gives the controls back
    // and stores the player's level 8.
    opened->GetGameObject()->SendMessage("OnUnlockAnimationFinished");
    EXPECT_FALSE(window->IsUnlocking());
    EXPECT_TRUE(carousel->DragEnabled());
    EXPECT_TRUE(PlayUsable(*window));
    EXPECT_EQ(SaveData::TierData().LastLevelUnlockSeenOnTierSelector(), 8u);
}

TEST_F(TierSelectorTest, PlayStartsOneMatchAndAShortWalletPublishesOnce) {
    UseTiers({{"tier1", 0, 1, 100}});
    SetLevels(1, 1);
    // Exactly the fee, which is still enough. The direct StartMatch after the click acts as a
    // second press and must not start another match.
    wallet.coins = 100;
    UI::TierSelectorWindow* window = MakeWindow();
    window->PlayButton()->Button()->Click();
    window->StartMatch();
    EXPECT_EQ(matches.started, (std::vector<std::string>{"tier1"}));
    EXPECT_FALSE(PlayUsable(*window));
    EXPECT_FALSE(window->BackButton()->Interactable());

    Platform::Object::Destroy(window->GetGameObject());
    Frames(1);
    matches.started.clear();
    // 30 coins against a fee of 100 leave 70 missing. The shortage is published once, nothing
    // starts, and play, back and dragging stay available for another try.
    wallet.coins = 30;
    window = MakeWindow();
    window->PlayButton()->Button()->Click();
    EXPECT_TRUE(matches.started.empty());
    EXPECT_EQ(wallet.notEnough, (std::vector<std::pair<std::string, std::int64_t>>{{"coin", 70}}));
    EXPECT_TRUE(PlayUsable(*window));
    EXPECT_TRUE(window->BackButton()->Interactable());
    EXPECT_TRUE(window->TierScrollAdapter()->DragEnabled());
}

// Play with nothing to play leaves the window as usable as before: back and
// dragging on, and play on again once a playable tier is centred.
TEST_F(TierSelectorTest, PlayWithoutAPlayableCardStartsNothingAndLeavesTheWindowUsable) {
    struct Case {
        const char* name;
        std::vector<Tier> tiers;
        int selected;  // the tier centred before play; -1: none
    };
    const Case cases[] = {
        {"a locked tier", {{"tier1", 0, 1, 0}, {"tier2", 1, 9, 0}}, 1},
        {"no tier at all", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTiers(c.tiers);
        SetLevels(1, 1);
        // The record is shared by the cases, so it is emptied before each one.
        matches.started.clear();
        UI::TierSelectorWindow* window = MakeWindow();
        TierScrollAdapter* carousel = window->TierScrollAdapter();
        if (c.selected >= 0) {
            carousel->StartOnTier(c.selected);
            Frames(1);
            ASSERT_EQ(carousel->SelectedIndex(), c.selected);
        }
        // Called directly because the play button is disabled on a locked tier, so a click would
        // not get this far.
        window->StartMatch();
        EXPECT_TRUE(matches.started.empty());
        EXPECT_FALSE(window->PlayButtonPressed());
        EXPECT_TRUE(window->BackButton()->Interactable());
        EXPECT_TRUE(carousel->DragEnabled());
        // Only the locked case goes on from here; without tiers there is no card to move to.
        // Centring the open tier enables play again, and its fee of 0 is covered by an empty
        // wallet.
        if (c.selected > 0) {
            EXPECT_FALSE(PlayUsable(*window)) << "a locked tier cannot be played";
            carousel->StartOnTier(0);
            Frames(1);
            EXPECT_TRUE(PlayUsable(*window)) << "the unlocked tier can";
            window->StartMatch();
            EXPECT_EQ(matches.started, (std::vector<std::string>{"tier1"}));
        }
        Platform::Object::Destroy(window->GetGameObject());
        Frames(1);
    }
}

TEST_F(TierSelectorTest, EnterReportsTheMenuStateAndBackIsHandled) {
    UseTiers({{"tier1", 0, 1, 0}});
    SetLevels(1, 1);
    UI::TierSelectorWindow* window = MakeWindow();
    (void)window->OnUIEnter();
    EXPECT_EQ(promotions.entered, (std::vector<std::string>{"TIER_SELECTOR"}));
    int backs = 0;
    auto subscription = window->BackButton()->SubscribeClick([&] { ++backs; });
    // The window handles the back key itself by raising its back button's click, so a subscriber
    // sees one back.
    EXPECT_TRUE(window->TryCustomBackButtonBehaviour());
    EXPECT_EQ(backs, 1);
}

TEST_F(TierSelectorTest, TheWindowTemplatePlaysThroughItsCarousel) {
    // Tier3 needs level 20 and stays locked. With 700 coins the limit is 350, so the 300 coin tier
    // at index 1 is preselected over the 100 coin one.
    UseTiers({{"tier1", 0, 1, 100}, {"tier2", 1, 1, 300}, {"tier3", 2, 20, 0}}, 0.5f);
    SetLevels(2, 2);
    wallet.coins = 700;
    UI::TierSelectorTemplates::Register();
    Platform::GameObject* prototype = Platform::Prefab::LoadTemplate(UI::TierSelectorTemplates::WindowId);
    ASSERT_NE(prototype, nullptr);
    Platform::GameObject* root = Platform::Prefab::Instantiate(prototype);
    auto* window = root->GetComponent<UI::TierSelectorWindow>();
    ASSERT_NE(window, nullptr);
    // The instance gets its profile manager before the first frame runs, as MakeWindow does for
    // the window built by hand.
    window->Construct(&profiles);
    Frames(1);
    TierScrollAdapter* carousel = window->TierScrollAdapter();
    ASSERT_EQ(carousel->NumberOfTiers(), 3);
    EXPECT_EQ(carousel->SelectedIndex(), 1) << "300 is within half of 700 coins";
    // Both arrows show because the middle card of three has a neighbour on each side.
    EXPECT_TRUE(window->leftArrowButton->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(window->rightArrowButton->GetGameObject()->ActiveSelf());
    UI::CorvaTierCard* card = CardOf(*window, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rulesPanel->rulesText->GetText(), "tier_rule_1<br><br>tier_rule_2<br><br>tier_rule_3");
    // UseTiers writes 2.5 into every tier row as the prize to display, and the card shows it
    // without extra digits.
    EXPECT_EQ(card->rewardPrizeValueText->GetText(), "2.5");
    EXPECT_EQ(card->lockInfoText->GetText(), "tier_card_level");
    EXPECT_TRUE(CardOf(*window, 2)->IsLocked());

    card->frontSideButton->Click();  // a tap on the centred card
    // A tap on the centred card has the same effect as play: it starts the selected tier, whose
    // fee of 300 the 700 coins cover.
    EXPECT_EQ(matches.started, (std::vector<std::string>{"tier2"}));
    Platform::Object::Destroy(root);
    Platform::Object::Destroy(prototype);
    Frames(1);
}

}  // namespace
