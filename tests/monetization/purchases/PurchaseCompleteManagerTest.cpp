/*
 * Sets up a popup with a background, a card list and three card templates, then hands the manager
 * scripted transactions and checks what comes out. A transaction id goes through the promotion
 * engine's product hook to product ids; each id picks a layout and becomes a list model, and the
 * list shows a copy of that layout's template, filled by its promo set. Hooks and prefab
 * registrations are process-wide, so the fixture installs and removes them. Products and layouts
 * have to be scripted before the manager is initialized. The last test covers the stored text of
 * layouts and needs no engine.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Json.h"
#include "monetization/purchases/PurchaseCompleteManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "promo/displays/PromoSetComponent.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "support/EngineFixture.h"
#include "ui/widgets/ReloadableComponent.h"

namespace {

namespace PC = Orvex::PurchaseComplete;
namespace PS = Orvex::PromoSystem;
using Orvex::Core::Json::Map;

// The product ids of each scripted transaction; others are unknown.
struct ScriptedProducts final : PS::ProductInfoDelegate {
    // Tests fill this after the fixture has handed the delegate to the engine. Both sides share
    // the one object, so later entries are seen.
    std::map<std::string, std::vector<std::string>> transactions;
    std::optional<std::vector<std::string>> GetTransactionProductIds(
        const std::string& transactionId) override {
        auto it = transactions.find(transactionId);
        // No value is a different answer from an empty list: it means the transaction itself is
        // not known.
        if (it == transactions.end()) return std::nullopt;
        return it->second;
    }
};

// The card's text fields, as the card's promo set fills them.
class CardFields final : public Orvex::UI::ReloadableComponent {
public:
    std::string transaction;
    std::string product;
    std::string title;

    void SetTransaction(std::string value) { transaction = std::move(value); }
    void SetProduct(std::string value) { product = std::move(value); }
    void SetTitle(std::string value) { title = std::move(value); }
    Platform::Task<bool> ReloadComponentAsync() override {
        // Ready within the same call, with no frame in between, so a promo set over these fields
        // can be ready as soon as it is filled. The fade test depends on this for its first card,
        // which has to be opaque right after the set-up.
        SetIsReady(true);
        return Platform::Task<bool>::FromResult(true);
    }
    // Setters are looked up by name, so these strings have to match the ones RegisterCard puts in
    // its bindings. The table is built on first use and shared by all instances; it refers to
    // member functions and to no particular object.
    const Orvex::UI::ReloadableSetters& Setters() const override {
        static const Orvex::UI::ReloadableSetters setters =
            Orvex::UI::ReloadableSetters()
                .Add("SetTransaction", &CardFields::SetTransaction)
                .Add("SetProduct", &CardFields::SetProduct)
                .Add("SetTitle", &CardFields::SetTitle);
        return setters;
    }
};

// A card template of `width`: a canvas group and a promo set binding "tx",
// "product" and "title" to the fields of its "Fields" child; "Plain" cards
// have neither a promo set nor fields.
void RegisterCard(const std::string& key, float width, bool withPromoSet = true) {
    // The registry keeps this builder beyond the call, so the width and the flag are captured by
    // value.
    Platform::Prefab::Register(key, [width, withPromoSet](Platform::GameObject& root) {
        root.AddComponent<Platform::RectTransform>()->sizeDelta = {width, 400};
        // Plain cards get a canvas group too: the fade test reads the alpha of a card without a
        // promo set from it.
        root.AddComponent<Platform::CanvasGroup>();
        if (!withPromoSet) return;
        auto* set = root.AddComponent<PS::PromoSetComponent>();
        auto* fields = Platform::Prefab::CreateChild(root, "Fields")->AddComponent<CardFields>();
        const auto bind = [&](const char* key, const char* setter) {
            // The wrapper holds a list, so one key could feed several setters; here each key gets
            // a single one.
            PS::ListSetNodeInformationWrapper bindings;
            bindings.wrappedList.push_back({setter, Platform::Handle<Platform::Object>(fields)});
            // This key is the lambda's own parameter, a promo set label, and hides the template
            // key of the outer function.
            set->promoSetDictionary.Add(key, std::move(bindings));
        };
        bind("tx", "SetTransaction");
        bind("product", "SetProduct");
        bind("title", "SetTitle");
    });
}

// Builds a layout whose two labels equal the "tx" and "product" keys bound in RegisterCard, so
// that the values the manager injects reach the card's fields. A label that the card does not bind
// would make the fill fail, as the "badge" entry does in the fade test. `sets` holds further
// entries, such as a title.
PC::PurchaseCompleteConfigurationData Layout(Platform::GameObject* layoutTemplate, Map sets = {}) {
    PC::PurchaseCompleteConfigurationData configuration;
    configuration.layoutTemplate = Platform::Handle<Platform::GameObject>(layoutTemplate);
    configuration.labelToInjectTransactionId = "tx";
    configuration.labelToInjectProductId = "product";
    configuration.ConfigurationData = std::move(sets);
    return configuration;
}

// A popup with a background of 1200 and a card list with a viewport of
// 1000; card templates "Wide" (300), "Narrow" (250) and "Plain" (200, no
// promo set). The promotion engine's product hook answers as scripted.
class PurchaseCompleteTest : public CorvaTest::EngineTest {
protected:
    // The order matters: templates are registered before they are loaded, and the manager has its
    // list and background handles before the first frame runs.
    PurchaseCompleteTest() {
        PS::PromoDelegates hooks;
        hooks.ProductInfoDelegate = products;
        PS::PromoManager::InitializeDelegates(std::move(hooks));
        RegisterCard("Wide", 300);
        RegisterCard("Narrow", 250);
        RegisterCard("Plain", 200, false);
        wide = Platform::Prefab::LoadTemplate("Wide");
        narrow = Platform::Prefab::LoadTemplate("Narrow");
        plain = Platform::Prefab::LoadTemplate("Plain");

        popup = Platform::GameObject::Create("Popup");
        Platform::GameObject* backgroundNode = Platform::Prefab::CreateChild(*popup, "Background");
        background = backgroundNode->AddComponent<Platform::RectTransform>();
        background->sizeDelta = {1200, 700};
        Platform::GameObject* listNode = Platform::Prefab::CreateChild(*popup, "Cards");
        // Cards() sees just the cards in view, so this width has to hold the cards of a test: 250
        // + 300 + 200 = 750 of 1000 in the first one.
        listNode->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 400};
        list = listNode->AddComponent<PC::PurchaseCompleteListView>();
        list->purchaseCompleteParameters.snapToItems = false;
        // No retired holders are kept, so the children of the list's content can be counted as the
        // cards it shows.
        list->purchaseCompleteParameters.maxRecycledHolders = 0;
        manager = popup->AddComponent<PC::PurchaseCompleteManager>();
        manager->purchaseCompleteListView = Platform::Handle<PC::PurchaseCompleteListView>(list);
        manager->backgroundTransform = Platform::Handle<Platform::RectTransform>(background);
        // Counts finished set-ups. The handler captures the fixture, so the subscription is held
        // as a member of it.
        initialized = manager->OnPurchaseCompleteInitialized.Subscribe([this] { ++raised; });
        Frames(1);
    }
    // What is reset here is static and outlives the fixture; without this the next test would
    // start with this one's templates and product hook.
    ~PurchaseCompleteTest() override {
        for (const char* key : {"Wide", "Narrow", "Plain"}) Platform::Prefab::Unregister(key);
        PS::PromoManager::InitializeDelegates({});
        PS::PromoEventDispatcher::SetEnabledSwitchRefresh({});
        PS::DataAccess::SetContext({});
    }

    PC::PurchaseCompleteListParams& Settings() { return list->purchaseCompleteParameters; }

    // The copies of each card in view, by item order: (template name, product filled in).
    std::vector<std::pair<std::string, std::string>> Cards() const {
        std::vector<std::pair<std::string, std::string>> cards;
        for (Platform::ItemViewsHolder* holder : list->VisibleHolders()) {
            // A plain card has no fields and gives "-". An empty product would mean something
            // else: fields that are there but were not filled.
            auto* fields = holder->Root()->GetComponentInChildren<CardFields>();
            cards.emplace_back(holder->Root()->Name(), fields != nullptr ? fields->product : "-");
        }
        return cards;
    }
    // Reads the product injected into each model rather than the one a card displays, so it covers
    // plain cards as well, which have no field to show it.
    std::vector<std::string> ModelProducts() const {
        std::vector<std::string> ids;
        for (const PC::PurchaseCompleteModel& model : list->Data()) {
            const auto* id = model.PurchaseCompleteConfigurationData.ConfigurationData.Find("product");
            ids.push_back(id != nullptr ? id->Get<std::string>() : "-");
        }
        return ids;
    }

    std::shared_ptr<ScriptedProducts> products = std::make_shared<ScriptedProducts>();
    Platform::GameObject* wide = nullptr;
    Platform::GameObject* narrow = nullptr;
    Platform::GameObject* plain = nullptr;
    Platform::GameObject* popup = nullptr;
    Platform::RectTransform* background = nullptr;
    PC::PurchaseCompleteListView* list = nullptr;
    PC::PurchaseCompleteManager* manager = nullptr;
    Platform::Subscription initialized;
    int raised = 0;
};

TEST_F(PurchaseCompleteTest, OneCardPerProductInOrderFirstFittingKeyElseDefault) {
    // Keys are tried in the order they were added, so "gold" has to go in before "pack".
    // "pack_small" fits just "pack" and gets Narrow, while "pack_gold" stops at "gold" and gets
    // Wide.
    Settings().paramsConfiguration.Add("gold", Layout(wide));
    Settings().paramsConfiguration.Add("pack", Layout(narrow));
    Settings().defaultConfigurationData = Layout(plain);
    // "pack_gold" fits both keys: the first entry wins. "avatar_7" fits none.
    products->transactions["t-1"] = {"pack_small", "pack_gold", "avatar_7"};

    manager->InitializePurchaseComplete("t-1");

    EXPECT_EQ(ModelProducts(), (std::vector<std::string>{"pack_small", "pack_gold", "avatar_7"}));
    ASSERT_EQ(list->Data().size(), 3u);
    // The id of a model stands for its layout template and not for its product, which is how the
    // list can tell whether an existing card suits a new model.
    EXPECT_EQ(list->Data()[0].Id, PC::PurchaseCompleteModel::LayoutIdentity(narrow));
    EXPECT_EQ(list->Data()[1].Id, PC::PurchaseCompleteModel::LayoutIdentity(wide));
    EXPECT_EQ(list->Data()[2].Id, PC::PurchaseCompleteModel::LayoutIdentity(plain));
    EXPECT_NE(list->Data()[0].Id, list->Data()[1].Id);
    // Each card is a copy of its own layout, filled by its promo set.
    EXPECT_EQ(Cards(), (std::vector<std::pair<std::string, std::string>>{
                           {"Narrow", "pack_small"}, {"Wide", "pack_gold"}, {"Plain", "-"}}));
    EXPECT_EQ(raised, 1);
}

// Each card takes its own layout's width in the list, not the widest one's.
TEST_F(PurchaseCompleteTest, EachCardIsAsWideAsItsOwnLayoutTemplate) {
    Settings().paramsConfiguration.Add("gold", Layout(wide));
    Settings().defaultConfigurationData = Layout(plain);
    // The wide card stands between two plain ones, so a single size for the whole list could not
    // give the expected 200, 300, 200.
    products->transactions["t-1"] = {"avatar_7", "gold_1", "avatar_8"};

    manager->InitializePurchaseComplete("t-1");

    const Platform::VirtualizedScrollView& view = *list;
    ASSERT_EQ(view.ItemsCount(), 3);
    EXPECT_EQ(view.ItemSize(0), 200);
    EXPECT_EQ(view.ItemSize(1), 300);
    EXPECT_EQ(view.ItemSize(2), 200);
    EXPECT_EQ(Cards(), (std::vector<std::pair<std::string, std::string>>{
                           {"Plain", "-"}, {"Wide", "gold_1"}, {"Plain", "-"}}));
    // A new transaction's cards take their own widths again.
    products->transactions["t-2"] = {"gold_2"};
    manager->InitializePurchaseComplete("t-2");
    // The second transaction replaces the three cards of the first instead of adding to them, so
    // index 0 goes from a 200 wide card to a 300 wide one.
    ASSERT_EQ(view.ItemsCount(), 1);
    EXPECT_EQ(view.ItemSize(0), 300);
}

TEST_F(PurchaseCompleteTest, BaseEvaluationIsAnOrdinalSubstringTest) {
    struct Case {
        const char* key;
        const char* productId;
        bool fits;
    };
    // The key is searched for in the product id and not the other way round: "gem_pack_50"
    // contains "gem_pack_5" and still does not fit it.
    const Case cases[] = {
        {"gem", "gem_pack_5", true},   // at the start
        {"pack", "gem_pack_5", true},  // in the middle
        {"_5", "gem_pack_5", true},    // at the end
        {"gem_pack_5", "gem_pack_5", true},   {"coin", "gem_pack_5", false},
        {"GEM", "gem_pack_5", false},  // ordinal: case counts
        {"gem_pack_50", "gem_pack_5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + c.productId);
        EXPECT_EQ(manager->LoadLayoutsEvaluation(c.key, c.productId), c.fits);
    }

    // Through the list: a key picks every product containing it and no other.
    Settings().paramsConfiguration.Add("pack", Layout(wide));
    Settings().defaultConfigurationData = Layout(plain);
    products->transactions["t-2"] = {"pack_1", "big_pack_2", "gems_pack", "coins"};
    // Three wide cards take 900 of the 1000 in view, so the plain card at the end is partly cut
    // off. It still has a holder and appears in Cards().
    manager->InitializePurchaseComplete("t-2");
    std::vector<std::string> names;
    for (const auto& [name, product] : Cards()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Wide", "Wide", "Wide", "Plain"}));
}

TEST_F(PurchaseCompleteTest, LabelsAreInjectedIntoTheCardsCopyOnly) {
    Settings().defaultConfigurationData =
        Layout(wide, Map{{"title", "Thanks"}, {"product", "configured"}, {"tx", "configured"}});
    // Brings the stored text up to date first, so that a difference found after the set-up can
    // come only from a write to the configured layout.
    Settings().defaultConfigurationData.OnBeforeSerialize();
    const std::string storedJson = Settings().defaultConfigurationData.configurationJsonString;
    products->transactions["t-3"] = {"gem_pack_5", "coins_10"};

    manager->InitializePurchaseComplete("t-3");

    // Both products use the default layout, so each model needs its own copy of the sets. With a
    // shared one, both would end up with the product injected last, "coins_10".
    ASSERT_EQ(list->Data().size(), 2u);
    // The configured entries are replaced in place; other sets are kept.
    EXPECT_EQ(list->Data()[1].PurchaseCompleteConfigurationData.ConfigurationData,
              (Map{{"title", "Thanks"}, {"product", "coins_10"}, {"tx", "t-3"}}));
    const PC::PurchaseCompleteConfigurationData& configured = Settings().DefaultConfigurationData();
    EXPECT_EQ(configured.ConfigurationData,
              (Map{{"title", "Thanks"}, {"product", "configured"}, {"tx", "configured"}}));
    EXPECT_EQ(configured.configurationJsonString, storedJson);
    EXPECT_EQ(configured.LayoutTemplate(), wide);
    // The card shows its own values.
    ASSERT_EQ(list->VisibleHolders().size(), 2u);
    const auto* fields = list->VisibleHolders()[0]->Root()->GetComponentInChildren<CardFields>();
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->transaction, "t-3");
    EXPECT_EQ(fields->product, "gem_pack_5");
    EXPECT_EQ(fields->title, "Thanks");
}

TEST_F(PurchaseCompleteTest, PopupNarrowsOnlyWhenTheCardsFit) {
    // Narrow width 800, list width offset -100, template width 300.
    list->GetComponent<Platform::RectTransform>()->sizeDelta.x = -100;
    Settings().defaultConfigurationData = Layout(wide);
    struct Case {
        int cards;
        float width;
    };
    // The list gets 800 − 100 = 700 in the narrow popup. Two cards need 2 × 300 = 600 and fit;
    // three need 900, so the popup keeps its 1200. No cards at all count as fitting.
    for (const Case c : {Case{2, 800}, Case{3, 1200}, Case{0, 800}}) {
        SCOPED_TRACE(c.cards);
        // The two-card case leaves the width at 800, and the three-card case needs the full 1200
        // to start from.
        background->sizeDelta = {1200, 700};
        manager->AdjustPopupSize(c.cards);
        EXPECT_EQ(background->sizeDelta.x, c.width);
        EXPECT_EQ(background->sizeDelta.y, 700);
    }

    // Through the set-up, only with shouldToggleSizeWithNumberOfCards.
    products->transactions["two"] = {"a", "b"};
    background->sizeDelta = {1200, 700};
    manager->InitializePurchaseComplete("two");
    // Two cards would fit the narrow popup, as in the first case above, yet the width stays while
    // the flag has its default value.
    EXPECT_EQ(background->sizeDelta.x, 1200);
    manager->shouldToggleSizeWithNumberOfCards = true;
    manager->InitializePurchaseComplete("two");
    EXPECT_EQ(background->sizeDelta.x, 800);
}

TEST_F(PurchaseCompleteTest, ConfigurationCheckKeepsTheNarrowWidthBelowTheBackground) {
    Settings().defaultConfigurationData = Layout(wide);
    struct Case {
        bool toggle;
        float narrowWidth;
        float expected;
        bool error;
    };
    // The narrow width has to be strictly below the background's 1200. A value of 1200 is already
    // too wide, and both it and 1500 come down to 1200 − 1 = 1199. With the toggle off the check
    // leaves the value alone, so 1500 stays.
    for (const Case c : {Case{true, 1200, 1199, true}, Case{true, 1500, 1199, true},
                         Case{true, 800, 800, false}, Case{false, 1500, 1500, false}}) {
        SCOPED_TRACE(c.narrowWidth);
        // The error count below is per case, so the messages of the case before have to go.
        log.Clear();
        manager->shouldToggleSizeWithNumberOfCards = c.toggle;
        manager->narrowVersionWidth = c.narrowWidth;
        manager->OnValidate();
        EXPECT_EQ(manager->narrowVersionWidth, c.expected);
        EXPECT_EQ(log.Contains(
                      Platform::LogLevel::Error,
                      "Minimum width configuration parameter should be lower than the popup's current width"),
                  c.error);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.error ? 1u : 0u);
    }

    // The last case left the toggle off, so this also shows that a missing default template is
    // reported without it.
    Settings().defaultConfigurationData = PC::PurchaseCompleteConfigurationData();
    log.Clear();
    manager->OnValidate();
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error, PC::PurchaseCompleteManager::MissingDefaultTemplateError));
}

TEST_F(PurchaseCompleteTest, CardsFadeInOnceTheirSetIsReady) {
    Settings().paramsConfiguration.Add("plain", Layout(plain));
    // "badge" has no binding on the card: the fill fails and the set stays not ready.
    Settings().paramsConfiguration.Add("broken", Layout(wide, Map{{"badge", true}}));
    Settings().defaultConfigurationData = Layout(wide, Map{{"title", "Thanks"}});
    products->transactions["t-4"] = {"ready", "plain", "broken"};
    // The failing fill of "broken" ends up in the log as an exception, so the fixture is told to
    // expect it before the set-up starts.
    ExpectLoggedExceptions();

    manager->InitializePurchaseComplete("t-4");

    const auto holders = list->VisibleHolders();
    ASSERT_EQ(holders.size(), 3u);
    // Goes through the holders fetched once above, so the samples of later frames come from the
    // same three cards.
    auto alpha = [&](std::size_t index) {
        return holders[index]->Root()->GetComponent<Platform::CanvasGroup>()->Alpha();
    };
    // A set ready at once and a card without a set: opaque without fading.
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(alpha(1), 1.0f);
    EXPECT_EQ(alpha(2), 0.0f);
    // A whole fade takes ten frames, so an alpha of 0 after 30 shows that it has not begun, rather
    // than that it is slow.
    Frames(30);
    EXPECT_EQ(alpha(2), 0.0f);

    // The set becomes ready later: from then on the card fades in by 5 × 0.02 per frame.
    auto* set = holders[2]->Root()->GetComponent<PS::PromoSetComponent>();
    // This set holds just "title", which the card does bind, so the fill succeeds on the same card
    // where the one with "badge" failed.
    Platform::Task<void> fill = set->ProcessPromoSet(Map{{"title", "Later"}});
    // Without an argument this reads the state and changes nothing; the fade below is measured
    // from the moment it turned true.
    ASSERT_TRUE(set->SetIsReady());
    std::vector<float> seen;
    // Ends at the first sample of 1. The limit of 14 frames leaves room for the expected 11 and
    // turns a stalled fade into a failed check instead of an endless loop.
    for (int frame = 0; frame < 14 && (seen.empty() || seen.back() < 1.0f); ++frame) {
        Frames(1);
        seen.push_back(alpha(2));
    }
    // The frame the set turned ready ends at 0; each later frame adds 0.1.
    ASSERT_GE(seen.size(), 4u);
    // Compared exactly, unlike the steps below: ten float additions of 0.1 need not add up to 1,
    // so the fade has to end on 1 itself.
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_NEAR(seen[1], 0.1f, 1e-4f);
    EXPECT_NEAR(seen[2], 0.2f, 1e-4f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.size(), 1u + 10u) << "the frame at 0, then 0.2 s of 20 ms frames to 1";
}

TEST_F(PurchaseCompleteTest, ExitHidesTheListAndANewTransactionRebuildsCardsOfAnotherLayout) {
    Settings().paramsConfiguration.Add("gem", Layout(narrow));
    Settings().defaultConfigurationData = Layout(wide);
    products->transactions["first"] = {"coins", "gem_1"};
    // Position 0 goes from Wide for "coins" to Narrow for "gem_2", position 1 stays Narrow and
    // swaps "gem_1" for "gem_3", and position 2 is new. One transaction thus covers a rebuilt, a
    // reused and an added card.
    products->transactions["second"] = {"gem_2", "gem_3", "coins"};
    manager->InitializePurchaseComplete("first");
    EXPECT_EQ(Cards(),
              (std::vector<std::pair<std::string, std::string>>{{"Wide", "coins"}, {"Narrow", "gem_1"}}));

    // The popup finds the manager through its seam and closes the list.
    auto* seam = popup->GetComponentInChildren<Corvalis::UI::IPurchaseCompleteManager>();
    ASSERT_EQ(seam, manager);
    // Leaving switches the list's object off but keeps the manager usable: the next initialization
    // has to switch the list on again.
    seam->ExitPurchaseComplete();
    EXPECT_FALSE(list->GetGameObject()->ActiveSelf());

    seam->InitializePurchaseComplete("second");
    EXPECT_TRUE(list->GetGameObject()->ActiveSelf());
    Frames(1);
    // The first card changed layout (made again), the second kept its own.
    EXPECT_EQ(Cards(), (std::vector<std::pair<std::string, std::string>>{
                           {"Narrow", "gem_2"}, {"Narrow", "gem_3"}, {"Wide", "coins"}}));
    for (Platform::ItemViewsHolder* holder : list->VisibleHolders()) {
        const auto& card = static_cast<PC::PurchaseCompleteViewsHolder&>(*holder);
        // The item index ties a card to its model. at() throws if a holder still carries an index
        // beyond the new data.
        EXPECT_TRUE(card.CanPresentModelType(list->Data().at(static_cast<std::size_t>(card.ItemIndex()))));
        // The holder keeps a handle to the promo set of its copy, and after a rebuild that handle
        // has to point into the new copy.
        EXPECT_EQ(card.promoSetComponent.Get(), holder->Root()->GetComponent<PS::PromoSetComponent>());
    }
    // Three copies for three models: the Wide copy replaced at position 0 has to be gone from the
    // content, not merely out of view.
    EXPECT_EQ(list->Content()->Children().size(), 3u);
    // One for each initialization; leaving the popup in between raises nothing.
    EXPECT_EQ(raised, 2);
}

TEST_F(PurchaseCompleteTest, TransactionsWithoutCardsStillFinishTheSetUp) {
    // A key that fits decides the layout even when it has no template: "gem_1" does not fall back
    // on the default layout.
    Settings().paramsConfiguration.Add("gem", PC::PurchaseCompleteConfigurationData());  // no template
    Settings().defaultConfigurationData = Layout(wide);
    products->transactions["t-5"] = {"gem_1", "coins"};

    // The hook has no value for this id. The event still has to be raised, or whoever waits for
    // the set-up would go on waiting.
    manager->InitializePurchaseComplete("unknown");
    EXPECT_TRUE(list->Data().empty());
    EXPECT_EQ(raised, 1);

    manager->InitializePurchaseComplete("t-5");
    // A product without a card is skipped on its own; "coins" comes after it and still gets one.
    EXPECT_EQ(ModelProducts(), (std::vector<std::string>{"coins"}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Purchase complete: no layout template for product 'gem_1'; it gets no card."));
    EXPECT_EQ(raised, 2);
}

// Uses no engine fixture, since the configuration types convert to and from text without any game
// object.
TEST(PurchaseCompleteConfigurationData, SetsAreStoredAsCompactJson) {
    PC::ParamsConfiguration layouts;
    PC::PurchaseCompleteConfigurationData gems;
    gems.labelToInjectProductId = "product";
    gems.ConfigurationData = Map{{"title", "Gems \"x\""}, {"amount", 3}, {"flags", Map{{"new", true}}}};
    layouts.Add("gem", gems);
    layouts.Add("coin", PC::PurchaseCompleteConfigurationData());

    // Writes each map into its text, so it has to run before the texts are read or copied.
    layouts.OnBeforeSerialize();
    ASSERT_EQ(layouts.values.size(), 2u);
    EXPECT_EQ(layouts.values[0].configurationJsonString,
              R"({"title":"Gems \"x\"","amount":3,"flags":{"new":true}})");
    EXPECT_EQ(layouts.values[1].configurationJsonString, "{}");

    // Read back: only the lists and the texts survive storage.
    PC::ParamsConfiguration read;
    read.keys = layouts.keys;
    read.values = layouts.values;
    // The copied values still hold their maps. Clearing them makes sure that the sets compared
    // below were read from the text.
    for (auto& value : read.values) value.ConfigurationData.Clear();
    read.OnAfterDeserialize();
    ASSERT_NE(read.TryGetValue("gem"), nullptr);
    EXPECT_EQ(read.TryGetValue("gem")->ConfigurationData, gems.ConfigurationData);
    EXPECT_EQ(read.TryGetValue("gem")->LabelToInjectProductId(), "product");

    // A stored text that is no JSON object gives no sets.
    for (const char* text : {"", "[1,2]", "{\"a\":", "\"\\uZZZZ\""}) {
        SCOPED_TRACE(text);
        PC::PurchaseCompleteConfigurationData stored;
        // An old entry goes in first, so that an empty result shows a failed read dropping what
        // was there instead of keeping it.
        stored.ConfigurationData = Map{{"stale", 1}};
        stored.configurationJsonString = text;
        stored.OnAfterDeserialize();
        EXPECT_TRUE(stored.ConfigurationData.Empty());
    }
}

}  // namespace
