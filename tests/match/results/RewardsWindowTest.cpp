/*
 * Sets up a rewards window from wire changes, a change container or ready-made cards and checks
 * what comes out: the displays under the holder, the calls to the animation controller and the
 * callback run on exit. Changes pass through the card provider, which turns them into cards, while
 * ready cards skip it. The fixture puts its wallet catalogue behind a static provider and builds
 * the window; tests then run a set-up task by pumping frames and read the displays afterwards. Two
 * tests check the wire conversion alone, and one the creation of a single display.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "app/headless/HeadlessRewards.h"
#include "core/environment/ZQAddressedAssets.h"
#include "match/results/RewardCardDisplayCreator.h"
#include "match/results/RewardsWindow.h"
#include "match/results/WalletChangeConversion.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "support/FakeRewardsSeams.h"
#include "wallet/ConfigurationQbxDataModelEntityProvider.h"
#include "wallet/QbxHolders.h"
#include "wallet/QbxTables.h"

namespace MatchResultsTest {
namespace {

using Corvalis::Match::AppliedChangesFromWire;
using Corvalis::Match::RewardsWindow;
using Corvalis::Match::WireProductChanges;
using Orvex::Gacha::RewardCardData;
using Orvex::Gacha::RewardCardDisplay;

// One property change in flat form. delta is signed because spending lowers a balance, while
// finalValue is unsigned.
struct Change {
    std::string product;
    std::string property;
    std::int64_t delta;
    std::uint64_t finalValue;
};

// Neighbouring rows of the same product share one message. Rows gem/amount, character_ace/cards,
// character_ace/level give two messages, the second with two property changes. The same product
// further apart would get a second message.
WireProductChanges Wire(const std::vector<Change>& changes) {
    WireProductChanges wire;
    for (const Change& change : changes) {
        qbx::proto::WalletProductChange* product = nullptr;
        // The empty check has to come first, since on the first row there is no last message to
        // compare with.
        if (wire.empty() || wire[wire.size() - 1].product_id() != change.product) {
            product = wire.Add();
            product->set_product_id(change.product);
        } else {
            product = wire.Mutable(wire.size() - 1);
        }
        qbx::proto::ProductPropertyChange* property = product->add_changes();
        property->set_property_id(change.property);
        property->set_delta(change.delta);
        property->set_final_value(change.finalValue);
    }
    return wire;
}

// The bundled tables with a token product and a pack-card product added,
// the bundled catalogue installed, the headless card display template and a
// rewards window over the fake animation controller.
class RewardsWindowTest : public TablesTest::TablesTest {
protected:
    // The order matters: the edited product table is written before any test looks up a product,
    // and the window is built last, once the catalogue and the template are in place.
    RewardsWindowTest() {
        Orvex::Qbx::RegisterQbxTables();
        const std::filesystem::path products = Tables() / "table_qbx.products.json";
        std::string text{std::istreambuf_iterator<char>(std::ifstream(products, std::ios::binary).rdbuf()),
                         {}};
        // The new rows go in just before the last closing bracket, the end of the outer array.
        // Each starts with a comma because bundled rows stand before it; with no bracket at all
        // rfind gives npos and insert throws.
        text.insert(
            text.rfind(']'),
            ",{\"name\": \"match_token\", \"type\": \"token\", \"external_product_identifier\": null, "
            "\"analytics_tag\": \"match_token\", \"value_in_units\": 0}"
            ",{\"name\": \"card_of_pack\", \"type\": \"gacha_card\", \"external_product_identifier\": null, "
            "\"analytics_tag\": \"card_of_pack\", \"value_in_units\": 0}\n");
        Write("table_qbx.products.json", text);
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(&catalogue);
        Corvalis::Headless::InstallRewardCardDisplayTemplate();
        window = &CorvaTest::BuildRewardsWindow(*Platform::GameObject::Create("RewardsWindow"));
        controller =
            window->GetGameObject()->GetComponent<CorvaTest::FakeRewardCardEarnedAnimationController>();
    }
    // The static provider was given the address of catalogue, a member of this fixture. It must
    // let go before the members are destroyed, or the next user would reach a dead object.
    void TearDown() override {
        Orvex::Qbx::QbxDataModelEntityProvider::SetImplementation(nullptr);
        TablesTest::TearDown();
    }

    // Runs a task to its end and gives whether it succeeded (a failure is observed).
    bool Run(const Platform::Task<void>& task) {
        EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
        static_cast<void>(task.Exception());
        return task.IsCompletedSuccessfully();
    }

    [[nodiscard]] std::vector<std::string> ShownProducts() const {
        std::vector<std::string> shown;
        for (const auto& display : window->CardDisplays()) {
            shown.push_back(display->GetComponent<RewardCardDisplay>()->Shown().ProductName);
        }
        return shown;
    }

    Orvex::Qbx::ConfigurationQbxDataModelEntityProvider catalogue;
    // Records each request to turn changes into cards; an empty calls list shows that the window
    // did not ask.
    CorvaTest::FakeRewardCardProvider provider;
    RewardsWindow* window = nullptr;
    CorvaTest::FakeRewardCardEarnedAnimationController* controller = nullptr;
};

TEST_F(RewardsWindowTest, WireChangesBecomeAppliedChangesFromFinalValueMinusDelta) {
    struct Row {
        const char* name;
        std::int64_t delta;
        std::uint64_t finalValue;
        std::int64_t from;
        std::int64_t to;
    };
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    // The start is finalValue minus delta: 120 − 5 = 115 when earning, 70 − (−30) = 100 when
    // spending. In the fourth row 2^63 − 1 gives Max as the start, while 2^63 itself reads as Min.
    // In the last row 0 − Min wraps round to Min again.
    const Row rows[] = {
        {"earned", 5, 120, 115, 120},
        {"spent", -30, 70, 100, 70},
        {"from nothing", 7, 7, 0, 7},
        // 64-bit wrapping, read as signed: no overflow on either side.
        {"final above the signed range", 1, static_cast<std::uint64_t>(Max) + 1, Max, Min},
        {"delta at the signed minimum", Min, 0, Min, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto applied = AppliedChangesFromWire(Wire({{"coin", "amount", row.delta, row.finalValue}}));
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0]->Product()->Name(), "coin");
        EXPECT_EQ(applied[0]->Property()->Name(), "amount");
        EXPECT_EQ(applied[0]->FromValue(), row.from);
        EXPECT_EQ(applied[0]->Value(), row.to);
        EXPECT_EQ(applied[0]->DeltaValue(), row.delta);
    }
}

TEST_F(RewardsWindowTest, WireChangesKeepTheirOrderAndAnUnknownNameGivesNoEntity) {
    // The two character_ace rows travel in one message, so five changes arrive in four messages
    // and must come out as five again, in order.
    const auto applied = AppliedChangesFromWire(Wire({{"gem", "amount", 2, 12},
                                                      {"character_ace", "cards", 3, 3},
                                                      {"character_ace", "level", 1, 2},
                                                      {"no_such_product", "amount", 1, 1},
                                                      {"coin", "no_such_property", 1, 1}}));
    ASSERT_EQ(applied.size(), 5u);
    EXPECT_EQ(applied[0]->Product()->Name(), "gem");
    EXPECT_EQ(applied[1]->Property()->Name(), "cards");
    EXPECT_EQ(applied[2]->Property()->Name(), "level");
    // An unknown name leaves only its own side null; the change stays in the list, so later
    // changes keep their index.
    EXPECT_EQ(applied[3]->Product(), nullptr);
    EXPECT_NE(applied[3]->Property(), nullptr);
    EXPECT_NE(applied[4]->Product(), nullptr);
    EXPECT_EQ(applied[4]->Property(), nullptr);
}

// The window shows what the provider makes of the wire changes: one display
// per card, made under the holder in card order, each showing its card, and
// the controller given the same displays and cards.
TEST_F(RewardsWindowTest, SetupFromWireChangesShowsACardPerEarnedProduct) {
    const bool ok = Run(window->SetupAsync(
        Wire({{"character_ace", "cards", 3, 8}, {"gem", "amount", 4, 14}, {"coin", "amount", 5, 120}}),
        nullptr));
    ASSERT_TRUE(ok);
    ASSERT_EQ(provider.calls.size(), 1u);
    EXPECT_EQ(provider.calls[0].changeCount, 3u);
    EXPECT_EQ(provider.calls[0].gemCost, 0);
    EXPECT_EQ(ShownProducts(), (std::vector<std::string>{"coin", "gem", "character_ace"}));
    const RewardCardData& coin = window->CardDisplays()[0]->GetComponent<RewardCardDisplay>()->Shown();
    // The card carries the change of 5, not the final balance of 120.
    EXPECT_EQ(coin.Amount, 5);
    EXPECT_EQ(coin.AmountPrefix, "+");
    EXPECT_EQ(window->CardDisplays()[2]->GetComponent<RewardCardDisplay>()->Shown().AmountPrefix, "x");
    for (const auto& display : window->CardDisplays()) {
        EXPECT_EQ(display->Parent(), window->cardsHolder.Get());
        // A count of 1 means the display was told to show its card once, not again when the
        // controller was set up.
        EXPECT_EQ(display->GetComponent<RewardCardDisplay>()->DisplayCount(), 1);
    }
    ASSERT_EQ(controller->initializeCount, 1);
    ASSERT_EQ(controller->displays.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(controller->displays[i].Get(), window->CardDisplays()[i].Get());
    EXPECT_EQ(controller->cards.size(), 3u);
}

TEST_F(RewardsWindowTest, CoinsAndGemsComeFirstAndSecondInAnyInputOrder) {
    const std::vector<std::vector<Change>> orders = {
        {{"gem", "amount", 1, 1}, {"jersey_flash", "cards", 1, 1}, {"coin", "amount", 1, 1}},
        {{"jersey_flash", "cards", 1, 1}, {"coin", "amount", 1, 1}, {"gem", "amount", 1, 1}},
        {{"coin", "amount", 1, 1}, {"gem", "amount", 1, 1}, {"jersey_flash", "cards", 1, 1}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front().product);
        // The same window is set up three times. Expecting exactly three names each time also
        // shows that a new set-up drops the displays of the one before: leftovers would give six
        // on the second pass.
        ASSERT_TRUE(Run(window->SetupAsync(Wire(order), nullptr)));
        EXPECT_EQ(ShownProducts(), (std::vector<std::string>{"coin", "gem", "jersey_flash"}));
    }
}

// Packs, pack cards, tokens and changes of 0 give no card: the controller
// gets no display and a count of 0.
TEST_F(RewardsWindowTest, OnlyPacksPackCardsAndTokensShowNoCard) {
    // Each row is left out for its own reason: the first three by product type, the coin by its
    // delta of 0 although its final value is 40.
    ASSERT_TRUE(Run(window->SetupAsync(Wire({{"pack_premium_super", "amount", 1, 1},
                                             {"card_of_pack", "amount", 2, 2},
                                             {"match_token", "amount", 1, 3},
                                             {"coin", "amount", 0, 40}}),
                                       nullptr)));
    EXPECT_TRUE(window->CardDisplays().empty());
    EXPECT_EQ(window->cardsHolder->ChildCount(), 0u);
    EXPECT_EQ(controller->initializeCount, 1);
    EXPECT_TRUE(controller->displays.empty());
    EXPECT_TRUE(controller->cards.empty());
}

// A product the wallet configuration lacks fails the set-up's task: no card,
// no controller set-up, no end callback stored.
TEST_F(RewardsWindowTest, AProductMissingFromTheWalletConfigurationFailsTheSetup) {
    bool called = false;
    // The coin in front is valid, yet it must not appear: one bad product fails the set-up as a
    // whole.
    Platform::Task<void> setUp = window->SetupAsync(
        Wire({{"coin", "amount", 5, 5}, {"no_such_product", "amount", 1, 1}}), [&] { called = true; });
    EXPECT_FALSE(Run(setUp));
    EXPECT_TRUE(setUp.IsFaulted());
    EXPECT_TRUE(window->CardDisplays().empty());
    EXPECT_EQ(controller->initializeCount, 0);
    EXPECT_TRUE(Run(window->OnUIExit(true)));
    EXPECT_FALSE(called);
}

TEST_F(RewardsWindowTest, AContainerIsShownWhole) {
    Orvex::Qbx::ChangeContainer changes;
    // jersey_flash changes in two properties and so gets two cards; cards are made per change, not
    // per product. The coin, second here, moves to the front.
    for (const auto& [product, property] : {std::pair{"jersey_flash", "cards"}, std::pair{"coin", "amount"},
                                            std::pair{"jersey_flash", "level"}}) {
        changes.SetValue(std::make_shared<const Orvex::Qbx::DefaultProductPropertyValueChange>(
            catalogue.GetProduct(product), catalogue.GetProperty(property), 1, 3));
    }
    ASSERT_TRUE(Run(window->SetupAsync(changes, nullptr)));
    EXPECT_EQ(ShownProducts(), (std::vector<std::string>{"coin", "jersey_flash", "jersey_flash"}));
}

TEST_F(RewardsWindowTest, ReadyCardsAreShownAsGiven) {
    std::vector<RewardCardData> cards(2);
    // A character card stands ahead of the coin: made from changes the coin would come first, but
    // ready cards keep the order they were given in.
    cards[0].ProductName = "character_luna";
    cards[0].IsNew = true;
    cards[1].ProductName = "coin";
    ASSERT_TRUE(Run(window->SetupAsync(cards, nullptr)));
    EXPECT_TRUE(provider.calls.empty());
    EXPECT_EQ(ShownProducts(), (std::vector<std::string>{"character_luna", "coin"}));
    EXPECT_TRUE(window->CardDisplays()[0]->GetComponent<RewardCardDisplay>()->Shown().IsNew);
}

// A window gone before its displays exist fails its set-up instead of
// reporting a window set up.
TEST_F(RewardsWindowTest, AWindowDestroyedBeforeItsDisplaysFailsItsSetup) {
    Platform::Object::DestroyImmediate(window->GetGameObject());
    // The fault is on the returned task at once: no frame is pumped before the check, and the call
    // itself does not throw.
    Platform::Task<void> setUp = window->SetupAsync(std::vector<RewardCardData>(1), nullptr);
    ASSERT_TRUE(setUp.IsFaulted());
    EXPECT_THROW(setUp.GetResult(), Platform::InvalidOperationException);
    EXPECT_EQ(controller->initializeCount, 0);
}

// The exit runs the latest set-up's callback, on every exit; without one it
// only exits.
TEST_F(RewardsWindowTest, OnUIExitRunsTheLatestSetupsCallbackOnEveryExit) {
    auto exit = [&] { EXPECT_TRUE(Run(window->OnUIExit(true))); };
    exit();  // no set-up yet: nothing stored

    std::vector<std::string> calls;
    ASSERT_TRUE(Run(window->SetupAsync(std::vector<RewardCardData>{}, [&] { calls.push_back("first"); })));
    // Two exits in a row show that the callback is kept after it has run, not used up.
    exit();
    exit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));

    ASSERT_TRUE(Run(window->SetupAsync(std::vector<RewardCardData>{}, [&] { calls.push_back("second"); })));
    exit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));

    // A null callback replaces the stored one too, so the next exit adds nothing and the count
    // stays at 3.
    ASSERT_TRUE(Run(window->SetupAsync(std::vector<RewardCardData>{}, nullptr)));
    exit();
    EXPECT_EQ(calls.size(), 3u);
}

// Taps on the full-screen button reach the controller once each, however
// many set-ups the window had; none before the first set-up.
TEST_F(RewardsWindowTest, TapsOnTheButtonArePassedOnOnce) {
    window->button->Click();
    EXPECT_EQ(controller->taps, 0);
    // Two set-ups in a row: if each added its own listener, the two clicks below would count as 4
    // taps.
    ASSERT_TRUE(Run(window->SetupAsync(std::vector<RewardCardData>{}, nullptr)));
    ASSERT_TRUE(Run(window->SetupAsync(std::vector<RewardCardData>{}, nullptr)));
    window->button->Click();
    window->button->Click();
    EXPECT_EQ(controller->taps, 2);
}

// A display template without a RewardCardDisplay fails the creation and
// leaves no instance behind; so does a key no catalog knows.
TEST_F(RewardsWindowTest, ADisplayThatCannotShowACardFailsItsCreation) {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    // This template builds a bare object without the component that shows a card. The registry is
    // static and outlives the test, so the name is unregistered at the end.
    Platform::Assets::NodeTemplates::Register(
        "RewardsWindowTest.PlainCard", [](Platform::GameObject* parent) {
            Platform::GameObject* root = Platform::GameObject::Create("PlainCard");
            root->SetParent(parent);
            return root;
        });
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    // The key PlainCard leads to a location whose id is the name registered above; the two strings
    // must match, or the load fails for another reason than the one tested.
    catalog->AddEntry({"PlainCard"}, std::make_shared<Platform::Assets::ResourceLocation>(
                                         "PlainCard", "RewardsWindowTest.PlainCard", NodeTemplateProvider::Id,
                                         NodeTemplate::TypeName));
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    assets.Release(assets.InitializeCatalog(catalog));

    Platform::GameObject* holder = window->cardsHolder.Get();
    // The first key loads but has nothing to show a card with; the second fails at the lookup.
    // Both must end in a faulted task and an empty holder.
    for (const char* key : {"PlainCard", "no_such_display"}) {
        SCOPED_TRACE(key);
        Platform::Task<Platform::Handle<Platform::GameObject>> created =
            Corvalis::Match::RewardCardDisplayCreator::CreateRewardCardDisplay(RewardCardData{}, key, holder);
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return created.IsCompleted(); }));
        EXPECT_TRUE(created.IsFaulted());
        static_cast<void>(created.Exception());
        // One frame passes before counting, so that a destroy put off to the end of the frame has
        // taken effect.
        Frames(1);
        EXPECT_EQ(holder->ChildCount(), 0u);
    }
    Platform::Task<Platform::Handle<Platform::GameObject>> plain =
        Corvalis::Match::RewardCardDisplayCreator::CreateRewardCardDisplay(RewardCardData{}, "PlainCard",
                                                                           holder);
    // A faulted flag does not tell which error it was. Reading the result rethrows it, which pins
    // the missing component to InvalidOperationException.
    EXPECT_THROW(static_cast<void>(plain.GetResult()), Platform::InvalidOperationException);
    Platform::Assets::NodeTemplates::Unregister("RewardsWindowTest.PlainCard");
}

}  // namespace
}  // namespace MatchResultsTest
