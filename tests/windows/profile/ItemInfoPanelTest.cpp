/*
 * Tests the profile panels that show a character, its ability, its equipment and a product's
 * rarity, and the button that opens the characters window. The Panels fixture fills small stat
 * tables and asset collections with values chosen so that each shown number can be worked out by
 * hand, then builds panels from bare nodes. Data runs from the tables through avatars or stats
 * calculators into a panel's Setup or Refresh, and from there into texts, arrows and images. The
 * CharactersButton fixture instead sets up three characters due for an unlock and answers their
 * requests one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/CharactersStatsEnvironment.h"
#include "characters/CorvaAvatar.h"
#include "characters/StatsCalculators.h"
#include "characters/ui/EquipmentStatsPanel.h"
#include "match/hud/ProgressBar.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Pointer.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityData.h"
#include "support/FakeWindowSeams.h"
#include "windows/profile/AbilityInfoPanel.h"
#include "windows/profile/CharacterStatsBar.h"
#include "windows/profile/CharacterStatsPanel.h"
#include "windows/profile/EquipmentDescriptionPanel.h"
#include "windows/profile/ItemInfoPanel.h"
#include "windows/profile/ProductRarityComponent.h"
#include "windows/profile/StatsIncrementController.h"
#include "windowscore/OpenWindowOnClick.h"

namespace {

namespace C = CharactersTest::C;
namespace UI = Corvalis::UI;
using Platform::GameObject;
using Platform::Prefab;

// The name matters to callers that look the node up later, as the bubble test does with "Text".
Platform::RichText* TextUnder(GameObject& parent, const char* name) {
    return Prefab::CreateChild(parent, name)->AddComponent<Platform::RichText>();
}

// Builds the arrows on the given node itself, with the two arrow nodes and the difference text as
// its children.
UI::StatsIncrementController* AddArrows(GameObject& node) {
    auto* arrows = node.AddComponent<UI::StatsIncrementController>();
    arrows->incrementArrow = Prefab::CreateChild(node, "Up");
    arrows->decrementArrow = Prefab::CreateChild(node, "Down");
    arrows->absoluteValueText = TextUnder(node, "Diff");
    return arrows;
}

// A character at display value 36 in every stat but force (36.75) at level
// 1 (power 180.75); its second level raises only force, to 40 (power 184).
// One pair of shoes raises speed (level 3, +3) and stamina (level 2, +5)
// only. Rare abilities
// and the rare rarity's font colour (0.4, 1, 0.4).
class Panels : public CharactersTest::CollectionTest {
protected:
    Panels() {
        // Done before the AbilityDataCollection is added further down, whose item is of the type
        // "AbilityData".
        AbilitySystem::RegisterAbilityDataAssetTypes();
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        Table("CharacterInfo", R"([{"id": "hero", "productName": "hero", "unlockTier": "tier1"}])");
        Table("EquipmentsInfo",
              R"([{"id": "shoes_two", "productName": "shoes_two", "unlockTier": "tier1"}])");
        // odd_one has a rarity that the RewardCardRarities collection below does not hold; the
        // rarity frame test uses it as a product that is known but cannot be drawn.
        Table("ProductsExtension", R"([
          {"product_name": "hero", "rarity": "Common", "premium": false},
          {"product_name": "shoes_two", "rarity": "Common", "premium": false},
          {"product_name": "odd_one", "rarity": "Mythic", "premium": false}])");
        Table("CharactersMaxUpgradeLevels", R"([{"product_name": "hero", "max_upgrade_level": 3},
          {"product_name": "shoes_two", "max_upgrade_level": 3}])");
        Table("CharacterStatsBaseValues",
              R"([{"id": 0, "speed": 5.0, "jump": 1, "stamina": 1, "clearSmashForce": 1,
          "dropSmashForce": 1, "clearSmashSkillPoints": 1, "dropSmashSkillPoints": 1, "jumpSmashSkillPoints": 1}])");
        // Every stat starts at level 1, so the first display row applies. Ability 7 is the key
        // that AbilitiesInfo and the dash asset share, and ability_charges is the 2 shown by the
        // ability panel.
        Table("CharacterStatsStartLevels", R"([{"id": "hero", "force": 1, "speed": 1, "jump": 1, "stamina": 1,
          "skill": 1, "ability": 7, "ability_charges": 2}])");
        // For characters force is first in the order with one upgrade a level, which is why level
        // 2 raises force and nothing else.
        Table("UpgradesOrder", R"([
          {"tabId": "Characters", "rarity": "Common", "force": 1, "speed": 2, "jump": 3, "stamina": 4, "skill": 5, "upgradeCount": 1, "cycleValue": 5},
          {"tabId": "Shoes", "rarity": "Common", "force": 0, "speed": 0, "jump": 0, "stamina": 0, "skill": 0, "upgradeCount": 1, "cycleValue": 5}])");
        Table("CharacterStatsDeltaValues", "[]");
        // Power is the sum of a character's five display values: 4 * 36 + 36.75 = 180.75 in the
        // first row and 4 * 36 + 40 = 184 in the second.
        Table("CharacterStatsDisplayValues", R"([
          {"statLevel": 1, "speed": 36, "jump": 36, "stamina": 36, "force": 36.75, "skill": 36},
          {"statLevel": 2, "speed": 36, "jump": 36, "stamina": 36, "force": 40, "skill": 36}])");
        // These are levels, not amounts. EquipmentVisualStatsValues turns them into what is shown:
        // speed level 3 gives 3, but stamina level 2 gives 5.
        Table("EquipmentStatsLevels",
              R"([{"id": "shoes_two", "force": 0, "speed": 3, "jump": 0, "stamina": 2, "skill": 0}])");
        // Rows exist for the levels the shoes use, 0, 2 and 3, but all hold zeros, so the shoes'
        // effect on the shown stats comes from the visual table alone.
        const std::string zeroValues = R"("speed": 0, "jump": 0, "stamina": 0, "clearSmashForce": 0,
          "dropSmashForce": 0, "clearSmashSkillPoints": 0, "dropSmashSkillPoints": 0, "jumpSmashSkillPoints": 0)";
        Table("EquipmentsStatsValues", R"([{"statLevel": 0, )" + zeroValues + R"(}, {"statLevel": 2, )" +
                                           zeroValues + R"(}, {"statLevel": 3, )" + zeroValues + "}]");
        Table("EquipmentVisualStatsValues", R"([
          {"statLevel": 0, "force": 0, "speed": 0, "jump": 0, "stamina": 0, "skill": 0},
          {"statLevel": 2, "force": 0, "speed": 0, "jump": 0, "stamina": 5, "skill": 0},
          {"statLevel": 3, "force": 0, "speed": 3, "jump": 0, "stamina": 0, "skill": 0}])");
        Table("AbilitiesInfo", R"([{"abilityId": 7, "rarity": "Rare"}])");
        // The tables are complete at this point and go into use before the characters and
        // equipment are loaded, whose ids refer to their rows.
        UseTables();
        AddCollection(C::CharacterRarities::CollectionIdentifier, "CharacterRarities",
                      {{"CharacterRarity", "Common",
                        R"({"CrowdinKey": "rarity_common", "RarityFontColor": [1, 1, 1, 1]})"},
                       {"CharacterRarity", "Rare",
                        R"({"CrowdinKey": "rarity_rare", "RarityFontColor": [0.4, 1, 0.4, 1]})"}});
        AddCollection(C::RewardCardRarities::CollectionIdentifier, "RewardCardRarities",
                      {{"RewardCardRarity", "Common",
                        R"({"CardBackground": "card_bg", "CardBottom": "card_bottom"})"}});
        AddCollection(
            AbilitySystem::AbilityDataCollection::BundledIdentifier, "AbilityDataCollection",
            {{"AbilityData", "dash",
              R"({"AbilityId": 7, "DisplayNameTag": "ability_dash", "DescriptionTag": "ability_dash_info",
                            "Icon": "icon_dash"})"}});
        AddCollection("panel-characters", "Characters",
                      {{"CharacterData", "hero", R"({"productId": "hero"})"}});
        AddCollection("panel-equipment", "Equipments", {{"Shoes", "shoes_two", R"({"TabID": 3})"}});
        EXPECT_TRUE(C::Characters::Load("panel-characters"));
        EXPECT_TRUE(C::Equipments::Load("panel-equipment"));
        // Both products are owned at level 1. The upgrade test gets its level 2 from a calculator
        // and leaves this entry alone.
        wallet.Set("hero", "level", 1);
        wallet.Set("shoes_two", "level", 1);
        // Installs a pointer to a member of this fixture; TearDown has to take it out again.
        C::CorvaStats::IStatsEnvironment::Install(&environment);
    }
    void TearDown() override {
        // The environment is a member of the fixture and dies with it, so a pointer left installed
        // would dangle into the next test.
        C::CorvaStats::IStatsEnvironment::Install(nullptr);
        CollectionTest::TearDown();
    }

    static C::CharacterData* Hero() { return C::Characters::GetCharacterFromIdOrNull("hero"); }
    static C::Equipment* Shoes() { return C::Equipments::GetEquipmentFromIdOrNull("shoes_two"); }

    // An info panel with its power arrows on its own node and a stats panel
    // whose five bars have a base bar and a total each.
    UI::ItemInfoPanel* MakeInfoPanel() {
        GameObject* node = GameObject::Create("ItemInfo");
        // The panel is not handed the arrows; it works with those on its own node, so they are
        // added here before the panel is.
        powerArrows = AddArrows(*node);
        auto* panel = node->AddComponent<UI::ItemInfoPanel>();
        panel->itemName = TextUnder(*node, "Name");
        panel->itemRarity = TextUnder(*node, "Rarity");
        panel->itemPower = TextUnder(*node, "Power");
        panel->statsPanel = MakeStatsPanel(*node);
        return panel;
    }
    UI::CharacterStatsPanel* MakeStatsPanel(GameObject& parent) {
        GameObject* node = Prefab::CreateChild(parent, "Stats");
        node->SetActive(false);  // wired before the panel wakes
        bubble = Prefab::CreateChild(*node, "Bubble");
        bubble->SetActive(false);
        // This order is the index into bars: Totals, the bubble test and DescriptionKeys all count
        // on it. The last one, "Power", shows the force stat.
        const char* names[] = {"Speed", "Jump", "Stamina", "Skill", "Power"};
        for (int i = 0; i < 5; ++i) {
            GameObject* barNode = Prefab::CreateChild(*node, names[i]);
            auto* bar = barNode->AddComponent<UI::CharacterStatsBar>();
            // Only the base bar is set. The increment and decrement bars stay empty, so these
            // tests also run a stats bar that lacks them.
            bar->baseBar =
                Prefab::CreateChild(*barNode, "Base")->AddComponent<Corvalis::Match::ProgressBar>();
            bar->totalValue = TextUnder(*barNode, "Total");
            bar->infoButton = Prefab::CreateChild(*barNode, "Info")->AddComponent<Platform::Button>();
            bar->speechBubblePosition = Prefab::CreateChild(*barNode, "BubbleAnchor");
            bars[i] = bar;
        }
        auto* panel = node->AddComponent<UI::CharacterStatsPanel>();
        panel->speedBar = bars[0];
        panel->jumpBar = bars[1];
        panel->staminaBar = bars[2];
        panel->skillBar = bars[3];
        panel->powerBar = bars[4];
        panel->speechBubble = bubble;
        panel->speechBubbleText = TextUnder(*bubble, "Text");
        // Activated last, when every bar, the bubble and its text are assigned, so the panel wakes
        // with all its fields filled.
        node->SetActive(true);
        return panel;
    }
    // The shown totals in bar order: speed, jump, stamina, skill, force.
    std::vector<std::string> Totals() const {
        std::vector<std::string> totals;
        for (UI::CharacterStatsBar* bar : bars) totals.push_back(bar->totalValue.Get()->GetText());
        return totals;
    }
    std::string PowerDiff() const { return powerArrows->absoluteValueText.Get()->GetText(); }
    // Hidden means all three parts are off; an arrow or the difference text left on alone counts
    // as shown.
    bool PowerArrowsHidden() const {
        return !powerArrows->incrementArrow.Get()->ActiveSelf() &&
               !powerArrows->decrementArrow.Get()->ActiveSelf() &&
               !powerArrows->absoluteValueText.Get()->GetGameObject()->ActiveSelf();
    }

    C::CharactersStatsEnvironment environment{[] { return 0.5F; }};
    // Null until MakeInfoPanel or MakeStatsPanel fills them; the helpers above that read them must
    // not be called earlier.
    UI::StatsIncrementController* powerArrows = nullptr;
    UI::CharacterStatsBar* bars[5] = {};
    GameObject* bubble = nullptr;
};

TEST_F(Panels, ACharacterAgainstItselfShowsItsPowerWithoutArrows) {
    UI::ItemInfoPanel* panel = MakeInfoPanel();
    C::CorvaAvatar selected(Hero(), {});
    C::CorvaAvatar compared(Hero(), {Shoes()});
    panel->Setup(&selected, &compared, true);
    Frames(30);
    EXPECT_EQ(panel->itemName.Get()->GetText(), "hero");
    EXPECT_EQ(panel->itemRarity.Get()->GetText(), "rarity_common");
    // Power is cut to its whole part, so 180.75 shows as 180, while the bars' totals are rounded
    // and show force's 36.75 as 37.
    EXPECT_EQ(panel->itemPower.Get()->GetText(), "180");
    EXPECT_TRUE(PowerArrowsHidden()) << "without compareWithEquipment both are the bare character";
    EXPECT_EQ(Totals(), (std::vector<std::string>{"36", "36", "36", "36", "37"}));
}

TEST_F(Panels, WithEquipmentTheSelectedWearsThePlayersPiecesAndTheComparedItsOwn) {
    UI::ItemInfoPanel* panel = MakeInfoPanel();
    panel->compareWithEquipment = true;
    // The selected avatar below is built without pieces; this setting is what puts the shoes on
    // it. The compared one keeps its own pieces, which are none.
    settings.settings["shoes_id"] = "shoes_two";
    C::CorvaAvatar selected(Hero(), {});
    C::CorvaAvatar compared(Hero(), {});
    const float bare = std::trunc(compared.TotalPower());
    C::CorvaAvatar dressed(Hero(), {Shoes()});
    const float withShoes = std::trunc(dressed.TotalPower());
    // Makes sure the shoes change the whole part of the power; with equal numbers there would be
    // no difference for the arrows to show.
    ASSERT_GT(withShoes, bare);
    panel->Setup(&selected, &compared, true);
    Frames(30);
    EXPECT_EQ(panel->itemPower.Get()->GetText(), std::to_string(static_cast<int>(withShoes)));
    EXPECT_EQ(PowerDiff(), std::to_string(static_cast<int>(withShoes - bare)));
    // The difference runs from the selected to the compared avatar, so it is negative here: the
    // down arrow shows it, and the text carries no minus sign.
    EXPECT_TRUE(powerArrows->decrementArrow.Get()->ActiveSelf()) << "the bare character is weaker";
}

TEST_F(Panels, TheNextLevelsStatsCountThePowerDifferenceUp) {
    UI::ItemInfoPanel* panel = MakeInfoPanel();
    C::CorvaAvatar avatar(Hero(), {});
    // The calculators stand for levels 1 and 2 of the same hero, so the comparison shows what the
    // next upgrade would bring.
    C::CharacterStatsCalculator current("hero", 1);
    C::CharacterStatsCalculator next("hero", 2);
    panel->Setup(&avatar, current, next, true);
    // Read before any frame has run: the power text is set by Setup itself, while the difference
    // is counted up over the frames.
    EXPECT_EQ(panel->itemPower.Get()->GetText(), "180") << "the whole part of 180.75";
    Frames(30);  // past the 0.4 s of the power count
    // The cut comes after the subtraction: 184 - 180.75 = 3.25 gives 3, whereas subtracting the
    // shown whole parts, 184 - 180, would give 4.
    EXPECT_EQ(PowerDiff(), "3") << "the whole part of 184 - 180.75";
    EXPECT_TRUE(powerArrows->incrementArrow.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(bars[4]->baseBar.Get()->TextMultiplier, 40) << "force's maximum: the last display row";

    // The same two levels again, so only the last argument can be what hides the arrows and the
    // difference.
    panel->Setup(&avatar, current, next, false);
    Frames(30);
    EXPECT_TRUE(PowerArrowsHidden()) << "modifiers off";
}

TEST_F(Panels, AnInfoButtonOpensTheBubbleWithItsStatsDescription) {
    MakeInfoPanel();
    Frames(1);  // the bars start and wire their info buttons
    // Jump and then force. The bubble is still open on the jump bar at the second click, so it has
    // to move to the other bar's anchor and change its text.
    for (int i : {1, 4}) {
        bars[i]->infoButton.Get()->Click();
        EXPECT_TRUE(bubble->ActiveSelf());
        EXPECT_EQ(bubble->Parent(), bars[i]->SpeechBubblePosition());
        // No frame runs between the click and this check, so the effect is caught at its very
        // start.
        EXPECT_EQ(bubble->LocalScale().x, 0) << "the appear effect grows it from nothing";
        EXPECT_EQ(bubble->FindChild("Text")->GetComponent<Platform::RichText>()->GetText(),
                  UI::CharacterStatsPanel::DescriptionKeys[i]);
    }
}

TEST_F(Panels, TheAbilityWithItsRarityInItsFontColour) {
    GameObject* node = GameObject::Create("Ability");
    auto* panel = node->AddComponent<UI::AbilityInfoPanel>();
    panel->abilityName = TextUnder(*node, "Name");
    panel->tierRarity = TextUnder(*node, "Rarity");
    panel->charges = TextUnder(*node, "Charges");
    panel->icon = Prefab::CreateChild(*node, "Icon")->AddComponent<Platform::Image>();
    C::CorvaAvatar avatar(Hero(), {});
    // The avatar leads to everything shown: its character's ability id finds the asset with name
    // and icon, and the AbilitiesInfo row with the rarity.
    panel->Refresh(&avatar);
    EXPECT_EQ(panel->abilityName.Get()->GetText(), "ability_dash");
    // The colour comes from the rarity's font colour of 0.4, 1, 0.4: 0.4 * 255 = 102, which is 66
    // in hexadecimal, and 1 gives FF.
    EXPECT_EQ(panel->tierRarity.Get()->GetText(), "<color=#66FF66>rarity_rare");
    EXPECT_EQ(panel->charges.Get()->GetText(), "2");
    ASSERT_NE(panel->icon.Get()->GetSprite(), nullptr);
    EXPECT_EQ(panel->icon.Get()->GetSprite()->Name(), "icon_dash");
}

TEST_F(Panels, APieceWithTwoRaisedStatsShowsTwoLinesSpeedFirst) {
    GameObject* node = GameObject::Create("Descriptions");
    auto* panel = node->AddComponent<UI::EquipmentDescriptionPanel>();
    std::vector<C::UI::EquipmentDescription*> lines;
    // Four lines for a piece that raises two stats, so the panel has lines left over that it must
    // hide.
    for (const char* name : {"L0", "L1", "L2", "L3"}) {
        GameObject* lineNode = Prefab::CreateChild(*node, name);
        auto* line = lineNode->AddComponent<C::UI::EquipmentDescription>();
        line->description = TextUnder(*lineNode, "Text");
        line->icon = Prefab::CreateChild(*lineNode, "Icon")->AddComponent<Platform::Image>();
        panel->equipmentDescriptions.emplace_back(line);
        lines.push_back(line);
    }
    panel->UpdateEquipmentDescriptions(Shoes());
    auto text = [&](int i) { return lines[i]->description.Get()->GetText(); };
    EXPECT_TRUE(lines[0]->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(lines[1]->GetGameObject()->ActiveSelf());
    // Only the part from the colon on is compared, which leaves the stat's name open. Without a
    // colon, find returns npos and substr throws, so the test fails there too.
    EXPECT_EQ(text(0).substr(text(0).find(':')), ": <color=#2BE2FF>+3");
    // Stamina is at level 2 but shows +5, the amount from the visual table and not the level.
    EXPECT_EQ(text(1).substr(text(1).find(':')), ": <color=#2BE2FF>+5");
    EXPECT_FALSE(lines[2]->GetGameObject()->ActiveSelf()) << "force is at level 0: no line";
    EXPECT_FALSE(lines[3]->GetGameObject()->ActiveSelf());

    // With one line for two raised stats, the first stat in order, speed, takes it and stamina is
    // left out.
    panel->equipmentDescriptions.resize(1);
    panel->UpdateEquipmentDescriptions(Shoes());
    EXPECT_EQ(text(0).substr(text(0).find(':')), ": <color=#2BE2FF>+3") << "no more stats than lines";

    // Both lines were showing after the updates above, so it is the null piece that has to hide
    // them.
    panel->equipmentDescriptions.emplace_back(lines[1]);
    panel->UpdateEquipmentDescriptions(nullptr);
    EXPECT_FALSE(lines[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(lines[1]->GetGameObject()->ActiveSelf());
}

TEST_F(Panels, TheRarityFrameOfAProduct) {
    GameObject* node = GameObject::Create("Rarity");
    auto* frame = node->AddComponent<UI::ProductRarityComponent>();
    frame->background = Prefab::CreateChild(*node, "Background")->AddComponent<Platform::Image>();
    frame->bottom = Prefab::CreateChild(*node, "Bottom")->AddComponent<Platform::Image>();
    // Sets the product by setter name and JSON value; the loop below uses the plain method.
    ASSERT_EQ(frame->CallSetter("SetProductName", Orvex::Core::Json::Value(std::string("hero"))),
              Orvex::UI::SetterCallResult::Called);
    auto reload = frame->ReloadComponentAsync();
    // Checked before the result is taken: the reload needs no frames here, as the task is already
    // done when it is returned.
    ASSERT_TRUE(reload.IsCompleted());
    EXPECT_TRUE(reload.GetResult());
    EXPECT_TRUE(frame->IsReady());
    // The path is two lookups: hero's ProductsExtension row gives the rarity Common, and the
    // Common reward card names the two sprites.
    EXPECT_EQ(frame->background.Get()->GetSprite()->Name(), "card_bg");
    EXPECT_EQ(frame->bottom.Get()->GetSprite()->Name(), "card_bottom");

    // Each product fails at a different lookup: nobody has no product row, and odd_one's rarity
    // has no reward card. Either way the frame stops being ready and keeps hero's pictures.
    for (const char* product : {"nobody", "odd_one"}) {
        SCOPED_TRACE(product);
        frame->SetProductName(product);
        auto failed = frame->ReloadComponentAsync();
        EXPECT_FALSE(failed.GetResult());
        EXPECT_FALSE(frame->IsReady());
        EXPECT_EQ(frame->background.Get()->GetSprite()->Name(), "card_bg") << "the pictures stay";
    }
}

// Three characters that have each collected the cards of their first level.
class CharactersButton : public CharactersTest::CollectionTest {
protected:
    CharactersButton() {
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        std::string info = "[", levels = "[";
        std::vector<std::tuple<std::string, std::string, std::string>> items;
        for (const char* id : {"ace", "bolt", "comet"}) {
            // Taken before info grows and used for both lists. For the first id info is just "[",
            // of size 1, so no comma is written; each later id gets one in front.
            const std::string comma = info.size() > 1 ? "," : "";
            info +=
                comma + R"({"id": ")" + id + R"(", "productName": ")" + id + R"(", "unlockTier": "tier1"})";
            levels += comma + R"({"product_name": ")" + id + R"(", "max_upgrade_level": 5})";
            items.emplace_back("CharacterData", id, std::string(R"({"productId": ")") + id + "\"}");
            // Level 0 with ten cards in hand, and a price entry for the step to level 1: this
            // makes each of the three due for an unlock.
            wallet.Set(id, "level", 0);
            wallet.Set(id, "cards", 10);
            wallet.prices[C::UpgradeManager::GetTransactionID(id, 1)] = {10, 0};
        }
        Table("CharacterInfo", info + "]");
        Table("CharactersMaxUpgradeLevels", levels + "]");
        Table("EquipmentsInfo", "[]");
        UseTables();
        AddCollection("three-characters", "Characters", items);
        // The equipment collection is empty, so every unlock request in the test comes from a
        // character.
        AddCollection("no-equipment", "Equipments", {});
        EXPECT_TRUE(C::Characters::Load("three-characters"));
        EXPECT_TRUE(C::Equipments::Load("no-equipment"));
        button = GameObject::Create("Characters")->AddComponent<UI::OpenCharactersWindowOnClick>();
        button->window = &characters;
    }
    // Completes one request, counted in the order of sending, as a success. The two frames then
    // let the code waiting on it go on before the caller checks the journal; an index out of range
    // throws from at.
    void Answer(std::size_t index) {
        CharactersTest::Response answer;
        answer.mutable_success();
        requests.pending.at(index).SetResult(std::optional<CharactersTest::Response>(answer));
        Frames(2);
    }

    // Has to stay above characters, which is constructed with its journal; members are initialised
    // in the order they are declared. Sharing one journal is what puts the loading window's steps
    // and the window's opening into a single sequence.
    CorvaTest::FakeWindowCommands commands;
    CorvaTest::FakeWindowEntry characters{"Characters", commands.journal};
    UI::OpenCharactersWindowOnClick* button = nullptr;
    Platform::ScriptedPointer finger;
};

TEST_F(CharactersButton, OpensAfterEveryUnlockWithTheLoadingWindowBetween) {
    using Journal = std::vector<std::string>;
    // One tap sends all three requests without waiting for an answer in between, and shows the
    // loading window once for all of them.
    finger.Tap(*button->GetGameObject());
    ASSERT_EQ(requests.sent.size(), 3u);
    EXPECT_EQ(commands.journal, Journal{"show-loading"});
    Answer(0);
    // Answered out of order on purpose: with the last request done and the middle one open, the
    // window must still wait, so it cannot be following the last answer alone.
    Answer(2);
    EXPECT_EQ(commands.journal, Journal{"show-loading"}) << "one unlock is still out";
    Answer(1);
    // The characters window is put in place before the loading window goes, so the old screen is
    // not seen in between.
    EXPECT_EQ(commands.journal, (Journal{"show-loading", "Characters replace-top", "hide-loading"}));
}

}  // namespace
